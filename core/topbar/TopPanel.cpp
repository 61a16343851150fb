/*
 * Builds and runs the bar at the top of the screen: gold, diamond, level, experience and VIP
 * displays, buttons, dialogs and the double-experience countdown. One shared instance is built on
 * first use and moved between parents with setParentAndzOrder. The counters keep their own shown
 * values, which roll towards the balances in UserData, often when flying coins or diamonds land.
 * While the bar is off stage, gold and diamonds jump straight to the balance. The dialogs come
 * from dialogMakers, which has to be filled before the first getInstance.
 */
#include "core/topbar/TopPanel.h"

#include <cmath>
#include <cstdio>

#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/dialog/SaleOfferDialog.h"
#include "core/dialog/VideoOfferDialog.h"
#include "core/fly/AllFlyingManager.h"
#include "core/fly/FlyingDiamond.h"
#include "core/fly/FlyingGold.h"
#include "core/host/AndroidControl.h"
#include "core/log/logx.h"
#include "core/screen/GraphicsUtil.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/topbar/AccountLinker.h"
#include "core/utils/GeneralUtils.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/StaticAutoRelease.h"
#include "core/utils/Utils.h"
#include "core/widgets/ScaleButton.h"
#include "machine/catalog/SceneType.h"
#include "net/NetworkData.h"
#include "net/handlers/OnlineBonusHandler.h"
#include "platform/base/Macros.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;
using engine::Sprite;
using engine::Vec2;

// Holds the reference from construction, which keeps the bar alive while it has no parent.
// destroyInstance gives it up.
TopPanel* TopPanel::_sharedInstance = nullptr;
TopPanel::DialogMakers TopPanel::dialogMakers;

