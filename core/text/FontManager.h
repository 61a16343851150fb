/*
 * Offers a named factory for each counter style, all of which go through `create` and so through
 * the table behind `info`. A new style needs an enumerator here and a row at the same position in
 * that table.
 */
#pragma once

#include "core/text/TextSprite.h"

// Factories of the image-digit counters: each style names its character set and frame pattern.
class FontManager {
public:
    // The order matters, because the values index the style table. They run from 0 for
    // `DailyBonus` to 40 for `SlotMini`; a style appended at the end would get 41 and need row 41
    // and a table size of 42.
    enum class Style {
        DailyBonus, DailyEnd, DailyTable, General, JackInScene, Level, Diamond, Gold, ShopBlack, ShopWhite,
        TimeBonus, PanelXp, BigWin, Bonus0, Bonus1, Bonus2, Bonus3, Bonus4, Bonus5, Bonus6, Bonus7, Bonus8,
        Bonus9, Bonus10, Bonus11, Bonus12, Bonus13, Bonus14, Bonus15, MissionBig, MissionLv, Mission, Xp,
        Lvup, TopXP, TopLv, JackpotHint, Champion, VipPoint, VipAdd, SlotMini,
    };

    struct StyleInfo {
        // Names the style the row is meant for. The lookup goes by position and does not read it.
        Style style;
        // The characters of the style, for example digits, "L", ":" and "V" for `Level`. Text for
        // a counter should keep to them.
        const char* charset;
        // A printf-style frame name with a single %d: "lvnumber_%d.png" gives "lvnumber_3.png" for
        // 3.
        const char* pattern;
    };

    // The reference points into a constant table that lives as long as the program, so it may be
    // kept. The style must be one of the enumerators.
    static const StyleInfo& info(Style style);
    static TextSprite* create(Style style);

    static TextSprite* createDailyBonusNum() { return create(Style::DailyBonus); }
    static TextSprite* createDailyEndNum() { return create(Style::DailyEnd); }
    static TextSprite* createDailyTableNum() { return create(Style::DailyTable); }
    static TextSprite* createGeneral() { return create(Style::General); }
    static TextSprite* createJackNumInScene() { return create(Style::JackInScene); }
    static TextSprite* createLevelNum() { return create(Style::Level); }
    static TextSprite* createDiamondNum() { return create(Style::Diamond); }
    static TextSprite* createGoldNum() { return create(Style::Gold); }
    static TextSprite* createShopBlackNum() { return create(Style::ShopBlack); }
    static TextSprite* createShopWhiteNum() { return create(Style::ShopWhite); }
    static TextSprite* createTimeBonusNum() { return create(Style::TimeBonus); }
    static TextSprite* createPanelXpNum() { return create(Style::PanelXp); }
    static TextSprite* createBigWinNum() { return create(Style::BigWin); }
    static TextSprite* createBonus0Num() { return create(Style::Bonus0); }
    static TextSprite* createBonus1Num() { return create(Style::Bonus1); }
    static TextSprite* createBonus2Num() { return create(Style::Bonus2); }
    static TextSprite* createBonus3Num() { return create(Style::Bonus3); }
    static TextSprite* createBonus4Num() { return create(Style::Bonus4); }
    static TextSprite* createBonus5Num() { return create(Style::Bonus5); }
    static TextSprite* createBonus6Num() { return create(Style::Bonus6); }
    static TextSprite* createBonus7Num() { return create(Style::Bonus7); }
    // The only bonus style with an "s" in its set. Of the others, 0, 6 and 10 have digits and
    // comma alone, and the rest add an "x".
    static TextSprite* createBonus8Num() { return create(Style::Bonus8); }
    static TextSprite* createBonus9Num() { return create(Style::Bonus9); }
    static TextSprite* createBonus10Num() { return create(Style::Bonus10); }
    static TextSprite* createBonus11Num() { return create(Style::Bonus11); }
    // From here on the frame names take another form, "bonus12_num_%d.png" after
    // "bonus_11_text_%d.png", so a pattern cannot be derived from the bonus number alone.
    static TextSprite* createBonus12Num() { return create(Style::Bonus12); }
    static TextSprite* createBonus13Num() { return create(Style::Bonus13); }
    static TextSprite* createBonus14Num() { return create(Style::Bonus14); }
    static TextSprite* createBonus15Num() { return create(Style::Bonus15); }
    static TextSprite* createMissionBigNum() { return create(Style::MissionBig); }
    static TextSprite* createMissionLvNum() { return create(Style::MissionLv); }
    static TextSprite* createMissionNum() { return create(Style::Mission); }
    static TextSprite* createXpNum() { return create(Style::Xp); }
    static TextSprite* createLvupNum() { return create(Style::Lvup); }
    // The three XP styles are not interchangeable: a text such as "120/500" fits this set, while
    // `Xp` and `PanelXp` have no slash.
    static TextSprite* createTopXPNum() { return create(Style::TopXP); }
    static TextSprite* createTopLvNum() { return create(Style::TopLv); }
    static TextSprite* createJackpotHintNum() { return create(Style::JackpotHint); }
    static TextSprite* createChampionNum() { return create(Style::Champion); }
    static TextSprite* createVipPointNum() { return create(Style::VipPoint); }
    static TextSprite* createVipAddNum() { return create(Style::VipAdd); }
    static TextSprite* createSlotMiniNum() { return create(Style::SlotMini); }
};
