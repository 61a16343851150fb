/*
 * Fixes one scale of draw orders for the screens to share, along with other constants. The menu,
 * top panel and topmost groups each have a base value with a lower and an upper one 100 away, so
 * that elements can be placed on either side of the base. All members are static constexpr, so no
 * object is needed.
 */
#pragma once

#include "platform/base/Color.h"

// Build-time constants shared by every screen: z-orders, label fonts and colours, symbol ids.
class Constant {
public:
    static constexpr int menuzOrder = 200;
    static constexpr int menuzOrderLower = 100;
    static constexpr int menuzOrderUpper = 300;
    // Equal to menuzOrderUpper, so these numbers alone do not order a label against an upper menu
    // element.
    static constexpr int labelzOrder = 300;
    static constexpr int topPanelzOrder = 500;
    static constexpr int topPanelzOrderLower = 400;
    static constexpr int topPanelzOrderUpper = 600;
    static constexpr int dialogzOrder = 600;
    static constexpr int mostTopzOrder = 800;
    static constexpr int mostTopzOrderLower = 700;
    static constexpr int mostTopzOrderUpper = 900;
    // Generic dialogs and the waiting spinner sit above everything a scene builds.
    static constexpr int generalDialogzOrder = 999;
    // One more than generalDialogzOrder, which puts the spinner over an open dialog under the same
    // parent.
    static constexpr int spinnerzOrder = 1000;

    static constexpr const char* labelFontSmall = "fonts/Arial_Regular_24.fnt";
    static constexpr const char* labelFontNormal = "fonts/Arial_Regular_30.fnt";
    static constexpr const char* labelFontBig = "fonts/Arial_Regular_36.fnt";
    static constexpr const char* labelFontLarge = "fonts/Arial_Regular_48.fnt";
    // Names the same font file as labelFontLarge.
    static constexpr const char* labelFontMega = "fonts/Arial_Regular_48.fnt";
    static constexpr const char* labelFontHuge = "fonts/charparral_pro_regular_93.fnt";

    static constexpr engine::Color3B labelColor{255, 255, 255};
    static constexpr engine::Color3B numberColor{255, 255, 255};
    static constexpr engine::Color3B missionNumberColor{255, 255, 0};

    static constexpr int WILD_ITEM = 10;
    static constexpr int SCATTER_ITEM = 11;
    static constexpr int BONUS_ITEM = 12;
    static constexpr int JACKPOT_ITEM = 13;
    static constexpr int SPECIAL4_ITEM = 14;
    // Shares 14 with SPECIAL4_ITEM: the id alone cannot tell the two apart, and one switch cannot
    // have a case for both.
    static constexpr int EXP_ADD_ITEM = 14;
    static constexpr int SPECIAL5_ITEM = 15;
    static constexpr int WILDX2_ITEM = 16;
    static constexpr int WILDX3_ITEM = 17;
    static constexpr int BONUSX2_ITEM = 18;
    static constexpr int BONUSX3_ITEM = 19;

    static constexpr int FACEBOOK_ICON_WIDTH = 141;
    static constexpr int FACEBOOK_ICON_HEIGHT = 156;
};