namespace {
constexpr float kGoldWidth = 180;
constexpr float kDiamondWidth = 100;
constexpr float kExpWidth = 120;
constexpr float kVipWidth = 80;
constexpr float kExpRollTime = 1.0f;
constexpr float kBuffTick = 1.0f;
constexpr long long kDayMs = 86400000;
constexpr int kMaxCoins = 15;
// The test is strictly greater, so the question can first come at level 4.
constexpr int kMinLevelToRate = 3;
constexpr int kGoldBurstTag = 1;
constexpr int kDiamondBurstTag = 2;
// Marks the diamond roll, so that a new one can stop the old without touching other actions on
// that label.
constexpr int kCounterRollTag = 0x90d;

// The option button's looks by type; other types keep the pictures.
struct OptionLook {
    const char* normal;
    const char* pressed;
};
// Indexed by the type given to setOptionButton; entry 0 is also the look the button starts with.
constexpr OptionLook kOptionLooks[] = {
    {"panel_option_up.png", "panel_option_down.png"},
    {"panel_return_up.png", "panel_return_down.png"},
    {"panel_lobby_up.png", "panel_lobby_down.png"},
};

Sprite* picture(engine::Node* parent, const char* frame, const Vec2& anchor, const Vec2& position, int z) {
    auto* sprite = Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

TextSprite* counter(engine::Node* parent, TextSprite* text, const Vec2& anchor, const Vec2& position, int z) {
    text->setAnchorPoint(anchor);
    text->setPosition(position);
    parent->addChild(text, z);
    return text;
}

std::string frameName(const char* pattern, int value) {
    char name[48];
    // The buffer holds 47 characters and the terminator; longer results are cut.
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// One of the bar's dialogs, made by its maker and kept; null when it has none or making it failed.
template <class D>
D* makeDialog(const TopPanel::DialogMaker<D>& maker, TopPanel* bar, const char* name) {
    if (!maker) {
        logx::error("the top bar has no maker for the %s dialog", name);
        return nullptr;
    }
    // The maker receives the bar as an argument because the shared pointer is still null while
    // init runs.
    D* dialog = maker(bar, Constant::dialogzOrder);
    // Keeps the dialog alive between showings; the bar's destructor releases it.
    if (dialog) dialog->retain();
    return dialog;
}
}  // namespace

// One running counter roll: how far it has rolled of what it set out to add.
struct TopPanel::Roll {
    // The value to show after rolling x: changes made to the shown value since the last step move
    // the base, so that they still count.
    double step(double shown, double x) {
        // Starting at 100, a step of 10 shows 110. If something else then adds 5, the shown value
        // is 115, so the next step with x = 20 moves the base to 105 and shows 125. Overlapping
        // gold rolls see each other's progress in the same way.
        base += shown - last;
        last = base + x;
        rolled = x;
        return last;
    }

    double base = 0;
    double last = 0;
    // The whole amount to add. The gold code subtracts rolled from it to learn what this roll
    // still has to bring.
    double delta = 0;
    double rolled = 0;
};

// Registered even if init fails later, which is harmless because destroyInstance returns when
// there is no shared bar.
TopPanel::TopPanel() { StaticAutoRelease::Regist("TopPanel", &TopPanel::destroyInstance); }

TopPanel* TopPanel::getInstance() {
    if (_sharedInstance) return _sharedInstance;
    auto* panel = new TopPanel();
    // The shared pointer is set after init succeeds, so a failed build leaves it null and the next
    // call tries again. Code reached from init must not call getInstance, or it would start
    // building a second bar.
    if (!panel->init()) {
        logx::error("the top bar could not be built");
        panel->release();
        return nullptr;
    }
    _sharedInstance = panel;
    return _sharedInstance;
}

void TopPanel::destroyInstance() {
    TopPanel* panel = _sharedInstance;
    if (!panel) return;
    // Cleared before the teardown, so that nothing called from it can reach the dying bar through
    // the pointer.
    _sharedInstance = nullptr;
    panel->resetParentAndzOrder();
    // Rolls and timers still running would call back into the released bar.
    panel->cleanup();
    panel->release();
}

TopPanel::~TopPanel() {
    // Null when init stopped before creating the listener. The release matches the retain there.
    if (vipListener) {
        getEventDispatcher()->removeEventListener(vipListener);
        vipListener->release();
    }
    for (engine::Node* dialog : std::initializer_list<engine::Node*>{shopDialog, settingDialog, saleDialog, rateDialog,
                                                                       vipDialog, watchVideoDialog}) {
        // A dialog is null when its maker was not set or failed, or, for the rating dialog, when
        // it was never asked for.
        if (dialog) dialog->release();
    }
}

bool TopPanel::init() {
    if (!Node::init()) return false;
    // The order matters: createBg makes barNode, the parent of what follows, and the icons that
    // the flights aim at. The labels must exist before the double-experience part and the dialogs
    // are set up.
    createBg();
    createLabels();
    if (!goldNumber || !diamondNumber || !levelNumber || !expNumber) return false;
    createButtons();
    createDoubleExp();
    createDialogs();
    wireFlights();
    createAnimations();
    vipListener = engine::EventListenerCustom::create(VipManager::refreshEvent,
                                                      [this](engine::EventCustom*) { vipRefreshCallback(); });
    vipListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(vipListener, this);
    return true;
}

void TopPanel::onEnter() { Node::onEnter(); }

void TopPanel::createBg() {
    // The bar hangs from the top-left corner, so the children's y values are negative.
    setAnchorPoint(Vec2(0, 1));
    setPosition(ScreenAdapter::detail::s_topLeft);
    barNode = engine::Node::create();
    barNode->setAnchorPoint(Vec2(0.5f, 1));
    // Puts barNode's origin at the middle of the window: x values below are offsets from the
    // centre, negative to the left.
    barNode->setPosition(engine::Director::getInstance()->getWinSize().width * 0.5f, 0);
    addChild(barNode);
    // The right edge of this half and the left edge of the other meet at x -0.5, so the background
    // has no gap.
    bgLeft = picture(barNode, "panel_bg_left.png", Vec2(1, 1), Vec2(-0.5f, 0), 0);
    bgRight = picture(barNode, "panel_bg_right.png", Vec2(0, 1), Vec2(-0.5f, 0), 0);
    diamondIcon = picture(barNode, "panel_diamond.png", Vec2(0.5f, 0.5f), Vec2(-440, -35.5f), 10);
    goldIcon = picture(barNode, "panel_gold.png", Vec2(0.5f, 0.5f), Vec2(-278.5f, -35.5f), 10);
    picture(barNode, "paneld_exp_star.png", Vec2(0.5f, 0.5f), Vec2(69, -40), 10);
    picture(barNode, "panel_lv.png", Vec2(0.5f, 0.5f), Vec2(72, -36), 50);
}

void TopPanel::createLabels() {
    levelNumber = counter(barNode, FontManager::createTopLvNum(), Vec2(0, 0.5f), Vec2(88, -38), 10);
    levelNumber->setScale(0.85f);
    // Anchored on its right edge, so longer text grows to the left, while the level beside it
    // grows to the right.
    expNumber = counter(barNode, FontManager::createTopXPNum(), Vec2(1, 0.5f), Vec2(260, -37), 10);
    expBar = engine::ProgressTimer::create(Sprite::createWithSpriteFrameName("panel_exp_bar.png"));
    expBar->setType(engine::ProgressTimer::Type::BAR);
    // This midpoint and the change rate (1, 0) make the bar fill from left to right at full
    // height.
    expBar->setMidpoint(Vec2(0, 0.5f));
    expBar->setBarChangeRate(Vec2(1, 0));
    expBar->setAnchorPoint(Vec2(0, 0.5f));
    expBar->setPosition(47, -39);
    barNode->addChild(expBar, 5);
    goldNumber = counter(barNode, FontManager::createGoldNum(), Vec2(0, 0.5f), Vec2(-255, -36.5f), 10);
    diamondNumber = counter(barNode, FontManager::createDiamondNum(), Vec2(0, 0.5f), Vec2(-415, -35.5f), 10);

    vipBadge = engine::Node::create();
    vipBadge->setPosition(158, -38);
    barNode->addChild(vipBadge, 30);
    picture(vipBadge, "vip_topbar_bg.png", Vec2(0.5f, 0), Vec2(), 0);
    vipIcon = picture(vipBadge, "vip_icon_1.png", Vec2(0.5f, 0.5f), Vec2(-37, 24), 10);
    vipIcon->setScale(0.4f);
    vipNumber = counter(vipBadge, FontManager::createVipAddNum(), Vec2(0, 0.5f), Vec2(-20, 17), 0);
    vipNumber->setScale(0.7f);
    vipBadge->setVisible(false);
    // Comes last because setting the experience writes to the level label, the experience label
    // and the bar.
    updateAll();
}

void TopPanel::createButtons() {
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setName("menu");
    barNode->addChild(menu, 10);

    // An item without a picture that makes the counters themselves open the shop. At 450 wide
    // around x -275 it spans -500 to -50, which takes in both the diamond and the gold icon.
    auto* strip = engine::MenuItem::create([this](engine::Ref* sender) { onClickShopButton(sender); });
    strip->setContentSize(engine::Size(450, 50));
    strip->setAnchorPoint(Vec2(0.5f, 0.5f));
    strip->setPosition(-275, -35);
    strip->setName("counters");
    menu->addChild(strip);

    shopButton = engine::MenuItemSprite::create(Sprite::createWithSpriteFrameName("panel_buy_up.png"),
                                                Sprite::createWithSpriteFrameName("panel_buy_down.png"),
                                                [this](engine::Ref* sender) { onClickShopButton(sender); });
    shopButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    shopButton->setPosition(-25, -38);
    shopButton->setName("shop");
    menu->addChild(shopButton);

    optionButton = engine::MenuItemSprite::create(Sprite::createWithSpriteFrameName(kOptionLooks[0].normal),
                                                  Sprite::createWithSpriteFrameName(kOptionLooks[0].pressed),
                                                  [this](engine::Ref* sender) {
                                                      // Looks the callback up at click time, so
                                                      // setOptionButton can replace it without rebuilding
                                                      // the button. An empty callback makes the click do
                                                      // nothing.
                                                      if (optionCallback) optionCallback(sender);
                                                  });
    optionCallback = [this](engine::Ref* sender) { onClickSettingButton(sender); };
    optionButton->setAnchorPoint(Vec2(1, 0.5f));
    // Scaled with the screen, so the button follows the right-hand side on other widths.
    optionButton->setPosition(ScreenAdapter::detail::s_scaler.x * 470, -36);
    optionButton->setName("option");
    menu->addChild(optionButton);

    vipPicture = Sprite::createWithSpriteFrameName(frameName("vip_bg_icon_%d.png", 0));
    vipPicture->setScale(0.6f);
    vipButton = ScaleButton::create(vipPicture, [this](engine::Ref* sender) { onClickVipButton(sender); });
    const auto size = vipPicture->getContentSize();
    // The item gets the picture's scaled size, and the picture goes to its middle: 100 by 50
    // becomes an item of 60 by 30 with the picture at (30, 15).
    vipButton->setContentSize(engine::Size(size.width * 0.6f, size.height * 0.6f));
    vipPicture->setPosition(size.width * 0.3f, size.height * 0.3f);
    vipButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    vipButton->setPosition(320, -32);
    vipButton->setName("vip");
    menu->addChild(vipButton);
}

void TopPanel::createDialogs() {
    // The rating dialog is left out here; showRateDialog makes it on first use.
    shopDialog = makeDialog(dialogMakers.shop, this, "shop");
    settingDialog = makeDialog(dialogMakers.setting, this, "settings");
    saleDialog = makeDialog(dialogMakers.sale, this, "sale");
    vipDialog = makeDialog(dialogMakers.vip, this, "VIP");
    watchVideoDialog = makeDialog(dialogMakers.watchVideo, this, "video");
}

void TopPanel::wireFlights() {
    AllFlyingManager* layer = AllFlyingManager::getInstance();
    // Without a flying layer the counters still roll, when updateGold and updateDiamond are called
    // directly.
    if (!layer) return;
    FlyingGold* gold = layer->getFlyingGold();
    // A world position, because the flying layer does not share the bar's coordinates.
    gold->setTargetPosition(goldIcon->convertToWorldSpaceAR(Vec2()));
    gold->setTargetNode(goldIcon);
    gold->setArrivalCallback([this](float t) { onGoldEnter(t); });
    FlyingDiamond* diamond = layer->getFlyingDiamond();
    diamond->setTargetPosition(diamondIcon->convertToWorldSpaceAR(Vec2()));
    diamond->setArrivalCallback([this](float t) { onDiamondEnter(t); });
}

void TopPanel::createAnimations() {
    struct Made {
        // A reference to the bar's own member, so that filling the slot in the loop sets that
        // member.
        engine::SkeletonAnimation*& slot;
        const char* json;
        const char* atlas;
        Vec2 position;
        int tag;
    };
    const Made made[] = {
        {levelUpSparkle, "lvup/lvup.json", "lvup/lvup.atlas", Vec2(153, -34.5f), engine::Node::INVALID_TAG},
        {goldBurst, "addgold.json", "addgold.atlas", Vec2(-163, -32), kGoldBurstTag},
        {diamondBurst, "pink.json", "pink.atlas", Vec2(-384, -33.5f), kDiamondBurstTag},
    };
    for (const auto& m : made) {
        m.slot = engine::SkeletonAnimation::createWithJsonFile(m.json, m.atlas, 1.0f);
        if (!m.slot) m.slot = engine::SkeletonAnimation::createWithJsonFile("", "", 1.0f);
        // The slot can be null even after the second attempt, which is why startBurst, endBurst
        // and updateExp test theirs.
        if (!m.slot) continue;
        m.slot->setPosition(m.position);
        m.slot->setVisible(false);
        // A hidden animation needs no updates; they are scheduled again when it is shown.
        m.slot->unscheduleUpdate();
        barNode->addChild(m.slot, 20, m.tag);
    }
}

// ---- display ----

std::string TopPanel::balanceText(double value) {
    return Utils::formatNumberWithStr(GeneralUtils::doubleString(value));
}

void TopPanel::updateAll() {
    setLevel(UserData::level);
    setGold(UserData::gold);
    setDiamond(UserData::diamond);
    setExp(UserData::experience);
}

void TopPanel::setLevel(int level) {
    levelShown = level;
    levelNumber->setString(std::to_string(level));
}

void TopPanel::updateLevel() { setLevel(UserData::level); }

void TopPanel::setGold(double gold) {
    // Changes what is shown, not UserData::gold. The exact number is kept because addGold and the
    // rolls calculate from it and not from the formatted text.
    goldShown = gold;
    goldNumber->setString(balanceText(gold));
    // Done after each new string, since the width depends on the digits.
    Utils::CheckWordWidth(goldNumber, kGoldWidth, 1.0f);
}

void TopPanel::setDiamond(double diamond) {
    diamondShown = diamond;
    diamondNumber->setString(balanceText(diamond));
    Utils::CheckWordWidth(diamondNumber, kDiamondWidth, 1.0f);
}

void TopPanel::addGold(double delta) { setGold(goldShown + delta); }
void TopPanel::addDiamond(double delta) { setDiamond(diamondShown + delta); }

void TopPanel::setExp(double e) {
    // The current level runs from the threshold of the level before it up to its own.
    double base = SceneType::getNextLevelExperience(UserData::level - 1);
    double next = SceneType::getNextLevelExperience(UserData::level);
    // One level per call, however many thresholds the value passed.
    if (e + 0.000001 >= next) {
        // Unlike the other setters, this one changes UserData: the level goes up while the display
        // is being updated.
        ++UserData::level;
        updateLevel();
        base = next;
        next = SceneType::getNextLevelExperience(UserData::level);
    }
    expShown = e;
    const std::string text = UserData::useNewExperience ? balanceText(e - base) + "/" + balanceText(next - base)
                                                        : balanceText(e) + "/" + balanceText(next);
    expNumber->setString(text);
    Utils::CheckWordWidth(expNumber, kExpWidth, 1.0f);
    const double span = next - base;
    // Equal thresholds would divide by zero, so they show an empty bar.
    expBar->setPercentage(span > 0 ? static_cast<float>((e - base) * 100 / span) : 0.0f);
}

void TopPanel::addExp(double delta) { setExp(expShown + delta); }

Vec2 TopPanel::getExpTargetPosition() const { return barNode->convertToWorldSpace(Vec2(105, -38)); }

void TopPanel::resetGoldAndDiamond() {
    goldNumber->stopAllActions();
    diamondNumber->stopAllActions();
    // Stopped actions do not run their end callbacks, so the list has to be emptied here. A roll
    // left in it would still count as pending in updateGold and hold back later ones.
    goldRolls.clear();
    endBurst(goldBurst, goldIcon);
    endBurst(diamondBurst, diamondIcon);
    setGold(UserData::gold);
    setDiamond(UserData::diamond);
}

// ---- rolling counters ----

void TopPanel::startBurst(engine::SkeletonAnimation* burst, engine::Node* icon) {
    // The burst plays in the icon's place. Without a burst the icon stays hidden until endBurst
    // shows it again.
    icon->setVisible(false);
    if (!burst) return;
    burst->setVisible(true);
    // Loops until endBurst clears it, because the length of the roll varies.
    burst->setAnimation(0, "animation", true);
    burst->scheduleUpdate();
}

void TopPanel::endBurst(engine::SkeletonAnimation* burst, engine::Node* icon) {
    if (burst) {
        burst->clearTracks();
        burst->setVisible(false);
        burst->unscheduleUpdate();
    }
    icon->setVisible(true);
}

// Rolls that overlap add up, and changes made to the shown gold meanwhile still count; a new roll only
// adds what the running ones will not bring, so the counter never passes the balance, and it settles
// on the balance when the last roll ends.
void TopPanel::updateGold(float seconds) {
    // Off stage a counter cannot roll: it shows the balance at once.
    if (!isRunning()) {
        resetGoldAndDiamond();
        return;
    }
    double pending = 0;
    // Say 100 is shown and the balance is 1000: the first roll has delta 900. After 300 of it, 400
    // is shown and 600 is pending. If the balance now becomes 1200, the new roll gets 1200 - 400 -
    // 600 = 200.
    for (const auto& roll : goldRolls) pending += roll->delta - roll->rolled;
    const double delta = UserData::gold - goldShown - pending;
    // The running rolls already bring the counter to the balance.
    if (delta == 0) return;
    startBurst(goldBurst, goldIcon);
    auto roll = std::make_shared<Roll>();
    roll->base = roll->last = goldShown;
    roll->delta = delta;
    goldRolls.push_back(roll);
    // The roll's state is shared between the list and both callbacks, so it lives until the action
    // is gone even after leaving the list. A negative delta rolls downwards in the same way.
    auto* action = DynamicNumber<double>::create(
        seconds, 0.0, delta,
        [this, roll](double x) { setGold(roll->step(goldShown, x)); },
        [this, roll] { finishGoldRoll(roll); });
    goldNumber->runAction(action);
}

void TopPanel::finishGoldRoll(const std::shared_ptr<Roll>& roll) {
    std::erase(goldRolls, roll);
    // The burst and the final correction wait for the last roll, as an earlier one would cut the
    // others short.
    if (!goldRolls.empty()) return;
    endBurst(goldBurst, goldIcon);
    setGold(UserData::gold);
}

void TopPanel::updateDiamond(float seconds) {
    if (diamondShown == UserData::diamond) return;
    if (!isRunning()) {
        resetGoldAndDiamond();
        return;
    }
    // Diamond rolls replace each other instead of overlapping. If a roll from 50 to 80 is stopped
    // at 60 and the balance is now 90, the new one adds 30. The stopped roll's end callback does
    // not run, so the burst keeps going.
    diamondNumber->stopActionByTag(kCounterRollTag);
    startBurst(diamondBurst, diamondIcon);
    auto roll = std::make_shared<Roll>();
    roll->base = roll->last = diamondShown;
    auto* action = DynamicNumber<double>::create(
        seconds, 0.0, UserData::diamond - diamondShown,
        [this, roll](double x) { setDiamond(roll->step(diamondShown, x)); },
        [this] {
            endBurst(diamondBurst, diamondIcon);
            // Settles on the exact balance, including any change made to it during the roll.
            setDiamond(UserData::diamond);
        });
    action->setTag(kCounterRollTag);
    diamondNumber->runAction(action);
}

void TopPanel::onGoldEnter(float seconds) {
    // A time of zero or less means the arrival gave no duration, so the default of updateGold
    // applies.
    if (seconds > 0) {
        updateGold(seconds);
    } else {
        updateGold();
    }
}

void TopPanel::onDiamondEnter(float seconds) { updateDiamond(seconds > 0 ? seconds : 1.0f); }

void TopPanel::updateExp(float delay) {
    if (expShown == UserData::experience) return;
    // Anything under a millisecond, negative values included, becomes a tiny positive wait.
    const float wait = delay < 0.001f ? 0.0001f : delay;
    auto roll = std::make_shared<Roll>();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::CallFunc::create([this, roll] {
            // The sparkle plays with each experience roll, whether or not the level goes up.
            if (levelUpSparkle) {
                levelUpSparkle->setVisible(true);
                levelUpSparkle->scheduleUpdate();
                auto* sparkle = levelUpSparkle;
                levelUpSparkle->setCompleteListener([sparkle](engine::TrackEntry*) {
                    sparkle->clearTracks();
                    sparkle->setVisible(false);
                });
                levelUpSparkle->setAnimation(0, "animation", false);
            }
            // Start and target are read after the wait, because both can change during it.
            roll->base = roll->last = expShown;
            expNumber->runAction(DynamicNumber<double>::create(kExpRollTime, 0.0, UserData::experience - expShown,
                                                               [this, roll](double x) { setExp(roll->step(expShown, x)); }));
        })));
}

