/*
 * Checks which of UserData's static fields reset() clears and how getSceneID() follows from
 * placeId.
 */
#include <gtest/gtest.h>

#include "core/data/UserData.h"

namespace {

TEST(UserDataTest, ResetKeepsIdentityAndOfferCounters) {
    UserData::uid = 42;
    UserData::sessionToken = "token";
    UserData::specialSaleNum = 3;
    UserData::gold = 500;
    UserData::expBuff = 3;
    UserData::placeId = 20003;
    UserData::reset();
    EXPECT_EQ(UserData::uid, 42);
    EXPECT_EQ(UserData::sessionToken, "token");
    EXPECT_EQ(UserData::specialSaleNum, 3);
    EXPECT_EQ(UserData::gold, 0);
    // The buff returns to 1 rather than 0, unlike the gold.
    EXPECT_EQ(UserData::expBuff, 1);
    EXPECT_EQ(UserData::placeId, 0);
}

TEST(UserDataTest, SceneIdIsThePlaceWithinItsKind) {
    UserData::placeId = 20013;
    // The leading 20000 drops out of 20013, leaving 13.
    EXPECT_EQ(UserData::getSceneID(), 13);
    // The field is static and would carry over into later tests.
    UserData::placeId = 0;
}

}  // namespace
