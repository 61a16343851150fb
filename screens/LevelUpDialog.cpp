/*
 * Runs a level-up dialog that is built once in init and refilled by show. show resets the parts to
 * hidden or zero scale, then starts two timelines: a fixed delay leads to revealLevel, and the end
 * of the opening animation leads to onOpeningAnimationEnded, which brings in the awards and the
 * menu. Collect adds the rewards to UserData, waits for the flying pieces, shrinks the content and
 * calls dismiss. The reward, percent and awardCount fields carry state between these steps, so
 * show must set them before the delayed callbacks run.
 */
#include "screens/LevelUpDialog.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/actions/DelayCallFunc.h"
#include "core/actions/DelayFrame.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingDiamond.h"
#include "core/fly/FlyingGold.h"
#include "core/log/logx.h"
#include "core/mission/ConditionNode.h"
#include "core/mission/MissionVipAddNode.h"
#include "core/navigation/GameManager.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/tutorial/TutorialManager.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "net/NetworkData.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "screens/LevelUpVipNode.h"

namespace {

// The holder's resting height: show drops it to 0 for the opening animation and
// onOpeningAnimationEnded slides it back up.
constexpr float kHolderY = 120;
constexpr float kAwardY = -110;
constexpr float kUnlockX = 100;
constexpr float kBadgeY = -67;
constexpr float kButtonY = -210;
// The menu's own offset before it slides to 0. With the buttons at -210 inside it, they rise from
// -310 to -210.
constexpr float kMenuStartY = -100;
constexpr int kBadgeZ = 11;
constexpr int kCounterZ = 300;
constexpr int kMenuZ = 200;
// The first tournament venue: the tutorial is not shown from there on.
constexpr int kFirstTournamentVenue = 1000;

engine::Sprite* frame(const std::string& name) { return engine::Sprite::createWithSpriteFrameName(name); }

// Clamps while still in 64 bits, because narrowing first would lose the real value: 3000000000
// becomes 2147483647.
int saturated(long long value) {
    constexpr long long low = std::numeric_limits<int>::min();
    constexpr long long high = std::numeric_limits<int>::max();
    return static_cast<int>(value < low ? low : value > high ? high : value);
}

// The atlas is named apart from the skeleton because lv2 draws from lv's atlas. A failure is
// logged and returned as null, so callers must check.
engine::SkeletonAnimation* skeleton(const std::string& name, const std::string& atlas) {
    const std::string folder = LevelUpDialog::kFolder;
    auto* node = engine::SkeletonAnimation::createWithJsonFile(folder + name + ".json", folder + atlas + ".atlas", 1.0f);
    if (!node) logx::error("level-up skeleton %s cannot be made", name.c_str());
    return node;
}

// Counters of the dialog: centred, fitted to the award's width.
void showCount(TextSprite* counter, const std::string& text) {
    counter->setString(text);
    Utils::CheckWordWidth(counter, LevelUpDialog::kCounterWidth, 1.0f);
}

}  // namespace

// Multiplies before dividing: 15 percent of 250 is 3750 / 100 = 37, while 15 / 100 first would
// give 0.
int LevelUpDialog::vipAddOn(int percent, int amount) {
    // A server amount near the 32-bit limit must not overflow the product.
    return saturated(static_cast<long long>(percent) * amount / 100);
}

// 250 at 15 percent is 250 * 115 / 100 = 287, the same as 250 plus the 37 of vipAddOn. The
// percentage is widened before 100 is added, so that sum cannot overflow either.
int LevelUpDialog::withVipAddOn(int amount, int percent) {
    return saturated(static_cast<long long>(amount) * (static_cast<long long>(percent) + 100) / 100);
}

// Without VIP data the share is 0, which keeps the VIP parts hidden and the rewards unchanged.
int LevelUpDialog::vipPercent() {
    const VipData* data = VipManager::getInstance()->getCurVipData();
    return data ? data->extraLevelUpAwards : 0;
}