void TopPanel::updateGoldFlying(int win) {
    AllFlyingManager* layer = AllFlyingManager::getInstance();
    // No bet per line (no bet placed yet) means no coins to count: the counter just rolls.
    if (win < 1 || UserData::bets <= 0 || !layer) {
        updateGold();
        return;
    }
    const double perLine = static_cast<double>(win) / UserData::bets;
    if (win >= UserData::totalBet) {
        // A win of 1000 at 20 per line is 50 per line, and the root of 100 gives 10 coins. From
        // 112.5 per line upwards the cap of 15 applies. No roll starts here; the arrival callback
        // set in wireFlights does that.
        const int coins = std::min(static_cast<int>(std::sqrt(2.0 * perLine)), kMaxCoins);
        layer->getFlyingGold()->flyingGold(coins, false, Vec2(), false);
    } else {
        // For wins below the total bet: 100 at 20 per line is 5 per line, and the root of 4 plus 3
        // gives 5 coins.
        layer->getFlyingGold()->explosion(static_cast<int>(std::sqrt(0.8 * perLine) + 3));
    }
}

// ---- double experience ----

std::string TopPanel::expBuffText(long long timeLeftMs) {
    // Whole days only: 90000000 ms is 25 hours, so the text starts with 1d:, while 3600000 ms
    // gives 0 days and shows the time alone.
    const long long days = timeLeftMs / kDayMs;
    const std::string time = Utils::time_string(static_cast<long>(timeLeftMs), false);
    return days < 1 ? time : Utils::formatNumber(days) + "d:" + time;
}

