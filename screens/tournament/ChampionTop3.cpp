/*
 * Shows the round's three leaders from the cached standings reply. init builds three fixed rows,
 * fills them once and then subscribes refreshData to the refresh and jump events. The events serve
 * only as a signal here: the data is read from NetworkData::refreshChampResponse, so whoever
 * raises them must update that cache first.
 */
#include "screens/tournament/ChampionTop3.h"

#include "net/NetworkData.h"
#include "platform/base/Create.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/scene/Sprite.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/ChampionTop3Item.h"
#include "screens/tournament/RankingDetail.h"

ChampionTop3* ChampionTop3::create() { return engine::made(new ChampionTop3()); }

bool ChampionTop3::init() {
    if (!Node::init()) return false;
    if (!RankingDetail::buildContent(this)) return false;
    if (auto* bg = engine::Sprite::createWithSpriteFrameName("champion_top3_bg.png")) {
        bg->setAnchorPoint(engine::Vec2(0, 0));
        bg->setPosition(engine::Vec2(20, 0));
        addChild(bg);
    }
    // Rows go downwards in steps of 144: y is 339, 195 and 51. All three must exist before
    // initData, because refreshData uses them without a null check.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = ChampionTop3Item::create();
        if (!items[i]) return false;
        items[i]->setName("leader" + std::to_string(i));
        items[i]->setPosition(engine::Vec2(20, 339.0f - 144.0f * static_cast<float>(i)));
        addChild(items[i]);
    }
    initData();
    for (const char* event : {ChampionRanking::kRefreshEvent, ChampionRanking::kJumpEvent}) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create(event, [this](engine::EventCustom*) { refreshData(); }), this);
    }
    return true;
}

void ChampionTop3::initData() { refreshData(); }

void ChampionTop3::refreshData() {
    // The copied shared pointer keeps this reply alive through the loop; with no reply yet, count
    // is 0 and all rows are hidden.
    const auto standings = NetworkData::refreshChampResponse;
    const std::size_t count = standings ? standings->topThreeUsers.size() : 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->setVisible(i < count);
        // With two leaders, i = 2 is hidden and skipped, which also keeps the index inside
        // topThreeUsers.
        if (i >= count) continue;
        const auto& user = standings->topThreeUsers[i];
        items[i]->reset(static_cast<int>(i + 1), user.userName, user.bindFacebook ? user.facebookCode : "", user.prize,
                        user.score);
    }
}
