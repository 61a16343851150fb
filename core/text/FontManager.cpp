/*
 * Holds one constant table that gives each counter style its character set and frame-name pattern.
 * `info` picks the row by the numeric value of the style, and `create` hands that row's two
 * strings to TextSprite.
 */
#include "core/text/FontManager.h"

#include <array>

namespace {

using S = FontManager::Style;

constexpr const char* kDigitsComma = "0123456789,";
// Lower-case x only; a style that needs a capital X, such as `VipAdd`, spells out its own set.
constexpr const char* kDigitsCommaX = "0123456789,x";

// In the order of the styles.
const std::array<FontManager::StyleInfo, 41> kStyles = {{
    {S::DailyBonus, kDigitsComma, "ds_number_%d.png"},
    {S::DailyEnd, kDigitsComma, "ds_number_end_%d.png"},
    {S::DailyTable, kDigitsComma, "ds_number_table_%d.png"},
    {S::General, "0123456789,/", "general_number_%d.png"},
    {S::JackInScene, kDigitsComma, "jackpot_number_%d.png"},
    {S::Level, "0123456789L:V", "lvnumber_%d.png"},
    {S::Diamond, kDigitsComma, "panel_diamond_text_%d.png"},
    {S::Gold, "0123456789,?", "panel_gold_text_%d.png"},
    {S::ShopBlack, "0123456789%", "shop_num_black_%d.png"},
    {S::ShopWhite, "0123456789.$,=+", "shop_num_white_%d.png"},
    {S::TimeBonus, kDigitsComma, "time_bonus_number_%d.png"},
    {S::PanelXp, "0123456789.-", "panel_number_%d.png"},
    {S::BigWin, kDigitsComma, "bigwin_num_%d.png"},
    {S::Bonus0, kDigitsComma, "bonus_0_text_%d.png"},
    {S::Bonus1, kDigitsCommaX, "bonus_1_text_%d.png"},
    {S::Bonus2, kDigitsCommaX, "bonus_2_text_%d.png"},
    {S::Bonus3, kDigitsCommaX, "bonus_3_text_%d.png"},
    {S::Bonus4, kDigitsCommaX, "bonus_4_text_%d.png"},
    {S::Bonus5, kDigitsCommaX, "bonus_5_text_%d.png"},
    {S::Bonus6, kDigitsComma, "bonus_6_text_%d.png"},
    {S::Bonus7, kDigitsCommaX, "bonus_7_text_%d.png"},
    {S::Bonus8, "0123456789,s", "bonus_8_text_%d.png"},
    {S::Bonus9, kDigitsCommaX, "bonus_9_text_%d.png"},
    {S::Bonus10, kDigitsComma, "bonus_10_text_%d.png"},
    {S::Bonus11, kDigitsCommaX, "bonus_11_text_%d.png"},
    {S::Bonus12, kDigitsCommaX, "bonus12_num_%d.png"},
    {S::Bonus13, kDigitsCommaX, "bonus13_num_%d.png"},
    {S::Bonus14, kDigitsCommaX, "bonus14_num_%d.png"},
    {S::Bonus15, kDigitsCommaX, "bonus15_num_%d.png"},
    {S::MissionBig, "0123456789.#", "ms_big_num_%d.png"},
    {S::MissionLv, "0123456789", "ms_level_num_%d.png"},
    {S::Mission, "0123456789/", "mission_%d.png"},
    {S::Xp, "0123456789,x.", "hasexp_number_%d.png"},
    {S::Lvup, kDigitsComma, "lv_number_%d.png"},
    {S::TopXP, "0123456789,/", "top_xp_text_%d.png"},
    {S::TopLv, "0123456789", "top_lv_text_%d.png"},
    {S::JackpotHint, kDigitsComma, "jacpot_hint_%d.png"},
    {S::Champion, "0123456789:", "champion_num_%d.png"},
    {S::VipPoint, kDigitsComma, "vip_num_%d.png"},
    {S::VipAdd, "0123456789%+X", "vip_add_num_%d.png"},
    {S::SlotMini, kDigitsComma, "slotmini_num_%d.png"},
}};

}  // namespace

// The enumerator's value is the row number, without a search or a range check. `General` is the
// fourth style, so its value 3 picks row 3, "general_number_%d.png". A row or enumerator inserted
// on one side alone would shift the ones after it. The `style` stored in the row is not compared.
const FontManager::StyleInfo& FontManager::info(Style style) { return kStyles[static_cast<std::size_t>(style)]; }

// The counters made here all start with `wtLeft`; a caller that wants something else has to change
// it on the sprite.
TextSprite* FontManager::create(Style style) {
    const StyleInfo& entry = info(style);
    return TextSprite::create(entry.charset, entry.pattern, wtLeft);
}
