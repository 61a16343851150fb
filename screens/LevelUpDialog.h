#pragma once

#include <array>

#include "core/dialog/PlaneDialog.h"

class LevelUpVipNode;
class MissionVipAddNode;
class TextSprite;

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The level-up celebration of a spin that raised the player's level: the new level, the coin and
// diamond rewards raised by the player's VIP percentage, the new highest bet when the level opens one,
// and the venue or the mission map it unlocks. Collect credits the rewards with flying coins and
// diamonds and closes; play new slot takes the player to the newly unlocked venue's world. Everything
// it shows comes from the latest spin reply.
class LevelUpDialog : public PlaneDialog {
public:
    static constexpr const char* kFolder = "game/all/levelup/";
    static constexpr float kLevelDelay = 1.23f;
    static constexpr float kCounterWidth = 82;
    static constexpr int kFlyingPieces = 10;
    static constexpr float kCloseShrink = 0.5f;
    // The tutorial step shown once a level-up opens the missions.
    static constexpr int kMissionTutorialStep = 2;
    // Where the awards stand when there are two and when there are three.
    static constexpr std::array<float, 2> kTwoAwardsX{-55, 65};
    static constexpr std::array<float, 3> kThreeAwardsX{-115, 5, 125};

    static LevelUpDialog* create(engine::Node* parent, int zOrder) { return createDialog<LevelUpDialog>(parent, zOrder); }

    bool init() override;
    void show() override;
    void dismiss() override;
    void onDismissActionFinished() override;

    void onClickCollect(engine::Ref* sender);
    void onClickPlayNewSlot(engine::Ref* sender);

    // The VIP share added to a level-up reward, and a reward with it: whole coins, truncated, held to
    // the range of a 32-bit amount.
    static int vipAddOn(int percent, int amount);
    static int withVipAddOn(int amount, int percent);

    // Open with its buttons in place: nothing goes on until the player presses one.
    bool waitsForButton() const;
    // What the dialog shows of the spin reply.
    int getLevel() const { return reward.level; }
    int getNewVenue() const { return reward.newVenue; }
    bool unlocksMissions() const { return reward.unlockMission; }

    int getAwardCount() const { return awardCount; }
    engine::Node* getHolder() const { return holder; }
    engine::SkeletonAnimation* getLv() const { return lv; }
    engine::SkeletonAnimation* getLv2() const { return lv2; }
    TextSprite* getLevelNumber() const { return levelNumber; }
    engine::SkeletonAnimation* getSceneSkeleton() const { return sceneSkeleton; }
    engine::SkeletonAnimation* getTripSkeleton() const { return tripSkeleton; }
    engine::Sprite* getAward(int i) const { return awards[static_cast<std::size_t>(i)]; }
    TextSprite* getGoldCounter() const { return goldCounter; }
    TextSprite* getDiamondCounter() const { return diamondCounter; }
    TextSprite* getBetCounter() const { return betCounter; }
    MissionVipAddNode* getGoldVipRow() const { return goldVipRow; }
    MissionVipAddNode* getDiamondVipRow() const { return diamondVipRow; }
    LevelUpVipNode* getVipNode() const { return vipNode; }
    engine::Menu* getMenu() const { return menu; }
    engine::MenuItemSprite* getCollectButton() const { return collectButton; }
    engine::MenuItemSprite* getPlayButton() const { return playButton; }

private:
    // What the dialog shows of the spin reply, read when it opens.
    struct Reward {
        int level = 0;
        int gold = 0;
        int diamond = 0;
        int newVenue = 0;
        bool unlockMission = false;
        int freeSpinLeft = 0;
    };

    static int vipPercent();
    void loadSkeletons();
    void placeAwards();
    void revealLevel();
    void onOpeningAnimationEnded();
    engine::Vec2 awardInWorld(int i) const;

    Reward reward;
    int percent = 0;
    int awardCount = 2;
    bool skeletonsLoaded = false;

    // All children of the content node or below it.
    engine::Node* holder = nullptr;
    engine::SkeletonAnimation* lv = nullptr;
    engine::SkeletonAnimation* lv2 = nullptr;
    TextSprite* levelNumber = nullptr;
    engine::SkeletonAnimation* sceneSkeleton = nullptr;
    engine::SkeletonAnimation* tripSkeleton = nullptr;
    std::array<engine::Sprite*, 3> awards{};
    TextSprite* goldCounter = nullptr;
    TextSprite* diamondCounter = nullptr;
    TextSprite* betCounter = nullptr;
    MissionVipAddNode* goldVipRow = nullptr;
    MissionVipAddNode* diamondVipRow = nullptr;
    LevelUpVipNode* vipNode = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItemSprite* collectButton = nullptr;
    engine::MenuItemSprite* playButton = nullptr;
};
