// The mission rows' shared venue table, which a level-up marks as it opens a venue, and the VIP
// add-on plate under a reward.
#include <gtest/gtest.h>

#include "core/mission/ConditionNode.h"
#include "core/mission/MissionVipAddNode.h"
#include "platform/labels/Label.h"
#include "tests/core/support/SceneFixture.h"

namespace {

class MissionRowsTest : public lvtest::SceneFixture {
protected:
    void TearDown() override {
        // The table is static, so rows left here would reach the next test, which may count on an
        // empty one.
        ConditionNode::m_dataList.clear();
        SceneFixture::TearDown();
    }
};

TEST_F(MissionRowsTest, AnOpenedVenueIsMarkedOnlyWhenTheTableHasIt) {
    // With no rows, the call must neither write nor create one.
    ConditionNode::updateSceneUnlock(3);
    EXPECT_TRUE(ConditionNode::m_dataList.empty()) << "no page has filled the table yet";

    ConditionNode::m_dataList.assign(12, {});
    ConditionNode::m_dataList[4].ready = true;
    // With twelve rows the valid indexes are 0 to 11, so 12 is the first one past the end.
    for (int index : {12, -1, 1000}) ConditionNode::updateSceneUnlock(index);
    for (const auto& venue : ConditionNode::m_dataList) EXPECT_FALSE(venue.unlocked);

    // Both ends of the table and the row made ready above, to show that unlocking leaves readiness
    // alone.
    for (int index : {0, 4, 11}) ConditionNode::updateSceneUnlock(index);
    for (std::size_t i = 0; i < ConditionNode::m_dataList.size(); ++i) {
        EXPECT_EQ(ConditionNode::m_dataList[i].unlocked, i == 0 || i == 4 || i == 11) << i;
        EXPECT_EQ(ConditionNode::m_dataList[i].ready, i == 4) << "readiness is the page's to decide";
    }
}

TEST_F(MissionRowsTest, TheVipAddOnReadsPlusTheAmountFittedToItsPlate) {
    MissionVipAddNode* node = MissionVipAddNode::create();
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    struct Case {
        int amount;
        const char* text;
    };
    // The largest int gives the longest text, where shrinking to the plate matters most.
    for (const Case& c : {Case{150, "+150"}, Case{0, "+0"}, Case{1234567, "+1,234,567"}, Case{2147483647, "+2,147,483,647"}}) {
        SCOPED_TRACE(c.amount);
        // One node serves every row, so each reset has to work out the scale afresh.
        node->reset(c.amount);
        engine::Label* label = node->getLabel();
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_FLOAT_EQ(label->getPositionY(), 2);
        // Fitting may only shrink: a short text such as "+0" is not enlarged to fill the plate.
        EXPECT_LE(label->getScale(), MissionVipAddNode::kTextScale);
        EXPECT_LE(label->getContentSize().width * label->getScale(), MissionVipAddNode::kTextWidth + 0.01f);
    }
}

}  // namespace