// A missing award image, VIP part or button image makes init fail, while a missing unlock skeleton
// is tolerated and checked for wherever it is used. The lv and lv2 skeletons are left to the first
// show.
bool LevelUpDialog::init() {
    if (!PlaneDialog::init()) return false;
    setName("LevelUpDialog");

    holder = engine::Node::create();
    holder->setName("holder");
    holder->setPosition(engine::Vec2(0, kHolderY));
    contentNode->addChild(holder);

    levelNumber = FontManager::createLvupNum();
    levelNumber->setName("level");
    levelNumber->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    levelNumber->setPosition(engine::Vec2(0, -30));
    levelNumber->setCascadeOpacityEnabled(true);
    contentNode->addChild(levelNumber);

    sceneSkeleton = skeleton("lv_scene", "lv_scene");
    tripSkeleton = skeleton("lv_trip", "lv_trip");
    for (engine::SkeletonAnimation* unlock : {sceneSkeleton, tripSkeleton}) {
        if (!unlock) continue;
        unlock->setName(unlock == sceneSkeleton ? "lv_scene" : "lv_trip");
        unlock->setPosition(engine::Vec2(kUnlockX, kBadgeY));
        contentNode->addChild(unlock, kBadgeZ);
    }

    char name[32];
    // The index ties everything together: 0 is gold, 1 is diamond, 2 is the new bet. Image number,
    // position, counter and flight origin all follow it, so a reordering must change them all.
    for (std::size_t i = 0; i < awards.size(); ++i) {
        std::snprintf(name, sizeof name, "award%zu.png", i);
        awards[i] = frame(name);
        if (!awards[i]) return false;
        awards[i]->setName(name);
        awards[i]->setPosition(engine::Vec2(kThreeAwardsX[i], kAwardY));
        contentNode->addChild(awards[i]);
    }
    goldCounter = FontManager::createGoldNum();
    diamondCounter = FontManager::createDiamondNum();
    betCounter = FontManager::createGeneral();
    TextSprite* counters[] = {goldCounter, diamondCounter, betCounter};
    for (std::size_t i = 0; i < awards.size(); ++i) {
        counters[i]->setName("count");
        counters[i]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        counters[i]->setPosition(engine::Vec2(47.5f, 22));
        awards[i]->addChild(counters[i], kCounterZ);
    }
    goldVipRow = MissionVipAddNode::create();
    diamondVipRow = MissionVipAddNode::create();
    if (!goldVipRow || !diamondVipRow) return false;
    // Just the gold and diamond awards get a VIP row; the bet is not raised by the percentage.
    for (std::size_t i = 0; i < 2; ++i) {
        MissionVipAddNode* row = i == 0 ? goldVipRow : diamondVipRow;
        row->setName("vip");
        row->setPosition(engine::Vec2(47.5f, -1));
        awards[i]->addChild(row, kCounterZ);
    }

    vipNode = LevelUpVipNode::create();
    if (!vipNode) return false;
    vipNode->setName("vipNode");
    vipNode->setPosition(engine::Vec2(-100, kBadgeY));
    contentNode->addChild(vipNode, kBadgeZ);

    engine::Sprite* collectUp = frame("backtogame.png");
    engine::Sprite* collectDown = frame("backtogame_down.png");
    engine::Sprite* playUp = frame("playnewslot.png");
    engine::Sprite* playDown = frame("playnewslot_down.png");
    if (!collectUp || !collectDown || !playUp || !playDown) return false;
    collectButton = engine::MenuItemSprite::create(collectUp, collectDown, [this](engine::Ref* s) { onClickCollect(s); });
    collectButton->setName("collect");
    collectButton->setPosition(engine::Vec2(0, kButtonY));
    playButton = engine::MenuItemSprite::create(playUp, playDown, [this](engine::Ref* s) { onClickPlayNewSlot(s); });
    playButton->setName("playNewSlot");
    playButton->setPosition(engine::Vec2(110, kButtonY));
    menu = engine::Menu::create(collectButton, playButton, nullptr);
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    menu->setCascadeOpacityEnabled(true);
    contentNode->addChild(menu, kMenuZ);
    return true;
}

void LevelUpDialog::loadSkeletons() {
    // Set before loading, so a skeleton that fails is not tried again at the next show.
    skeletonsLoaded = true;
    lv = skeleton("lv", "lv");
    lv2 = skeleton("lv2", "lv");
    if (lv) {
        lv->setName("lv");
        holder->addChild(lv);
        // This listener moves the dialog on from its opening: animation1 does not loop, and its
        // completion brings in the awards and buttons.
        lv->setCompleteListener([this](engine::TrackEntry*) { onOpeningAnimationEnded(); });
    }
    if (lv2) {
        lv2->setName("lv2");
        holder->addChild(lv2);
    }
}