void TopPanel::createDoubleExp() {
    doubleExpNode = engine::Node::create();
    doubleExpNode->setPosition(158, -79);
    barNode->addChild(doubleExpNode, 20);
    picture(doubleExpNode, "panel_exp_double.png", Vec2(0.5f, 0.5f), Vec2(), 0);
    // The sample text is replaced by the real time before the node is first shown.
    doubleExpLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "2d:12:00:34");
    if (doubleExpLabel) {
        doubleExpLabel->setScale(0.8f);
        doubleExpLabel->setPosition(-43, -4);
        doubleExpNode->addChild(doubleExpLabel, 1);
    }
    doubleExpNode->setVisible(false);

    // The enter response must have arrived before the bar is built, since it is read without a
    // check.
    const auto& entry = *NetworkData::enterLumenvaleResponse;
    UserData::expBuff = entry.expBuff;
    UserData::expBuffTimeLeft = static_cast<int>(entry.expBuffTimeLeft);
    getEventDispatcher()->dispatchCustomEvent(expBuffChangeEvent);
    // A factor below 2 means no bonus is running, so the node stays hidden and no timer starts.
    if (UserData::expBuff < 2) return;
    startExpBuffCountdown(UserData::expBuffTimeLeft);
}

void TopPanel::startExpBuffCountdown(long long timeLeftMs) {
    expBuffTimeLeft = timeLeftMs;
    // The end is kept as a clock time and each tick works out what is left, so late or paused
    // ticks do not stretch the countdown. A second call replaces the deadline and does not add to
    // it.
    expBuffDeadline = Utils::getCurrentTime() + timeLeftMs;
    writeExpBuffText();
    contiueShowExp();
}

