/*
 * Shows the tournament rooms and lets the player enter one. Room data comes from
 * JackpotDataManager: show() uses it at once while both rounds still run, otherwise it turns a
 * spinner and asks for new data, and reqInfoCallback() fills the labels on the reply. A tick
 * counts the rounds down and asks again once one is over, while runThePool() books its own next
 * run to keep the pool figures rolling. The flag fresh gates entry, and pools holds the figures on
 * screen so that a new roll starts where the last one stopped.
 */
#include "screens/tournament/ChampionEntryDialog.h"

#include <cmath>

#include "core/actions/DynamicNumber.h"
#include "core/audio/MusicPlayer.h"
#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/navigation/GameManager.h"
#include "core/screen/GraphicsUtil.h"
#include "core/text/FontManager.h"
#include "core/text/StringsManager.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/RefPtr.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/JackpotDataManager.h"
#include "screens/tournament/TextTableFormat.h"

namespace {

constexpr int kSpinnerActionTag = 71;
constexpr int kPoolRollTag = 72;
constexpr int kPoolChainTag = 73;
// The RotateBy in show() lasts one second, so this angle is also the speed: a full turn takes 360
// / 240 = 1.5 seconds.
constexpr float kSpinnerDegreesPerSecond = -240;
const engine::Color3B kPrizeColour(255, 222, 112);

engine::Sprite* frame(const std::string& name) { return engine::Sprite::createWithSpriteFrameName(name); }

// Factor of the room in the layout table: 2 for room 0, 1 for room 1.
float factor(int room) { return room == 0 ? 2.0f : 1.0f; }

std::string tableText(const char* key, const std::vector<textformat::Arg>& args) {
    return textformat::format(StringsManager::getInstance()->getString(key, ""), args);
}

}  // namespace

// A bound below 1 leaves that side open, and both ends count as inside. With limit 10 and upper
// 50, levels 10 and 50 may enter and 51 may not; with both at 0 the text is empty and the level
// does not matter.
ChampionEntryDialog::LevelWindow ChampionEntryDialog::levelWindow(int limit, int upper, int level) {
    const std::string lv = "LV";
    if (limit >= 1 && upper >= limit) {
        return {tableText("sign_min_max", {lv, limit, upper}), limit <= level && level <= upper};
    }
    // Also reached when upper is set but lies below limit: the upper bound is then ignored, so
    // limit 20 with upper 10 admits level 30.
    if (limit >= 1) return {tableText("sign_min", {lv, limit}), level >= limit};
    if (upper >= 1) return {tableText("sign_max", {lv, upper}), level <= upper};
    return {"", true};
}

bool ChampionEntryDialog::init() {
    if (!ScaleDialog::init()) return false;
    setName("ChampionEntryDialog");
    if (auto* bg = frame("champion_entry_bg.png")) {
        contentNode->addChild(bg);
        contentNode->setContentSize(bg->getContentSize());
        setContentSize(bg->getContentSize());
    }
    spinner = engine::Sprite::create("ui_timeout.png");
    if (!spinner) return false;
    spinner->setName("spinner");
    spinner->setVisible(false);
    contentNode->addChild(spinner, 10);

    auto* menu = engine::Menu::create();
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    contentNode->addChild(menu, 5);
    auto* close = engine::MenuItemSprite::create(frame("general_dialog_close_up.png"),
                                                 frame("general_dialog_close_down.png"),
                                                 [this](engine::Ref* s) { clickCloseButton(s); });
    if (!close) return false;
    close->setName("close");
    close->setPosition(engine::Vec2(367, 206));
    menu->addChild(close);

    const std::string font = StringsManager::getInstance()->systemFont();
    for (int r = 0; r < kRoomCount; ++r) {
        Room& room = rooms[static_cast<std::size_t>(r)];
        // The layout is linear in k, so one formula serves both rooms: 678 - 370 * k puts the
        // prizes at x = -62 for room 0 and at x = 308 for room 1.
        const float k = factor(r);
        engine::Sprite* grey = frame("champion_entry_join_up.png");
        GraphicsUtil::setGray(grey);
        room.enter = engine::MenuItemSprite::create(frame("champion_entry_join_up.png"),
                                                    frame("champion_entry_join_down.png"), grey,
                                                    [this](engine::Ref* s) { clickEnterButton(s); });
        if (!room.enter) return false;
        room.enter->setTag(kFirstRoomTag + r);
        room.enter->setName("enter" + std::to_string(r));
        room.enter->setPosition(engine::Vec2(r == 0 ? -164 : 172, -153));
        // Stays disabled until refreshLabels() has room data to test the player's level against.
        room.enter->setEnabled(false);
        menu->addChild(room.enter);

        const float prizeY[] = {55, -11, -79};
        for (std::size_t i = 0; i < room.prizes.size(); ++i) {
            auto* label = engine::Label::createWithBMFont(Constant::labelFontSmall, "---");
            if (!label) return false;
            label->setName("prize" + std::to_string(r) + std::to_string(i));
            label->setColor(kPrizeColour);
            label->setScale(0.76f);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(engine::Vec2(678 - 370 * k, prizeY[i]));
            contentNode->addChild(label);
            room.prizes[i] = label;
        }
        room.time = FontManager::createChampionNum();
        room.time->setName("time" + std::to_string(r));
        room.time->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        room.time->setPosition(engine::Vec2(520 - 348 * k, 90));
        contentNode->addChild(room.time);

        room.level = engine::Label::createWithSystemFont("", font, 15);
        if (!room.level) return false;
        room.level->setName("level" + std::to_string(r));
        room.level->setColor(engine::Color3B(156, 95, 9));
        room.level->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        room.level->setPosition(engine::Vec2(508 - 336 * k, -174));
        contentNode->addChild(room.level);

        room.pool = engine::Label::createWithBMFont(Constant::labelFontSmall, "0");
        if (!room.pool) return false;
        room.pool->setName("pool" + std::to_string(r));
        room.pool->setColor(kPrizeColour);
        room.pool->setScale(0.8f);
        room.pool->setRotation(-8);
        room.pool->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        room.pool->setPosition(engine::Vec2(406 - 333 * k, 3 * k));
        contentNode->addChild(room.pool);
    }
    return true;
}