void LevelUpDialog::show() {
    if (!skeletonsLoaded) loadSkeletons();
    if (!checkNeedShow()) return;
    PlaneDialog::show();
    MusicPlayer* music = MusicPlayer::getInstance();
    if (MusicPlayer::EffectEnabled) music->pauseBackgroundMusic();
    music->playEffect("level_up");
    // Collect shrinks the content to 0, so a dialog shown again needs its full scale back.
    contentNode->setScale(1);

    // Cleared first, so that a missing reply leaves zeros and not the previous level's rewards.
    // The values below are given by position and must keep the order of Reward's fields.
    reward = Reward{};
    if (const auto reply = NetworkData::spinResponse) {
        reward = Reward{reply->level,          reply->levelUpGold,   reply->levelUpDiamond,
                        reply->unlockedNewGame, reply->unlockMission, reply->freeSpinLeft};
    } else {
        logx::error("a level-up without a spin reply shows nothing won");
    }

    // A venue number below 1 means that none was unlocked; collect then stands alone in the centre
    // instead of at -110 beside the play button.
    const bool newVenue = reward.newVenue >= 1;
    if (newVenue) {
        ConditionNode::updateSceneUnlock(reward.newVenue);
        LocalData::getInstance().saveLastSceneID(reward.newVenue);
    }
    playButton->setVisible(newVenue);
    collectButton->setPositionX(newVenue ? -110 : 0);

    // A previous show may have left one of these looping at full size. Zero scale is also where
    // revealLevel's pop-up starts.
    for (engine::SkeletonAnimation* unlock : {sceneSkeleton, tripSkeleton}) {
        if (!unlock) continue;
        unlock->stopAllActions();
        unlock->clearTracks();
        unlock->setVisible(false);
        unlock->setScale(0);
    }
    vipNode->setVisible(false);
    vipNode->setScale(0);
    goldVipRow->setVisible(false);
    diamondVipRow->setVisible(false);

    percent = vipPercent();
    if (percent > 0) {
        vipNode->reset(VipManager::getInstance()->getVipLevel(), percent);
        goldVipRow->reset(vipAddOn(percent, reward.gold));
        diamondVipRow->reset(vipAddOn(percent, reward.diamond));
        goldVipRow->setVisible(true);
        diamondVipRow->setVisible(true);
    }

    // The counters show the rewards without the VIP share, which the rows receive separately: for
    // 250 at 15 percent, 250 here and 37 in the row.
    showCount(goldCounter, Utils::formatNumber(reward.gold));
    showCount(diamondCounter, std::to_string(reward.diamond));
    // Must run before the awards are animated, since it sets the awardCount that
    // onOpeningAnimationEnded loops over.
    placeAwards();

    levelNumber->setString(std::to_string(reward.level));
    levelNumber->setVisible(false);
    levelNumber->setOpacity(0);
    levelNumber->setScale(2.0f);
    for (engine::Sprite* award : awards) award->setScale(0);
    menu->setVisible(false);
    menu->setOpacity(0);
    menu->setPosition(engine::Vec2(0, kMenuStartY));
    holder->setPosition(engine::Vec2(0, 0));

    // Timed by itself rather than by the opening animation, so the level appears even when that
    // animation is missing.
    runAction(DelayCallFunc::create(kLevelDelay, [this] { revealLevel(); }));

    if (lv2) lv2->setVisible(false);
    if (lv) {
        lv->setVisible(true);
        lv->scheduleUpdate();
    }
    // If lv is missing or its animation does not start, the complete listener has nothing to
    // report, so its method is called from here a frame later.
    if (!lv || !lv->setAnimation(0, "animation1", false)) {
        // Without its opening animation the dialog goes straight on to its awards.
        runAction(DelayFrame::create(1, [this] { onOpeningAnimationEnded(); }));
    }
}

// The bet award appears only if this level's highest bet id exceeds that of the level before. An
// id going from 4 to 5 gives three awards at -115, 5 and 125; an unchanged id gives two at -55 and
// 65.
void LevelUpDialog::placeAwards() {
    const int newBetId = SceneType::getMaxBetId(reward.level);
    if (newBetId > SceneType::getMaxBetId(reward.level - 1)) {
        showCount(betCounter, Utils::formatNumber(SceneType::getBets(newBetId)));
        awards[2]->setVisible(true);
        awardCount = 3;
        for (std::size_t i = 0; i < awards.size(); ++i) awards[i]->setPositionX(kThreeAwardsX[i]);
    } else {
        awards[2]->setVisible(false);
        awardCount = 2;
        for (std::size_t i = 0; i < kTwoAwardsX.size(); ++i) awards[i]->setPositionX(kTwoAwardsX[i]);
    }
}

void LevelUpDialog::revealLevel() {
    levelNumber->setVisible(true);
    levelNumber->runAction(engine::Spawn::create(engine::FadeIn::create(0.2f),
                                                 engine::EaseSineIn::create(engine::ScaleTo::create(0.3f, 1)), nullptr));
    // Both unlock skeletons stand at the same place, so at most one is shown, and a new venue
    // takes precedence over the missions.
    engine::SkeletonAnimation* unlock =
        reward.newVenue >= 1 ? sceneSkeleton : reward.unlockMission ? tripSkeleton : nullptr;
    if (unlock) {
        unlock->setVisible(true);
        unlock->scheduleUpdate();
        unlock->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1)));
        unlock->setAnimation(0, "animation", true);
    }
    if (percent >= 1) {
        vipNode->setVisible(true);
        vipNode->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1)));
    }
}