void TopPanel::writeExpBuffText() {
    if (doubleExpLabel) doubleExpLabel->setString(expBuffText(expBuffTimeLeft));
}

void TopPanel::showDoubleExp(long long timeLeftMs, int buff) {
    // Set before the countdown starts, because a tick that finds a factor of 1 or less ends the
    // display.
    UserData::expBuff = buff;
    startExpBuffCountdown(timeLeftMs);
    getEventDispatcher()->dispatchCustomEvent(expBuffChangeEvent);
}

void TopPanel::contiueShowExp() {
    doubleExpNode->setVisible(true);
    // A countdown already running keeps its timer and picks up the new deadline.
    if (!isScheduled(schedule_selector(TopPanel::updateExpBuffTime))) {
        schedule(schedule_selector(TopPanel::updateExpBuffTime), kBuffTick);
    }
}

void TopPanel::updateExpBuffTime(float) {
    expBuffTimeLeft = expBuffDeadline - Utils::getCurrentTime();
    // Ends on time running out or on the factor being reset elsewhere, and returns before a
    // negative time could be written.
    if (expBuffTimeLeft <= 0 || UserData::expBuff <= 1) {
        stopDoubleExp();
        return;
    }
    writeExpBuffText();
}

void TopPanel::stopDoubleExp() {
    doubleExpNode->setVisible(false);
    // A factor of 1 is plain experience. It is set before the event goes out, so listeners read
    // the new value.
    UserData::expBuff = 1;
    unschedule(schedule_selector(TopPanel::updateExpBuffTime));
    getEventDispatcher()->dispatchCustomEvent(expBuffChangeEvent);
}

