/*
 * Runs the tournament panel: the round clock, the rolling pool, the player count, the rows of
 * nearby players and a drawer with details. startRound() sets the end time, the length and the
 * start of the pool roll, on creation and after a jump event, then calls dataRefresh(), which
 * brings the latest NetworkData::refreshChampResponse to the labels and rows. A refresh event
 * repeats only that last step. A tick moves the clock and sends kTimeUpEvent once the end has
 * passed. The static curSelect picks the round's end time from champEndTimes.
 */
#include "screens/tournament/ChampionRanking.h"

#include <cmath>
#include <limits>

#include "core/actions/DynamicNumber.h"
#include "core/data/Constant.h"
#include "core/data/SlotConfig.h"
#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "screens/tournament/RankingDetail.h"
#include "screens/tournament/RankingUser.h"

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Last rank that is paid, or 0 if the round has no award ranks.
std::int32_t ChampionRanking::awardCount = 0;
// Index of the entered room, written by ChampionEntryDialog::clickEnterButton().
std::int32_t ChampionRanking::curSelect = 0;
std::vector<std::int64_t> ChampionRanking::champEndTimes;

namespace {

constexpr int kPartsZ = 10;
constexpr int kPoolRollTag = 81;
const engine::Color3B kPoolColour(246, 192, 37);

// Clamps before casting, because converting NaN or a double outside the int32 range is undefined
// in C++. 3e9 gives 2147483647 and NaN gives 0.
std::int32_t saturated32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

// 0 means that no end time is known; as a time it lies in the past, so the clock would show the
// round as over.
std::int64_t ChampionRanking::currentEndTime() {
    if (curSelect < 0 || static_cast<std::size_t>(curSelect) >= champEndTimes.size()) return 0;
    return champEndTimes[static_cast<std::size_t>(curSelect)];
}

ChampionRanking* ChampionRanking::create() { return engine::made(new ChampionRanking()); }

bool ChampionRanking::init() {
    if (!Node::init()) return false;
    setName("ChampionRanking");
    background = engine::Sprite::createWithSpriteFrameName("ranking_bg.png");
    if (!background) return false;
    background->setName("background");
    background->setAnchorPoint(engine::Vec2(0, 0.5f));
    background->setPosition(ScreenAdapter::detail::s_left + engine::Vec2(0, 13));
    addChild(background, 100);
    const engine::Size size = background->getContentSize();

    engine::Sprite* barSprite = engine::Sprite::createWithSpriteFrameName("champion_time_green.png");
    bar = barSprite ? engine::ProgressTimer::create(barSprite) : nullptr;
    if (!bar) return false;
    // Kept in step with the sprite, so that setBarImage() can tell when nothing changes.
    barName = "champion_time_green.png";
    bar->setName("bar");
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setAnchorPoint(engine::Vec2(0, 1));
    bar->setPosition(engine::Vec2(5, size.height - 20));
    bar->setPercentage(100);
    background->addChild(bar, kPartsZ);

    timeLabel = engine::Label::createWithBMFont(Constant::labelFontNormal, "00:00:00");
    poolLabel = engine::Label::createWithBMFont(Constant::labelFontNormal, "0");
    playersLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "0");
    if (!timeLabel || !poolLabel || !playersLabel) return false;
    timeLabel->setName("time");
    const engine::Size barSize = bar->getContentSize();
    timeLabel->setPosition(bar->getPosition() + engine::Vec2(barSize.width / 2, 3 - barSize.height / 2));
    background->addChild(timeLabel, kPartsZ);
    poolLabel->setName("pool");
    poolLabel->setColor(kPoolColour);
    poolLabel->setPosition(engine::Vec2(70, 404));
    background->addChild(poolLabel, kPartsZ);
    playersLabel->setName("players");
    playersLabel->setScale(0.7f);
    playersLabel->setColor(kPoolColour);
    playersLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    playersLabel->setPosition(engine::Vec2(90, 88));
    background->addChild(playersLabel, kPartsZ);

    for (int i = 0; i < kRows; ++i) {
        RankingUser* row = RankingUser::create();
        if (!row) return false;
        row->setName("row" + std::to_string(i));
        row->rowIndex = i;
        row->setPosition(engine::Vec2(0, 343.0f - 97.0f * static_cast<float>(i)));
        background->addChild(row, kPartsZ);
        rows[static_cast<std::size_t>(i)] = row;
    }

