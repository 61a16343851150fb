/*
 * Checks that the shared reply slots are filled from the start, apart from the friends reply, and
 * that resetAll() puts new objects in them.
 */
#include "net/NetworkData.h"
#include "net/download/AppVersion.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;

TEST(NetworkData, ResetGivesFreshDefaultsAndEmptiesTheFriends) {
    ASSERT_NE(NetworkData::logonResponse, nullptr);
    ASSERT_NE(NetworkData::appVersion, nullptr);
    EXPECT_EQ(NetworkData::friendsResponse, nullptr);

    // The extra reference keeps the old object alive, so the new one cannot get the same address
    // and spoil the comparison.
    auto kept = NetworkData::logonResponse;
    NetworkData::friendsResponse = boost::make_shared<dao::TakeFriendsResponse>();
    NetworkData::appVersion->status = 1;
    NetworkData::resetAll();

    ASSERT_NE(NetworkData::logonResponse, nullptr);
    EXPECT_NE(NetworkData::logonResponse, kept) << "a reader's copy stays valid; the slot gets a new object";
    EXPECT_EQ(NetworkData::friendsResponse, nullptr);
    ASSERT_NE(NetworkData::appVersion, nullptr);
    EXPECT_EQ(NetworkData::appVersion->status, 0);
// Covers each slot the list macro names; friendsResponse cannot be among them, being null here.
#define LV_EXPECT_SLOT(slot, Record) EXPECT_NE(NetworkData::slot, nullptr) << #slot;
    LV_NETWORK_DATA_SLOTS(LV_EXPECT_SLOT)
#undef LV_EXPECT_SLOT
}

}  // namespace