// ---- buttons and dialogs ----

bool TopPanel::pressButton() {
    // The common gate for the shop, VIP and settings buttons: when disabled there is neither sound
    // nor dialog.
    if (!buttonsEnabled) return false;
    MusicPlayer::getInstance()->playEffect("click");
    return true;
}

void TopPanel::onClickShopButton(engine::Ref*) {
    if (pressButton() && shopDialog) shopDialog->show();
}

void TopPanel::onClickVipButton(engine::Ref*) {
    if (pressButton() && vipDialog) vipDialog->show();
}

void TopPanel::onClickSettingButton(engine::Ref*) {
    if (pressButton() && settingDialog) settingDialog->show();
}

// Goes through the click handler, so it plays the click sound and does nothing while the buttons
// are disabled.
void TopPanel::openShop() { onClickShopButton(nullptr); }

void TopPanel::setOptionButton(const std::function<void(engine::Ref*)>& callback, int type) {
    // Types 0 to 2 have pictures. With another value, such as -1, the callback still changes and
    // the button is still enabled.
    if (type >= 0 && type < static_cast<int>(std::size(kOptionLooks))) {
        const auto& look = kOptionLooks[type];
        optionButton->setNormalImage(Sprite::createWithSpriteFrameName(look.normal));
        optionButton->setSelectedImage(Sprite::createWithSpriteFrameName(look.pressed));
        optionButton->setDisabledImage(GraphicsUtil::setGray(Sprite::createWithSpriteFrameName(look.normal)));
    }
    optionCallback = callback;
    optionButton->setEnabled(true);
}