// Starts three movements at once: the holder rises, the awards pop up one by one and the menu
// slides in. lv stays visible until the holder has arrived, then lv2 takes its place and loops.
void LevelUpDialog::onOpeningAnimationEnded() {
    if (lv) lv->clearTracks();
    holder->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(0.3f, engine::Vec2(0, kHolderY))),
        engine::CallFunc::create([this] {
            if (lv) lv->setVisible(false);
            if (lv2) {
                lv2->setVisible(true);
                lv2->scheduleUpdate();
                lv2->setAnimation(0, "animation2", true);
            }
        }),
        nullptr));
    // The awards start at 0.1, 0.4 and, if there is a third, 0.7 seconds. Looping to awardCount
    // keeps a hidden bet award from playing its sound.
    for (int i = 0; i < awardCount; ++i) {
        awards[static_cast<std::size_t>(i)]->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f + 0.3f * static_cast<float>(i)),
            engine::CallFunc::create([] { MusicPlayer::getInstance()->playEffect("ui_fly"); }),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1)), nullptr));
    }
    // The wait is 0.12 seconds for two awards and 0.18 for three; the slide adds 0.5, so the
    // buttons are in place before the last award has finished growing.
    menu->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(awardCount) * 0.2f * 0.3f), engine::Show::create(),
        engine::Spawn::create(engine::EaseSineOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))),
                              engine::FadeIn::create(0.3f), nullptr),
        nullptr));
}

// The menu becomes visible before it slides, so visibility alone is not enough: its running
// actions must have ended too. Collect hides the menu, which makes this false again.
bool LevelUpDialog::waitsForButton() const {
    return shown && !dismissing && getParent() != nullptr && menu->isVisible() && menu->getNumberOfRunningActions() == 0;
}

// An award's position is relative to its parent, so it is the parent that converts it for the
// flights.
engine::Vec2 LevelUpDialog::awardInWorld(int i) const {
    const engine::Sprite* award = awards[static_cast<std::size_t>(i)];
    return award->getParent()->convertToWorldSpace(award->getPosition());
}

// The balances rise at once, before the pieces fly. The duration returned by the gold flight sets
// how long the dialog waits before it closes.
void LevelUpDialog::onClickCollect(engine::Ref*) {
    const int p = vipPercent();
    UserData::gold += withVipAddOn(reward.gold, p);
    UserData::diamond += withVipAddOn(reward.diamond, p);

    AllFlyingManager* flights = AllFlyingManager::getInstance();
    const float d = flights->getFlyingGold()->flyingGold(kFlyingPieces, true, awardInWorld(0), true);
    flights->getFlyingDiamond()->flyingDiamond(kFlyingPieces, true, awardInWorld(1), true);

    // Hidden right away because the rewards were just credited and the dialog stays open while the
    // pieces fly.
    menu->setVisible(false);
    // Runs on the dialog and not on the content node, whose actions dismiss stops. The second
    // delay equals the shrink time, so dismiss comes once the content has reached 0.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(d), engine::CallFunc::create([this] {
            contentNode->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(kCloseShrink, 0)));
            getMask()->runAction(engine::FadeTo::create(kCloseShrink, 0));
        }),
        engine::DelayTime::create(kCloseShrink), engine::CallFunc::create([this] { dismiss(); }), nullptr));
}

// show makes this button visible only when newVenue is at least 1, so the world lookup gets an
// unlocked venue.
void LevelUpDialog::onClickPlayNewSlot(engine::Ref*) {
    // The server has paid the rewards already; the world map's entry brings the balances.
    GameManager::gotoLumenvale(SceneType::getWorldIdBySceneId(reward.newVenue), true);
}

void LevelUpDialog::dismiss() {
    if (!checkNeedDismiss()) return;
    PlaneDialog::dismiss();
    MusicPlayer::getInstance()->resumeBackgroundMusic();
    contentNode->stopAllActions();
    // The closing work waits one frame, so it runs after this call has returned.
    runAction(DelayFrame::create(1, [this] { onDismissActionFinished(); }));
}

void LevelUpDialog::onDismissActionFinished() {
    PlaneDialog::onDismissActionFinished();
    if (UserData::level == 3) {
        if (TopPanel* panel = TopPanel::peekInstance()) panel->showNoviceSale();
    }
    TutorialManager* tutorial = TutorialManager::getInstance();
    // The tutorial waits for a quiet moment: with 3 free spins left, for example, it is not
    // started here.
    if (reward.unlockMission && !tutorial->isDone(kMissionTutorialStep) && reward.freeSpinLeft == 0 &&
        SceneType::getCurrentIndex() < kFirstTournamentVenue) {
        tutorial->show(getStoredParent(), kMissionTutorialStep, nullptr);
    }
    // lv2's animation loops, so it is stopped here; the skeletons themselves are kept for the next
    // show.
    if (lv) lv->clearTracks();
    if (lv2) lv2->clearTracks();
}
