/*
 * Builds one row of the prize table and refills it through reset(), so the table can reuse the
 * same row for another band.
 */
#include "screens/tournament/ChampionPrizeInfoItem.h"

#include "core/data/Constant.h"
#include "core/utils/Utils.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"
#include "platform/scene/Sprite.h"

ChampionPrizeInfoItem* ChampionPrizeInfoItem::create() { return engine::made(new ChampionPrizeInfoItem()); }

bool ChampionPrizeInfoItem::init() {
    if (!TableViewCell::init()) return false;
    // Must agree with ChampionPrizeInfo::cellSize, which the table is given as the size of a row.
    setContentSize(engine::Size(284, 40));
    rangeLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    amountLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    if (!rangeLabel || !amountLabel) return false;
    rangeLabel->setName("range");
    rangeLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    rangeLabel->setPosition(engine::Vec2(10, 20));
    addChild(rangeLabel);
    if (auto* coin = engine::Sprite::createWithSpriteFrameName("panel_gold.png")) {
        coin->setScale(0.5f);
        coin->setPosition(engine::Vec2(170, 20));
        addChild(coin);
    }
    amountLabel->setName("amount");
    // Anchored on the right, so longer amounts grow left towards the coin.
    amountLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
    amountLabel->setPosition(engine::Vec2(274, 20));
    addChild(amountLabel);
    if (auto* line = engine::Sprite::createWithSpriteFrameName("champion_allprize_line.png")) {
        line->setAnchorPoint(engine::Vec2(0, 0));
        line->setPosition(engine::Vec2(-20, 0));
        addChild(line);
    }
    return true;
}

// 4 and 10 give "#4 to #10", 1 and 1 give "#1"; a from above to also yields from alone.
std::string ChampionPrizeInfoItem::rangeText(int from, int to) {
    if (from < to) return "#" + std::to_string(from) + " to #" + std::to_string(to);
    return "#" + std::to_string(from);
}

void ChampionPrizeInfoItem::reset(long long amount, int from, int to) {
    rangeLabel->setString(rangeText(from, to));
    // A width of 142 from x = 10 ends at 152, short of the coin centred at 170.
    Utils::CheckWordWidth(rangeLabel, 142, 1.0f);
    amountLabel->setString(Utils::formatNumDigit(amount));
}