void TopPanel::showSpecialSale() {
    if (saleDialog) saleDialog->showNewSpecialSale();
}

void TopPanel::showNoviceSale() {
    if (saleDialog) saleDialog->showNoviceSale();
}

void TopPanel::showDailySale() {
    if (saleDialog) saleDialog->showDailySale();
}

void TopPanel::showRateDialog() {
    if (!rateDialog) {
        // A failed attempt leaves the pointer null, so the next call tries again.
        rateDialog = makeDialog(dialogMakers.rate, this, "rating");
        if (!rateDialog) return;
    }
    rateDialog->show();
}

void TopPanel::checkShowRateDialog() {
    // The random number is drawn last, when the level and today's rating allow the question; a
    // draw below 0.5 shows it.
    if (UserData::level > kMinLevelToRate && !LocalData::getInstance().isTodayRated() && RandomUtil::nextReal() < 0.5) {
        showRateDialog();
    }
}

void TopPanel::showNotNotEnoughMoney() {
    // While a video request is out, another call goes straight to a sale or the shop and does not
    // send a second request.
    if (!videoRequestPending && AndroidControl::isVideoAvailable() &&
        NetworkData::logonResponse->selfWatchVideoLeftCount > 0) {
        videoRequestPending = true;
        OnlineBonusHandler::sendAskWatchVideo([this](int, void* reply) { onAskWatchVideo(reply); }, this);
        return;
    }
    showSalesOrShop();
}

