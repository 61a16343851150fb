/*
 * Shows the player's past results as a scrolling table. The history items of a reply are turned
 * into plain rows in data, and the table asks this object, as its data source, for the count, the
 * size and the cells. The first rows come from the entry reply; a round change later replaces them
 * with those in the event's reply. After each change of data the table must be reloaded, since it
 * learns of new rows only that way.
 */
#include "screens/tournament/ChampionWinHistory.h"

#include <cmath>
#include <limits>

#include "core/data/Constant.h"
#include "core/text/StringsManager.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Sprite.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/RankingDetail.h"

namespace dao = com::brightharbor::lumenvale::dao::thrift;

// Same size as the content size set in ChampionWinHistoryItem::init; change them together. The
// table is 340 high, so eight and a half rows of 40 are in view.
const engine::Size ChampionWinHistory::cellSize(284, 40);

namespace {

// Values outside the 32-bit range stop at its nearest end: 5,000,000,000 is shown as
// 2,147,483,647.
std::int32_t saturated32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// Keeps the order of the reply, which therefore is the order on screen from the top down.
std::vector<WinHistroyData> rowsOf(const std::vector<dao::ChampHistoryItem>& histories) {
    std::vector<WinHistroyData> rows;
    for (const auto& h : histories) rows.push_back({h.rank, saturated32(h.prize), Utils::timemillisToDate(h.closeTime)});
    return rows;
}

}  // namespace

ChampionWinHistory* ChampionWinHistory::create() { return engine::made(new ChampionWinHistory()); }

bool ChampionWinHistory::init() {
    if (!Node::init()) return false;
    if (!RankingDetail::buildContent(this)) return false;
    if (auto* title = engine::Sprite::createWithSpriteFrameName("champion_history_title.png")) {
        title->setPosition(engine::Vec2(20, 420));
        addChild(title);
    }
    // Created before initData, which reloads it.
    table = engine::TableView::create(this, engine::Size(284, 340));
    table->setName("table");
    table->setDirection(engine::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(engine::Vec2(20, 67));
    addChild(table);
    if (auto* info = engine::Label::createWithBMFont(Constant::labelFontSmall,
                                                     StringsManager::getInstance()->getString("champ_history_info", ""))) {
        info->setName("info");
        info->setColor(engine::Color3B(164, 89, 44));
        info->setScale(0.7f);
        info->setPosition(engine::Vec2(155, 50));
        addChild(info);
    }
    // The entry reply is read before the jump listener is added, so the tab has its first rows
    // without waiting for an event.
    initData();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(ChampionRanking::kJumpEvent,
                                            [this](engine::EventCustom* e) { onChampJumpCallback(e); }),
        this);
    return true;
}

// Appends to data and does not clear it, so it is meant for the single call from init. Without an
// entry reply the table stays empty.
void ChampionWinHistory::initData() {
    if (const auto& entry = NetworkData::enterChampResponse) {
        for (const auto& row : rowsOf(entry->champInfo.histories)) data.push_back(row);
    }
    table->reloadData();
}

void ChampionWinHistory::onChampJumpCallback(engine::EventCustom* event) {
    // The user data is cast without a check of its type, so whoever raises the jump event has to
    // pass an InfoChampResponse or null. Null leaves the old rows in place.
    const auto* info = static_cast<const dao::InfoChampResponse*>(event ? event->getUserData() : nullptr);
    if (!info) return;
    data = rowsOf(info->histories);
    table->reloadData();
}

engine::Size ChampionWinHistory::cellSizeForTable(engine::TableView*) { return cellSize; }

long ChampionWinHistory::numberOfCellsInTableView(engine::TableView*) { return static_cast<long>(data.size()); }

engine::TableViewCell* ChampionWinHistory::tableCellAtIndex(engine::TableView* view, long idx) {
    // A cell that scrolled out of view is reused; when there is none, the cast gives null and a
    // new one is made.
    auto* cell = dynamic_cast<ChampionWinHistoryItem*>(view->dequeueCell());
    if (!cell) cell = ChampionWinHistoryItem::create();
    // The row copies the values into its labels and keeps no pointer, so data may be replaced
    // afterwards.
    if (idx >= 0 && static_cast<std::size_t>(idx) < data.size()) cell->reset(&data[static_cast<std::size_t>(idx)]);
    return cell;
}
