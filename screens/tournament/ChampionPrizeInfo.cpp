/*
 * Lists what the tournament pays, as a table of rank bands. The award ranks and shares come from
 * the entry reply or a jump event, the pool from the entry reply and later from the standings, and
 * bands() turns the three into rows when the table asks for a cell. The event handlers therefore
 * only replace these members and reload the table.
 */
#include "screens/tournament/ChampionPrizeInfo.h"

#include <algorithm>

#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/Sprite.h"
#include "screens/tournament/ChampionPrizeInfoItem.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/RankingDetail.h"

namespace dao = com::brightharbor::lumenvale::dao::thrift;

const engine::Size ChampionPrizeInfo::cellSize(284, 40);

// Splits the ranks into consecutive bands, each ending at its entry in ranks and starting one
// after the previous end; the first holds ranks[0] alone. Ends {1, 3, 10} give 1 to 1, 2 to 3 and
// 4 to 10. If the lists differ in length, the surplus entries are dropped.
std::vector<ChampionPrizeInfo::Band> ChampionPrizeInfo::bands(double pool, const std::vector<std::int32_t>& ranks,
                                                              const std::vector<double>& percent) {
    std::vector<Band> out;
    const std::size_t count = std::min(ranks.size(), percent.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Rounds a fraction up, although the cast cuts down: 1000 * 0.0015 = 1.5 becomes
        // 2.49999999 and then 2, while an exact 2 stays 2. percent holds plain fractions, so 0.25
        // is a quarter of the pool.
        const auto amount = static_cast<long long>(0.99999999 + pool * percent[i]);
        const int from = i == 0 ? ranks[0] : ranks[i - 1] + 1;
        out.push_back({amount, from, ranks[i]});
    }
    return out;
}

ChampionPrizeInfo* ChampionPrizeInfo::create() { return engine::made(new ChampionPrizeInfo()); }

bool ChampionPrizeInfo::init() {
    if (!Node::init()) return false;
    if (!RankingDetail::buildContent(this)) return false;
    if (auto* title = engine::Sprite::createWithSpriteFrameName("champion_allprize_title.png")) {
        title->setPosition(engine::Vec2(20, 420));
        addChild(title);
    }
    table = engine::TableView::create(this, engine::Size(284, 360));
    table->setName("table");
    table->setDirection(engine::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(engine::Vec2(20, 47));
    addChild(table);
    initData();
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(ChampionRanking::kRefreshEvent,
                                            [this](engine::EventCustom* e) { refreshData(e); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(ChampionRanking::kJumpEvent,
                                            [this](engine::EventCustom* e) { onChampJump(e); }),
        this);
    return true;
}

void ChampionPrizeInfo::initData() {
    const auto& entry = NetworkData::enterChampResponse;
    if (!entry) return;
    prizePool = entry->champInfo.property.prizePool;
    awardRank = entry->champInfo.property.awardRank;
    awardPercent = entry->champInfo.property.awardPercent;
    table->reloadData();
}

void ChampionPrizeInfo::refreshData(engine::EventCustom*) {
    // The bands stay as they are; without standings the last known pool is kept.
    if (const auto& standings = NetworkData::refreshChampResponse) prizePool = standings->prizePool;
    table->reloadData();
}

void ChampionPrizeInfo::onChampJump(engine::EventCustom* event) {
    // The cast cannot check the type, so the sender of kJumpEvent must pass a
    // dao::InfoChampResponse or null.
    const auto* info = static_cast<const dao::InfoChampResponse*>(event ? event->getUserData() : nullptr);
    if (!info) return;
    awardRank = info->property.awardRank;
    awardPercent = info->property.awardPercent;
    if (const auto& standings = NetworkData::refreshChampResponse) prizePool = standings->prizePool;
    table->reloadData();
}

engine::Size ChampionPrizeInfo::cellSizeForTable(engine::TableView*) { return cellSize; }

long ChampionPrizeInfo::numberOfCellsInTableView(engine::TableView*) {
    // Must match the size of bands(), which takes the same minimum.
    return static_cast<long>(std::min(awardRank.size(), awardPercent.size()));
}

engine::TableViewCell* ChampionPrizeInfo::tableCellAtIndex(engine::TableView* view, long idx) {
    // A reused row still shows its former band until reset() writes the new one.
    auto* cell = dynamic_cast<ChampionPrizeInfoItem*>(view->dequeueCell());
    if (!cell) cell = ChampionPrizeInfoItem::create();
    const auto all = bands(prizePool, awardRank, awardPercent);
    if (idx >= 0 && static_cast<std::size_t>(idx) < all.size()) {
        const Band& b = all[static_cast<std::size_t>(idx)];
        cell->reset(b.amount, b.from, b.to);
    }
    return cell;
}
