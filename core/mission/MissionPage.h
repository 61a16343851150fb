#pragma once

#include <array>
#include <functional>

#include "platform/scene/MenuItem.h"
#include "platform/scene/Node.h"

namespace com::brightharbor::lumenvale::dao::thrift {
class MissionNode;
class MissionStar;
}  // namespace com::brightharbor::lumenvale::dao::thrift

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class TextSprite;

// One mission node on a page: its number, the reward of the star in progress and the page's
// buttons. A finished star is collected here ("mission/take"); the page's owner hears of it through
// the collect callback once the reward has flown to the top bar.
class MissionPage : public engine::Node {
public:
    using MissionNode = com::brightharbor::lumenvale::dao::thrift::MissionNode;
    using MissionStar = com::brightharbor::lumenvale::dao::thrift::MissionStar;
    using CollectCallback = std::function<void()>;

    // The one button the page offers below its reward.
    enum ButtonMode { COLLECT = 0, GO_TO_MAP = 1, OK = 2, NONE = 3 };

    static constexpr int kRewardKinds = 2;  // gold, diamonds
    static constexpr int kFlyingPieces = 10;

    static MissionPage* create();
    bool init() override;

    // Shows entry `index` of the mission list; an index outside it changes nothing.
    virtual void updateAll(int index);
    virtual void updateAll(MissionNode& node);
    virtual void changeButton(int mode);
    // Called once the page is filled: a star ready to collect greets the player.
    void showAddition(bool animate);

    // A star is complete when all its tasks are done (relation 1) or any of them is (otherwise).
    static bool checkCompleted(const MissionStar& star);

    void setCollectCallBack(CollectCallback callback) { collectCallback = std::move(callback); }
    void setCloseCallBack(const engine::MenuItem::Callback& callback);
    void setOKCallBack(const engine::MenuItem::Callback& callback);
    // The way to the mission map; a page without one offers OK in its place.
    void setGoCallBack(const engine::MenuItem::Callback& callback);

    // True when the page lives in the in-game mission dialog.
    bool inGameDialog = false;

    int getNodeIndex() const { return nodeIndex; }
    int getButtonMode() const { return buttonMode; }
    engine::MenuItem* getCollectButton() const { return collectButton; }
    engine::MenuItem* getGoButton() const { return goButton; }
    engine::MenuItem* getOkButton() const { return okButton; }
    engine::MenuItem* getCloseButton() const { return closeButton; }
    // The counter of a reward kind (0 gold, 1 diamonds), shown only when the star pays it.
    TextSprite* getRewardCounter(int kind) const { return rewardCounters[static_cast<std::size_t>(kind)]; }
    engine::Sprite* getRewardIcon(int kind) const { return rewardIcons[static_cast<std::size_t>(kind)]; }
    engine::Sprite* getCompletedStamp() const { return completedStamp; }

private:
    void updateCompleted();
    void updateStar(const MissionStar& star);
    void updateBonus(const MissionStar& star);
    void updateButton(const MissionStar& star);
    void onClickCollectButton(engine::Ref* sender);
    void onNetworkFinished(int status);
    engine::Vec2 rewardInWorld(int kind) const;

    int nodeIndex = 0;
    int buttonMode = NONE;
    CollectCallback collectCallback;
    bool hasGoCallback = false;

    engine::Menu* menu = nullptr;  // children
    engine::MenuItem* collectButton = nullptr;
    engine::MenuItem* goButton = nullptr;
    engine::MenuItem* okButton = nullptr;
    engine::MenuItem* closeButton = nullptr;
    engine::Node* titleGroup = nullptr;
    TextSprite* titleNumber = nullptr;
    engine::Sprite* titleBadge = nullptr;
    engine::Sprite* completedStamp = nullptr;
    engine::Sprite* rewardCaption = nullptr;
    std::array<engine::Sprite*, kRewardKinds> rewardIcons{};
    std::array<TextSprite*, kRewardKinds> rewardCounters{};
};
