// The symbol cells: pictures by symbol and size, the highlight with and without a skeleton, the
// overlay on its symbol, the experience word and the playing card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "machine/catalog/SceneType.h"
#include "machine/reel/CasinoItem.h"
#include "machine/reel/ItemAddtionDelegate.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/ItemXpWord.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/support/SceneFixture.h"

namespace {

namespace t = engine::testing;

// Writes down what the cell asks of its overlay.
class RecordingOverlay : public ItemAddtionDelegate {
public:
    static RecordingOverlay* create() { return engine::made(new RecordingOverlay()); }
    void showAnimation(float seconds) override { shown.push_back(seconds); }
    void stopAnimation() override { ++stopped; }
    // One entry per call, so the vector shows how often the overlay was started as well as for how
    // long.
    std::vector<float> shown;
    int stopped = 0;
};

class SymbolCellTest : public lvtest::SceneFixture {
protected:
    // The VIP table and the user's values are static and would carry over into later tests. They
    // are put back before the scene goes.
    void TearDown() override {
        VipManager::destroyInstance();
        VipManager::setLogonTable({}, 0, -1);
        UserData::reset();
        lvtest::SceneFixture::TearDown();
    }
    // The scene holds the cell from here on, so a test can use the plain pointer as long as the
    // cell stays in the scene.
    ItemImpl* cell(int symbol, int size = 0) {
        ItemImpl* c = ItemImpl::create(symbol, size);
        scene->addChild(c);
        return c;
    }
};

TEST_F(SymbolCellTest, APictureIsNamedBySymbolAndBigIconSize) {
    const struct Case {
        int symbol, size;
        const char* name;
    } cases[] = {{3, 0, "item3.png"}, {3, 1, "item3.png"}, {3, 2, "x2_item3.png"}, {15, 3, "x3_item15.png"}};
    // Sizes 0 and 1 both give the plain name; from 2 on the size becomes an "x2_" or "x3_" prefix.
    for (const Case& c : cases) {
        EXPECT_EQ(ItemImpl::pictureName(c.symbol, c.size), c.name);
        EXPECT_EQ(cell(c.symbol, c.size)->sprite->getSourceName(), c.name);
    }
    ItemImpl* big = cell(3, 2);
    // Without a size, change keeps the one the cell already has, so symbol 12 still comes with the
    // x2 picture. Giving size 1 explicitly brings the plain one back.
    big->change(12);
    EXPECT_EQ(big->sprite->getSourceName(), "x2_item12.png");
    big->change(12, 1);
    EXPECT_EQ(big->sprite->getSourceName(), "item12.png");
    // A random cell shows one of the venue's symbols.
    SceneType::setCurrentIndex(3);
    // The choice is random, so twenty draws look for a symbol outside the two ranges 0 to 5 and 10
    // to 13; they don't show that each symbol can come up.
    for (int i = 0; i < 20; ++i) {
        const int s = ItemImpl::create()->symbol;
        EXPECT_TRUE((s >= 0 && s < 6) || (s >= 10 && s < 14)) << s;
    }
    // The venue is a global setting, so it goes back to 0 for the tests that follow.
    SceneType::setCurrentIndex(0);
}

TEST_F(SymbolCellTest, TheOverlayShowsOnItsSymbolOnly) {
    ItemImpl* c = cell(3);
    RecordingOverlay* word = RecordingOverlay::create();
    // The overlay is tied to one symbol. The cell shows symbol 3 at this moment, so the new child
    // starts out hidden and appears with the change to EXP_ADD_ITEM.
    c->setAddtionNodeAndIndex(word, Constant::EXP_ADD_ITEM);
    EXPECT_EQ(word->getParent(), c);
    EXPECT_EQ(word->getLocalZOrder(), ItemImpl::kOverlayZOrder);
    EXPECT_FALSE(word->isVisible());
    c->change(Constant::EXP_ADD_ITEM);
    EXPECT_TRUE(word->isVisible());
    c->random();  // keeps the overlay as it was
    EXPECT_TRUE(word->isVisible());
    c->change(2);
    EXPECT_FALSE(word->isVisible());
    // The same overlay again stays; another replaces it; none takes it away.
    c->setAddtionNodeAndIndex(word, 2);
    // Setting the same overlay again only moves its symbol: the cell shows 2, the new index is 2,
    // so the word appears at once.
    EXPECT_TRUE(word->isVisible());
    EXPECT_EQ(word->getParent(), c);
    RecordingOverlay* other = RecordingOverlay::create();
    c->setAddtionNodeAndIndex(other, 2);
    EXPECT_EQ(word->getParent(), nullptr);
    EXPECT_TRUE(other->isVisible());
    c->setAddtionNodeAndIndex(nullptr, 2);
    EXPECT_EQ(other->getParent(), nullptr);
    // -1 stands for "no overlay" and is stored although the call passed 2, so a later change can't
    // look for an overlay that is gone.
    EXPECT_EQ(c->overlayIndex, -1);
}

TEST_F(SymbolCellTest, AHighlightRunsTheActionOrPlaysTheSkeletonAndEndsWithThePictureBack) {
    // Without a skeleton: the picture and a copy of the action.
    ItemImpl* plain = cell(4);
    plain->setVisible(false);
    // The test keeps its own reference because the action is a template: the cell runs a copy of
    // it, and the same object is handed over again below.
    engine::RefPtr<engine::ScaleTo> flip = engine::ScaleTo::create(1.0f, 0.0f, 1.0f);
    plain->showAnimation(flip);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1u);
    t::stepSeconds(0.5);
    // The action takes the horizontal scale from 1 to 0 in one second, so after half of it the
    // value is near 0.5, clearly under 0.9.
    EXPECT_LT(plain->getScaleX(), 0.9f);
    plain->showAnimation(flip);  // already shown: nothing more
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1u);
    plain->stopAnimation();
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    // Stopping in mid-flip must also restore the scale, or the cell would be squeezed the next
    // time it is shown.
    EXPECT_FLOAT_EQ(plain->getScaleX(), 1);

    // With a hidden skeleton: the skeleton plays once in the picture's place, the overlay along.
    ItemImpl* wild = cell(Constant::WILD_ITEM);
    RecordingOverlay* overlay = RecordingOverlay::create();
    wild->setAddtionNodeAndIndex(overlay, Constant::WILD_ITEM);
    auto* skeleton = engine::SkeletonAnimation::createWithJsonFile("wild.json", "wild.atlas");
    ASSERT_NE(skeleton, nullptr);
    skeleton->setVisible(false);
    scene->addChild(skeleton);
    wild->skeleton = skeleton;
    wild->setVisible(false);
    wild->showAnimation(flip);
    EXPECT_TRUE(wild->isVisible());
    EXPECT_FALSE(wild->sprite->isVisible());
    EXPECT_TRUE(skeleton->isVisible());
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    // The skeleton takes the place of the action that was passed in, so the cell itself runs none.
    EXPECT_EQ(wild->getNumberOfRunningActions(), 0u);
    // The overlay gets the length of the skeleton's own animation, not that of the action, so that
    // both end together.
    EXPECT_EQ(overlay->shown, std::vector<float>{skeleton->getAnimationDuration(ItemImpl::kAnimation)});
    wild->stopAnimation();
    EXPECT_FALSE(wild->isVisible());
    EXPECT_FALSE(skeleton->isVisible());
    EXPECT_TRUE(wild->sprite->isVisible());
    // The track is emptied as well as hidden, so that the next highlight starts from the
    // beginning.
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(overlay->stopped, 1);
    wild->stopAnimation();  // hidden: nothing more
    EXPECT_EQ(overlay->stopped, 1);
}

