/*
 * Runs a bonus round in which one tap spins two wheels to results the script has already fixed.
 * Loading comes first; its callback builds the background, wheels and button, then passes the
 * script check and the build result to the base view. A tap reads coins and multiplier from list
 * 0, finds their segments and starts both wheels. Whichever wheel completes first shows the
 * product and schedules gameover(), which finishes the round with the server's total. The flags
 * ended_ and over_ let each of these last two steps happen once.
 */
#include "bonus/winebar/WineBarBonusView.h"

#include <new>

#include "bonus/kit/WheelStop.h"
#include "bonus/over/WineBarBonusOver.h"
#include "bonus/winebar/WineBarBonusPlateNode.h"
#include "core/actions/DelayCallFunc.h"
#include "core/screen/ScreenAdapter.h"
#include "core/text/FontManager.h"
#include "core/text/TextSprite.h"
#include "core/screen/GraphicsUtil.h"
#include "core/utils/Utils.h"
#include "core/widgets/ITurnplate.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace {

// List 0 holds the result, coins first and multiplier second; lists 1 and 2 hold the segment
// values of wheels 0 and 1.
constexpr std::size_t kResult = 0;
constexpr std::size_t kResultValues = 2;
constexpr std::size_t kCoinWheel = 1;
constexpr std::size_t kTimesWheel = 2;

}  // namespace

WineBarBonusView* WineBarBonusView::create() {
    auto* view = new (std::nothrow) WineBarBonusView();
    return view ? engine::made(view) : nullptr;
}

bool WineBarBonusView::init() {
    if (!Node::init()) return false;
    setName("WineBarBonusView");
    loadRes();
    return openCurtain();
}

void WineBarBonusView::loadRes() {
    data.bonusId = kBonusId;
    const std::string root = kRoot;
    data.addFiles(root,
                  {"bonus/bonus7bg.png", "bonus/partcle.png", "bonus/plate_0.png", "bonus/plate_1.png",
                   "bonus/plate_point.png", "bonus/plate_spin_down.png", "bonus/plate_spin_up.png", "bonus/spin.png",
                   "bonus/win.png", "bonus/bar.png", "bonus/bonus7_num.png"},
                  {"bonus/bonus7_num.plist"});
    data.addEffect("bonus_win", root + "music/bonus_win.mp3");
    data.addEffect("plate_run", root + "music/plate_run.mp3");
    data.addEffect("plate_stop", root + "music/plate_stop.mp3");
    // Sprites and wheels are created here and not in init(), because they need the files listed
    // above to be loaded.
    data.onLoaded = [this] {
        enterBonus();
        createBg();
        cratePlate();
        // onClickSpinButton uses both plates without a null test, so a wheel that failed to build
        // has to turn this false. The skeleton animation and the dialog don't count towards it.
        bool built = bg_ && spinButton_ && scoreLabel_;
        for (WineBarBonusPlateNode* plate : plates_) built = built && plate;
        // The script is checked after the wheels are built from it, so building has to cope with
        // short lists; their labels just stay empty.
        refuseUnplayable(checkScript(BonusScript::currentLists()), built);
    };
    data.onOpened = nullptr;
}

// The order of the tests matters: each one makes the indexing in the next valid. The text returned
// is the reason for refusal, and an empty optional means playable.
std::optional<std::string> WineBarBonusView::checkScript(const BonusScript::Lists& lists) {
    if (lists.size() < 3) return "it holds " + std::to_string(lists.size()) + " lists, not at least 3";
    if (lists[kResult].size() < kResultValues) {
        return "list 0 holds " + std::to_string(lists[kResult].size()) + " values, not at least 2";
    }
    for (std::size_t wheel = kCoinWheel; wheel <= kTimesWheel; ++wheel) {
        if (lists[wheel].size() < kSegments) {
            return "list " + std::to_string(wheel) + " holds " + std::to_string(lists[wheel].size()) +
                   " values, not at least 20";
        }
    }
    // The button would stay live and no wheel ever turn.
    if (wheelstop::indexOf(lists[kCoinWheel], lists[kResult][0]) < 0) {
        return "the coins " + std::to_string(lists[kResult][0]) + " are not on wheel 0";
    }
    return std::nullopt;
}

void WineBarBonusView::createBg() {
    bg_ = engine::Sprite::create(resourceDir_ + "bonus/bonus7bg.png");
    if (bg_) {
        bg_->setPosition(ScreenAdapter::detail::s_center);
        addChild(bg_, 0, "background");
        scoreLabel_ = FontManager::createBonus7Num();
        if (scoreLabel_) {
            scoreLabel_->setName("scoreLabel");
            scoreLabel_->setString("");
            scoreLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            const engine::Size size = bg_->getContentSize();
            // The label is a child of the background, so this is in the background's own
            // coordinates: 300 to the right of its centre.
            scoreLabel_->setPosition(engine::Vec2(size.width / 2 + 300, size.height / 2));
            bg_->addChild(scoreLabel_, 10);
        }
    }
    const std::string bar = resourceDir_ + "bonus/bar";
    if (auto* animation = engine::SkeletonAnimation::createWithJsonFile(bar + ".json", bar + ".atlas", 1.0f)) {
        animation->setPosition(ScreenAdapter::detail::s_center);
        animation->setAnimation(0, "animation", true);
        addChild(animation, 0, "bar");
    }
    dialog_ = makeOver<WineBarBonusOver>(900);
}