void ChampionEntryDialog::show() {
    ScaleDialog::show();
    JackpotDataManager* poller = JackpotDataManager::getInstance();
    const long long now = Utils::getCurrentTime();
    // One missing or finished room is enough to make the whole dialog wait. An end time equal to
    // now counts as finished here.
    bool stale = false;
    for (int r = 0; r < kRoomCount; ++r) {
        const ChampSelectData* room = poller->getChampSelectData(r);
        if (!room || room->endTime <= now) stale = true;
    }
    if (stale) {
        fresh = false;
        // show() can run again while the spinner still turns; stopping the old action first keeps
        // two rotations from adding up.
        spinner->stopActionByTag(kSpinnerActionTag);
        spinner->setVisible(true);
        auto* turning = engine::RepeatForever::create(engine::RotateBy::create(1.0f, kSpinnerDegreesPerSecond));
        turning->setTag(kSpinnerActionTag);
        spinner->runAction(turning);
        askAgain();
    } else {
        fresh = true;
        spinner->setVisible(false);
        refreshLabels();
    }
    schedule([this](float dt) { refreshTimeLeft(dt); }, kTickSeconds, kTickKey);
}

void ChampionEntryDialog::askAgain() {
    // The poller keeps the callback until its reply: it keeps the dialog that long too.
    JackpotDataManager::getInstance()->reSendChampInfo(
        [self = engine::RefPtr<ChampionEntryDialog>(this)] { self->reqInfoCallback(); });
}

// Stops the tick, the chain and the rolls that change the labels, and closes entry by clearing
// fresh. The figures in pools are kept, so the next show() continues from them.
void ChampionEntryDialog::reset() {
    fresh = false;
    spinner->stopActionByTag(kSpinnerActionTag);
    spinner->setVisible(false);
    unschedule(kTickKey);
    stopActionByTag(kPoolChainTag);
    for (const Room& room : rooms) room.pool->stopActionByTag(kPoolRollTag);
}

// Answers the tick's requests as well as the one from show(), so the spinner may already be
// hidden.
void ChampionEntryDialog::reqInfoCallback() {
    spinner->stopActionByTag(kSpinnerActionTag);
    spinner->setVisible(false);
    fresh = true;
    refreshLabels();
}

void ChampionEntryDialog::showTimeLeft(int r, long long left) {
    rooms[static_cast<std::size_t>(r)].time->setString(Utils::time_string(static_cast<long>(left < 0 ? 0 : left), true));
}