TEST_F(SymbolCellTest, AnExcitedCellPulsesAndSettlesAtItsSize) {
    ItemImpl* c = cell(Constant::BONUS_ITEM);
    c->excited();
    // Frames of 1/60 s: 0.12 s up, 0.06 s held, 0.12 s back.
    t::stepFrames(8);
    // Eight frames are 0.133 s, past the 0.12 s rise. Ten are 0.167 s, still short of 0.18 s,
    // where the hold ends. The 22 frames at the end are 0.367 s, past the whole 0.30 s.
    EXPECT_FLOAT_EQ(c->getScale(), 1.15f);
    t::stepFrames(2);
    EXPECT_FLOAT_EQ(c->getScale(), 1.15f);
    t::stepFrames(9);
    EXPECT_LT(c->getScale(), 1.15f);
    t::stepFrames(3);
    EXPECT_FLOAT_EQ(c->getScale(), 1);
}

TEST_F(SymbolCellTest, TheExperienceWordShowsTheValueWithTheBuffAndVipFactor) {
    // The factor shown is the buff times (1 + vipExtra / 100), for example 2 x 1.5 = 3. A buff of
    // 0 counts as 1, and a factor of 1 is left out of the text.
    const struct Case {
        int buff;
        int vipExtra;
        const char* text;
    } cases[] = {
        {1, 0, "1,500"}, {0, 0, "1,500"}, {2, 0, "1,500x2"}, {1, 50, "1,500x1.5"}, {1, 25, "1,500x1.25"}, {2, 50, "1,500x3"},
    };
    UserData::expAddValue = 1500;
    UserData::expBuff = 1;
    ItemXpWord* word = ItemXpWord::create();
    ASSERT_NE(word, nullptr);
    scene->addChild(word);
    t::stepFrames(1);
    EXPECT_FLOAT_EQ(word->label->getPositionY(), -35);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new manager with a table of one level makes extraExperience the sole VIP input of each
        // case.
        VipManager::destroyInstance();
        VipData level;
        level.extraExperience = c.vipExtra;
        VipManager::setLogonTable({level}, 0, 0);
        UserData::expBuff = c.buff;
        // The word follows the buff's change by itself.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(TopPanel::expBuffChangeEvent);
        EXPECT_EQ(word->label->getString(), c.text);
        EXPECT_EQ(ItemXpWord::text(1500, c.buff, c.vipExtra), c.text);
    }
    // A bet change brings the new value.
    UserData::expAddValue = 22000;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("betChange");
    // The last case's buff of 2 and VIP extra of 50 still apply, hence x3. The factor is written
    // behind the value and not multiplied into it.
    EXPECT_EQ(word->label->getString(), "22,000x3");
    // The fitted scale may shrink a long text but must not enlarge a short one beyond the base
    // scale.
    EXPECT_LE(word->scale, word->baseScale);
    EXPECT_FLOAT_EQ(word->label->getScale(), word->scale);

    // Its highlight swings and grows the label and puts it back.
    word->showAnimation(0);
    // The highlight's times are stretched by 1.8: the label is largest after 0.36 s, and by 1.05 x
    // 1.8 = 1.89 s in all it must be back to its fitted scale and upright.
    t::stepSeconds(0.2 * 1.8);
    EXPECT_NEAR(word->label->getScale(), 1.5f * word->scale, 0.01);
    t::stepSeconds(0.85 * 1.8);
    EXPECT_EQ(word->label->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(word->label->getRotation(), 0);
    EXPECT_FLOAT_EQ(word->label->getScale(), word->scale);
}