void WineBarBonusView::cratePlate() {
    for (int i = 0; i < kWheels; ++i) {
        WineBarBonusPlateNode* plate = WineBarBonusPlateNode::create();
        // A wheel that fails leaves its slot in plates_ null, which loadRes reads as a failed
        // build.
        if (!plate || !plate->init_(i)) continue;
        plate->setPosition(engine::Vec2(320, 315));
        plate->setName("plate" + std::to_string(i));
        ITurnplate* wheel = plate->plate();
        // The start's own strike is no passage.
        wheel->setStrikedHandler([](ITurnplate*, float index) {
            if (index > 0.5f) MusicPlayer::getInstance()->playEffect("plate_run");
        });
        // Both wheels report to the same handler, which sorts out the first arrival by ended_.
        wheel->setCompletedHandler([this](ITurnplate* w, float index) { onTableCompleted(w, index); });
        addChild(plate, 10);
        plates_[static_cast<std::size_t>(i)] = plate;
    }
    auto* normal = engine::Sprite::create(resourceDir_ + "bonus/plate_spin_up.png");
    auto* pressed = engine::Sprite::create(resourceDir_ + "bonus/plate_spin_down.png");
    // The grey state gets a sprite of its own, since one node can't be the child for two button
    // states.
    auto* disabled = GraphicsUtil::setGray(engine::Sprite::create(resourceDir_ + "bonus/plate_spin_up.png"));
    // Leaving early keeps spinButton_ null, and loadRes then counts the build as failed.
    if (!normal) return;
    spinButton_ = engine::MenuItemSprite::create(normal, pressed, disabled,
                                                 [this](engine::Ref* sender) { onClickSpinButton(sender); });
    if (!spinButton_) return;
    spinButton_->setName("spin");
    spinButton_->setPosition(ScreenAdapter::detail::s_offset + engine::Vec2(785, 200));
    auto* menu = engine::Menu::create();
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    menu->addChild(spinButton_);
    addChild(menu, 100);
}

void WineBarBonusView::onClickSpinButton(engine::Ref*) {
    if (!spinButton_ || !spinButton_->isEnabled()) return;
    const BonusScript script = BonusScript::current();
    const auto c = script.at(kResult, 0);
    const auto m = script.at(kResult, 1);
    if (!c || !m) return;  // refused at build
    const BonusScript::Lists& lists = BonusScript::currentLists();
    const int i = wheelstop::indexOf(lists[kCoinWheel], *c);
    const int j = wheelstop::indexOf(lists[kTimesWheel], *m);
    // The script writes a multiplier as a negative number: a result of 500 and -3 gives coins_ 500
    // and multiplier_ 3. Coins that aren't positive, or a multiplier that isn't negative, leave
    // the field at its initial 0.
    if (*c > 0) coins_ = *c;
    if (*m < 0) multiplier_ = -*m;
    if (i < 0) return;  // refused at build
    // Disabled before the wheels start and not enabled again here, so the test at the top turns
    // away a second tap.
    spinButton_->setEnabled(false);
    // The returned stop positions are kept for stopAt().
    stops_[0] = wheelstop::spinTo(*plates_[0]->plate(), i);
    stops_[1] = wheelstop::spinTo(*plates_[1]->plate(), j);
}

void WineBarBonusView::onTableCompleted(ITurnplate*, float) {
    // The first wheel to stop ends the round; the other one only turns on.
    if (ended_) return;
    ended_ = true;
    MusicPlayer::getInstance()->playEffect("plate_stop");
    if (scoreLabel_) {
        // The product shown comes from the script's two values; the amount credited in gameover()
        // is read separately from the server's response.
        scoreLabel_->setString(bonustext::product(coins_, multiplier_));
        Utils::CheckWordWidth(scoreLabel_, kScoreWidth, 1.0f);
    }
    // The delay leaves the product on screen for 0.8 seconds. The action runs on this view, whose
    // pointer the callback holds.
    runAction(DelayCallFunc::create(kEndDelay, [this] { gameover(); }));
}

void WineBarBonusView::gameover() {
    // finishRound must be reached once per view, however often this is called.
    if (over_) return;
    over_ = true;
    // Without a server response the round still finishes, with a win of 0.
    const int toWin = NetworkData::bonusResponse ? NetworkData::bonusResponse->bonusToWin : 0;
    finishRound(static_cast<double>(toWin), toWin);
}
