/*
 * Lays out one row of the history table and writes a past result into it. init builds the labels
 * empty, and reset fills them each time the table hands the row another result, so a reused row
 * must have all three texts replaced.
 */
#include "screens/tournament/ChampionWinHistoryItem.h"

#include "core/data/Constant.h"
#include "core/utils/Utils.h"
#include "platform/base/Create.h"
#include "platform/labels/Label.h"
#include "platform/scene/Sprite.h"

ChampionWinHistoryItem* ChampionWinHistoryItem::create() { return engine::made(new ChampionWinHistoryItem()); }

bool ChampionWinHistoryItem::init() {
    if (!TableViewCell::init()) return false;
    // Has to agree with ChampionWinHistory::cellSize, by which the table spaces its rows.
    setContentSize(engine::Size(284, 40));
    rankLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    prizeLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    dateLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    // The labels are required because reset uses them unchecked; the coin and the line are
    // decoration and may be absent.
    if (!rankLabel || !prizeLabel || !dateLabel) return false;
    rankLabel->setName("rank");
    rankLabel->setPosition(engine::Vec2(27, 20));
    addChild(rankLabel);
    if (auto* coin = engine::Sprite::createWithSpriteFrameName("panel_gold.png")) {
        coin->setScale(0.5f);
        coin->setPosition(engine::Vec2(90, 20));
        addChild(coin);
    }
    prizeLabel->setName("prize");
    prizeLabel->setPosition(engine::Vec2(145, 20));
    addChild(prizeLabel);
    dateLabel->setName("date");
    dateLabel->setPosition(engine::Vec2(250, 20));
    addChild(dateLabel);
    if (auto* line = engine::Sprite::createWithSpriteFrameName("champion_allprize_line.png")) {
        line->setAnchorPoint(engine::Vec2(0, 0));
        line->setPosition(engine::Vec2(-20, 0));
        addChild(line);
    }
    return true;
}

void ChampionWinHistoryItem::reset(WinHistroyData* data) {
    // Null leaves the previous texts standing.
    if (!data) return;
    // A rank of 3 reads "#3".
    rankLabel->setString("#" + std::to_string(data->rank));
    prizeLabel->setString(Utils::formatNumDigit(data->prize));
    dateLabel->setString(data->date);
}