void ChampionEntryDialog::refreshTimeLeft(float) {
    const long long now = Utils::getCurrentTime();
    bool over = false;
    for (int r = 0; r < kRoomCount; ++r) {
        const ChampSelectData* room = JackpotDataManager::getInstance()->getChampSelectData(r);
        // A missing room counts as over, with -1 standing for no data. A round with exactly 0 left
        // is not over yet, so its request waits for a later tick.
        long long left = room ? room->endTime - now : -1;
        if (left < 0) {
            over = true;
            left = 0;
        }
        showTimeLeft(r, left);
    }
    // The connection drops the request while the previous one is still on its way.
    if (over) askAgain();
}

void ChampionEntryDialog::refreshLabels() {
    const long long now = Utils::getCurrentTime();
    for (int r = 0; r < kRoomCount; ++r) {
        const ChampSelectData* data = JackpotDataManager::getInstance()->getChampSelectData(r);
        // A room without data keeps its old texts and button state.
        if (!data) continue;
        Room& room = rooms[static_cast<std::size_t>(r)];
        showTimeLeft(r, data->endTime - now);
        for (std::size_t i = 0; i < room.prizes.size(); ++i) {
            room.prizes[i]->setString(Utils::formatNumDigit(data->prizes[i]));
        }
        const LevelWindow window = levelWindow(data->levelLimit, data->levelUpper, UserData::level);
        // Only the level decides here; whether the data is current is tested in clickEnterButton()
        // through fresh.
        room.enter->setEnabled(window.allowed);
        room.level->setString(window.text);
    }
    runThePool();
}

// Records the value before drawing it, because runThePool() reads pools to find where an
// interrupted roll stood. The unrounded double is kept, and the label shows it rounded to a whole
// number.
void ChampionEntryDialog::showPool(int r, double value) {
    pools[static_cast<std::size_t>(r)] = value;
    engine::Label* label = rooms[static_cast<std::size_t>(r)].pool;
    label->setString(Utils::formatNumber(std::llround(value)));
    Utils::CheckWordWidth(label, kPoolFitWidth, 0.8f);
}

// Rolls the pool figures towards the known prize pools, then books its own next run. A roll lasts
// 30 seconds but the chain fires after 15, so a roll is normally replaced halfway and goes on from
// the figure shown, without a jump.
void ChampionEntryDialog::runThePool() {
    for (int r = 0; r < kRoomCount; ++r) {
        const ChampSelectData* data = JackpotDataManager::getInstance()->getChampSelectData(r);
        if (!data) continue;
        engine::Label* label = rooms[static_cast<std::size_t>(r)].pool;
        label->stopActionByTag(kPoolRollTag);
        const double shown = pools[static_cast<std::size_t>(r)];
        // 0 marks a pool not shown yet, and a pool below the figure shown cannot be reached by
        // counting up. Both cases restart 1000 short of the target: a pool of 50000 shows 49000
        // and climbs to 50000.
        if (data->prizePool < shown || shown == 0) {
            showPool(r, data->prizePool - 1000);
        }
        const double from = pools[static_cast<std::size_t>(r)];
        if (data->prizePool > from) {
            auto* roll = DynamicNumber<double>::create(kPoolRollSeconds, from, data->prizePool,
                                                       [this, r](double v) { showPool(r, v); });
            roll->setTag(kPoolRollTag);
            label->runAction(roll);
        }
    }
    // refreshLabels() can call in while a chain is still waiting; without this stop two chains
    // would run side by side.
    stopActionByTag(kPoolChainTag);
    auto* chain = engine::Sequence::create(engine::DelayTime::create(kPoolChainSeconds),
                                           engine::CallFunc::create([this] { runThePool(); }), nullptr);
    chain->setTag(kPoolChainTag);
    runAction(chain);
}

void ChampionEntryDialog::clickEnterButton(engine::Ref* sender) {
    // Until data arrives a tap does nothing, not even play the sound.
    if (!fresh) return;
    MusicPlayer::getInstance()->playEffect("click");
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    const int tag = button ? button->getTag() : -1;
    const int room = tag - kFirstRoomTag;
    if (room < 0 || room >= kRoomCount) return;
    // The scene change takes the tag, 1000 or 1001, while curSelect takes the index 0 or 1 that
    // ChampionRanking uses to look up the round's end time.
    GameManager::gotoGameScene(tag);
    JackpotDataManager::getInstance()->stopRefreshChamp();
    ChampionRanking::curSelect = room;
}

void ChampionEntryDialog::clickCloseButton(engine::Ref*) {
    MusicPlayer::getInstance()->playEffect("click");
    reset();
    dismiss();
}