    auto* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    background->addChild(menu, kPartsZ);
    openButton = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("champion_back_normal_flip.png"),
                                                engine::Sprite::createWithSpriteFrameName("champion_back_push_flip.png"),
                                                [this](engine::Ref* s) { clickOpenBtn(s); });
    if (!openButton) return false;
    openButton->setName("open");
    openButton->setPosition(engine::Vec2(72, 50));
    menu->addChild(openButton);
    detail = RankingDetail::create();
    if (!detail) return false;
    detail->setPosition(engine::Vec2(150, 0));
    // The negative z order draws the drawer behind the background sprite.
    background->addChild(detail, -1);

    // Comes after the labels, rows and bar because it fills them straight away.
    dataInit();
    schedule([this](float dt) { refreshTimeLeft(dt); }, kTickSeconds, kTickKey);
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kRefreshEvent, [this](engine::EventCustom* e) { onChampRefreshCallback(e); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kJumpEvent, [this](engine::EventCustom* e) { onChampJumpCallback(e); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kCloseEvent, [this](engine::EventCustom* e) { closeRanking(e); }), this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(kShowHistoryEvent,
                                            [this](engine::EventCustom* e) { onShowHistoryCallback(e); }),
        this);
    return true;
}

void ChampionRanking::startRound(int durationMinutes, const std::vector<std::int32_t>& awardRank, double pool) {
    endTime = currentEndTime();
    if (curSelect < 0 || static_cast<std::size_t>(curSelect) >= champEndTimes.size()) {
        // No room poll filled the running room: the entry reply tells the end on the server's clock.
        logx::error("no end time of tournament room %d: it comes from the entry reply", curSelect);
        const auto& entry = NetworkData::enterChampResponse;
        if (entry) {
            // Only the difference of two server times is used, so the local clock need not agree
            // with the server's: an end of 1600000 and a server time of 1000000 leave 600000 ms
            // from now.
            endTime = Utils::getCurrentTime() + entry->champInfo.property.endTime - entry->champInfo.refresh.serverTime;
        }
    }
    if (durationMinutes <= 0) logx::error("a tournament round of %d minutes: its clock shows 0 %% left", durationMinutes);
    // 0 stands for an unknown length and keeps refreshTimeLeft() from dividing by it.
    roundSeconds = durationMinutes > 0 ? durationMinutes * 60 : 0;
    // The roll in refreshLabels() starts here, 1000 below the pool: 50000 starts at 49000.
    poolShown = pool - 1000;
    if (awardRank.empty()) {
        logx::error("a tournament round without award ranks pays no rank");
        awardCount = 0;
    } else {
        // The last entry ends the lowest paid band: {1, 3, 10} pays down to rank 10.
        awardCount = awardRank.back();
    }
    dataRefresh();
}

void ChampionRanking::dataInit() {
    const auto& entry = NetworkData::enterChampResponse;
    const auto& standings = NetworkData::refreshChampResponse;
    const dao::ChampRoomProperty property = entry ? entry->champInfo.property : dao::ChampRoomProperty();
    startRound(property.durationMinutes, property.awardRank, standings ? standings->prizePool : 0);
}

void ChampionRanking::onChampJumpCallback(engine::EventCustom* event) {
    const auto* info = static_cast<const dao::InfoChampResponse*>(event ? event->getUserData() : nullptr);
    if (!info) return;
    // The payload's pool only sets where the roll starts; its target and the rows still come from
    // NetworkData::refreshChampResponse.
    startRound(info->property.durationMinutes, info->property.awardRank, info->refresh.prizePool);
}

void ChampionRanking::onChampRefreshCallback(engine::EventCustom*) { dataRefresh(); }

// The last minute is tested first and wins over the percentage. In a 600 second round 150 seconds
// left is 25 % and green, 149 is yellow and 59 is red; in a 120 second round 59 is red too, though
// 49 % is left.
const char* ChampionRanking::barImage(long long secondsLeft, float percentLeft) {
    if (secondsLeft < 60) return "champion_time_red.png";
    if (percentLeft < 25) return "champion_time_yellow.png";
    return "champion_time_green.png";
}

void ChampionRanking::setBarImage(const char* name) {
    if (barName == name) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    if (!sprite) return;
    // Set only once the sprite exists, so a failed load is tried again on the next tick.
    barName = name;
    bar->setSprite(sprite);
}