void TopPanel::onAskWatchVideo(void* data) {
    // Cleared before any return, so that a missing reply does not block later video offers.
    videoRequestPending = false;
    const auto* reply = static_cast<const thrift::AskOnlineBonusResponse*>(data);
    if (!reply) {
        showSalesOrShop();
        return;
    }
    // The server's count replaces the local one and decides whether the next call asks again.
    NetworkData::logonResponse->selfWatchVideoLeftCount = reply->todaySelfWatchVideoLeft;
    // Without a gift, or without a dialog to show it, the player gets a sale or the shop instead.
    if (reply->hasGift && watchVideoDialog) {
        watchVideoDialog->reset(reply->awardType, reply->awardValue);
        watchVideoDialog->show();
        return;
    }
    showSalesOrShop();
}

void TopPanel::showSalesOrShop() {
    // A true result means a sale was shown, so the shop opens only as the fallback.
    if (saleDialog && saleDialog->showSalesAllTypes()) return;
    if (shopDialog) shopDialog->show();
}

void TopPanel::vipRefreshCallback() {
    VipManager* vip = VipManager::getInstance();
    // Without a manager the level counts as 0, which shows background picture 0 and hides the
    // badge.
    const int level = vip ? vip->getVipLevel() : 0;
    vipPicture->setSpriteFrame(frameName("vip_bg_icon_%d.png", level));
    vipBadge->setVisible(level >= 1);
    if (level < 1) return;
    vipIcon->setSpriteFrame(frameName("vip_icon_%d.png", level));
    // The doubled percent sign prints one, so a value of 20 reads +20%X.
    vipNumber->setString(frameName("+%d%%X", vip->getCurExpEtr()));
    // 0.7 is the scale this label was given in createLabels.
    Utils::CheckWordWidth(vipNumber, kVipWidth, 0.7f);
}

void TopPanel::LogOnFacebookOrGooglePlus(bool facebook, std::function<void()> done) {
    AccountLinker::link(facebook, std::move(done));
}

// ---- placement ----

void TopPanel::setParentAndzOrder(engine::Node* parent, int zOrder) {
    // A node can have one parent at a time, so the bar leaves the old one first. A null parent
    // leaves it detached.
    resetParentAndzOrder();
    if (parent) parent->addChild(this, zOrder);
}

void TopPanel::resetParentAndzOrder() {
    if (!getParent()) return;
    // No cleanup, so the countdown timer and other actions survive the move and go on under the
    // next parent.
    removeFromParentAndCleanup(false);
    // A roll left half way would wait off stage until the next scene takes the bar, or for ever.
    if (!goldRolls.empty() || goldShown != UserData::gold || diamondShown != UserData::diamond) resetGoldAndDiamond();
}