TEST_F(SymbolCellTest, ACardShowsItsSuitAndRankInTheSuitsColour) {
    // The suit is card % 4 + 1 and the rank card / 4 + 2. For 13 that gives 1 + 1 = 2 and 3 + 2 =
    // 5; for 51 it gives 4 and 14. Suits 1 and 3 are red, 2 and 4 black.
    const struct Case {
        int card;
        const char* suit;
        const char* rank;
        engine::Color3B colour;
    } cases[] = {
        {13, "c2.png", "5.png", engine::Color3B::BLACK},
        {0, "c1.png", "2.png", engine::Color3B(189, 34, 33)},
        {51, "c4.png", "14.png", engine::Color3B::BLACK},
        {46, "c3.png", "13.png", engine::Color3B(189, 34, 33)},
    };
    SceneType::setCurrentIndex(6);
    CasinoItem* card = CasinoItem::create();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getSourceName(), CasinoItem::kFace);
    EXPECT_EQ(card->suitSprite->getPosition(), engine::Vec2(50, 98));
    EXPECT_EQ(card->rankSprite->getPosition(), engine::Vec2(90, 45));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        card->change(c.card);
        EXPECT_EQ(card->suitSprite->getSourceName(), c.suit);
        EXPECT_EQ(card->rankSprite->getSourceName(), c.rank);
        EXPECT_EQ(card->rankSprite->getColor(), c.colour);
    }
    SceneType::setCurrentIndex(0);
}

}  // namespace