void ChampionRanking::refreshTimeLeft(float) {
    const long long now = Utils::getCurrentTime();
    long long left = endTime - now;
    if (left < 0) {
        const long long seconds = now / 1000;
        // The tick repeats while the round is over, so the event is spaced out; a lastTimeUp of 0
        // lets the first one pass at once. startRound() leaves lastTimeUp as it is, so the spacing
        // also spans rounds.
        if (lastTimeUp == 0 || seconds - lastTimeUp > kTimeUpSpacingSeconds) {
            lastTimeUp = seconds;
            getEventDispatcher()->dispatchCustomEvent(kTimeUpEvent);
        }
        left = 0;
    }
    timeLabel->setString(Utils::time_string(static_cast<long>(left), false));
    const long long secondsLeft = left / 1000;
    const float percentLeft =
        roundSeconds > 0 ? static_cast<float>(secondsLeft) * 100.0f / static_cast<float>(roundSeconds) : 0.0f;
    setBarImage(barImage(secondsLeft, percentLeft));
    // The bar fills as time runs out: 150 of 600 seconds left is 25 %, drawn as 75. An unknown
    // length gives 0 % left and a full bar.
    bar->setPercentage(100.0f - percentLeft);
}

void ChampionRanking::dataRefresh() {
    const auto standings = NetworkData::refreshChampResponse;
    prizePool = standings ? standings->prizePool : 0;
    players = standings ? standings->totalUsers : 0;
    refreshLabels();
    // Rows are emptied first, so those that get no player below do not keep the old one.
    for (RankingUser* row : rows) {
        row->hasData = false;
        row->refresh();
    }
    if (!standings) return;
    const auto& users = standings->nearbyUsers;
    for (std::size_t j = 0; j < users.size(); ++j) {
        const dao::ChampJoinUser& user = users[j];
        const bool self = static_cast<std::int32_t>(j) == standings->selfIndex;
        std::size_t row = j;
        // The unranked player shows in the last row, whatever comes later.
        if (user.rank < 0) {
            // Other players without a rank are left out.
            if (!self) continue;
            row = kRows - 1;
        } else if (row >= static_cast<std::size_t>(kRows)) {
            continue;
        } else if (row == kRows - 1 && rows[row]->hasData) {
            // Keeps the unranked player who took the last row earlier in the loop; coming later,
            // that player overwrites the ranked one instead.
            continue;
        }
        RankingUser* r = rows[row];
        r->prize = saturated32(static_cast<double>(user.prize));
        r->score = user.score;
        r->rank = user.rank;
        r->facebook = user.bindFacebook;
        r->name = user.userName;
        r->facebookId = user.facebookCode;
        r->self = self;
        r->hasData = true;
        r->refresh();
    }
}

void ChampionRanking::refreshLabels() {
    refreshTimeLeft(0);
    poolLabel->stopActionByTag(kPoolRollTag);
    auto show = [this](double value) {
        poolShown = value;
        poolLabel->setString(Utils::formatNumber(std::llround(value)));
        Utils::CheckWordWidth(poolLabel, 130, 1.0f);
    };
    // Lasts longer than GAME_SCENE_REFRESH_TIME, so a refresh after that interval cuts in mid-roll
    // and goes on from poolShown without a jump. A pool that has fallen makes the figure roll
    // down.
    auto* roll = DynamicNumber<double>::create(SlotConfig::GAME_SCENE_REFRESH_TIME * 1.5f, poolShown, prizePool, show);
    roll->setTag(kPoolRollTag);
    poolLabel->runAction(roll);
    playersLabel->setString(Utils::formatNumber(players));
}

void ChampionRanking::setOpenLook() {
    const char* normal = open ? "champion_back_normal.png" : "champion_back_normal_flip.png";
    const char* push = open ? "champion_back_push.png" : "champion_back_push_flip.png";
    openButton->setNormalImage(engine::Sprite::createWithSpriteFrameName(normal));
    openButton->setSelectedImage(engine::Sprite::createWithSpriteFrameName(push));
}

// Toggles the drawer. open changes before setOpenLook(), which picks the images from it. The
// sender is not used, so the event handlers can pass nullptr.
void ChampionRanking::clickOpenBtn(engine::Ref*) {
    if (open) {
        detail->hide();
    } else {
        detail->show();
    }
    open = !open;
    setOpenLook();
}

void ChampionRanking::closeRanking(engine::EventCustom*) {
    // The click toggles, so calling it on a closed drawer would open it.
    if (open) clickOpenBtn(nullptr);
}

void ChampionRanking::onShowHistoryCallback(engine::EventCustom*) {
    // Opens the drawer only if needed, as a click on an open one would close it.
    if (!open) clickOpenBtn(nullptr);
    detail->showHistory();
}
