#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "core/dialog/ScaleDialog.h"
#include "core/text/FontManager.h"

namespace engine {
class SkeletonAnimation;
}  // namespace engine

// What sets one game's result dialog apart; the numbers are inside the dialog's content node.
struct BonusOverLook {
    enum class Art { Skeleton, Frame, Image };
    enum class Win { Loops, Once, None };

    const char* name;      // the dialog's class, also its node name
    int bonusId;           // the first id whose game opens it
    Art art;
    const char* artFile;   // skeleton base name (".json", ".atlas"), sprite frame or image file
    bool bitmapFont;       // the tournament's label in the huge bitmap font instead of a counter
    FontManager::Style counter;
    float labelScale;
    float x;
    float y;
    float width;           // the label is fitted to it; 0: not fitted
    Win win;
    bool tapKeepsActions;  // a tap leaves the count-up and the 3 s timer running
};

inline constexpr std::array<BonusOverLook, 17> kBonusOverLooks{{
    {"CircusBonusOver", 0, BonusOverLook::Art::Skeleton, "game/00SRC/bonus/win", false, FontManager::Style::Bonus0, 1, 0, 0, 0, BonusOverLook::Win::Loops, true},
    {"ArcadeBonusOver", 1, BonusOverLook::Art::Skeleton, "game/01SRC/bonus/win", false, FontManager::Style::Bonus1, 1, 0, -30, 0, BonusOverLook::Win::Loops, false},
    {"CinemaBonusOver", 2, BonusOverLook::Art::Skeleton, "game/02SRC/bonus/win", false, FontManager::Style::Bonus2, 1, 0, -50, 0, BonusOverLook::Win::Loops, false},
    {"FruitBonusOver", 3, BonusOverLook::Art::Skeleton, "game/03SRC/bonus/win", false, FontManager::Style::Bonus3, 1, 0, -15, 0, BonusOverLook::Win::Loops, false},
    {"NightClubBonusOver", 4, BonusOverLook::Art::Skeleton, "game/04SRC/bonus/win", false, FontManager::Style::Bonus4, 0.8f, 0, -5, 0, BonusOverLook::Win::Loops, false},
    {"GymnasiumBonusOver", 5, BonusOverLook::Art::Skeleton, "game/05SRC/bonus/win", false, FontManager::Style::Bonus5, 0.8f, 0, -5, 0, BonusOverLook::Win::Once, false},
    {"CasinoBonusOver", 6, BonusOverLook::Art::Frame, "bonus_over.png", false, FontManager::Style::Bonus6, 1, 0, -70, 0, BonusOverLook::Win::None, false},
    {"WineBarBonusOver", 7, BonusOverLook::Art::Skeleton, "game/07SRC/bonus/win", false, FontManager::Style::Bonus7, 1, 0, -30, 0, BonusOverLook::Win::Once, false},
    {"EgyptBonusOver", 8, BonusOverLook::Art::Skeleton, "game/08SRC/bonus/win", false, FontManager::Style::Bonus8, 1, 30, 55, 0, BonusOverLook::Win::Once, false},
    {"NinjaBonusOver", 9, BonusOverLook::Art::Skeleton, "game/09SRC/bonus/win", false, FontManager::Style::Bonus9, 1, 0, -50, 540, BonusOverLook::Win::Loops, false},
    {"AquariumBonusOver", 10, BonusOverLook::Art::Skeleton, "game/10SRC/bonus/win", false, FontManager::Style::Bonus10, 1, 0, 40, 0, BonusOverLook::Win::Loops, false},
    {"CruiseShipBonusOver", 11, BonusOverLook::Art::Skeleton, "game/11SRC/bonus/win", false, FontManager::Style::Bonus11, 1, 0, -10, 530, BonusOverLook::Win::Loops, false},
    {"CarnieBonusOver", 12, BonusOverLook::Art::Image, "game/12SRC/bonus/bs_over_bg.png", false, FontManager::Style::Bonus12, 1, 60, 23, 0, BonusOverLook::Win::None, false},
    {"SupermarketBonusOver", 13, BonusOverLook::Art::Image, "game/13SRC/bonus/bs_over_bg.png", false, FontManager::Style::Bonus13, 1, 0, -100, 0, BonusOverLook::Win::None, false},
    {"GardenBonusOver", 14, BonusOverLook::Art::Image, "game/14SRC/bonus/bs_over_bg.png", false, FontManager::Style::Bonus14, 1, 0, 15, 340, BonusOverLook::Win::None, false},
    {"BlackmarketBonusOver", 15, BonusOverLook::Art::Image, "game/15SRC/bonus/bs_over_bg.png", false, FontManager::Style::Bonus15, 1, 100, 0, 450, BonusOverLook::Win::None, false},
    {"Champion00Over", 1000, BonusOverLook::Art::Image, "game/1000SRC/bonus/bs_over_bg.png", true, FontManager::Style::General, 1, 3, -20, 400, BonusOverLook::Win::None, true},
}};

// The result dialog every bonus game shows once the server has confirmed the round: its art, then
// the value counting up from 0 over 1 s; a tap or 3 s later it takes the player back to the machine.
class BonusOver : public ScaleDialog {
public:
    static constexpr float kCountTime = 1.0f;
    static constexpr float kCloseTime = 3.0f;

    bool init() override;
    // The game view this dialog closes: its returnGame runs on a tap or after the timer.
    template <class View>
    void setView(View* view) {
        view_ = view;
        close_ = [view] { view->returnGame(); };
    }
    virtual void showMsg(int value);

    const BonusOverLook& look() const { return look_; }
    engine::Node* getLabel() const { return label_; }
    const std::string& labelText() const { return text_; }
    engine::Node* getView() const { return view_; }

protected:
    explicit BonusOver(const BonusOverLook& look) : look_(look) {}
    ~BonusOver() override;

    template <class T>
    static T* createOver(engine::Node* view, int zOrder) {
        return createDialog<T>(view, zOrder);
    }

protected:
    // The label's text (fitted where the look gives a width), and the view's close callback.
    void setText(const std::string& text);
    void close();
    engine::SkeletonAnimation* skeleton() const { return skeleton_; }

private:
    const BonusOverLook& look_;
    engine::SkeletonAnimation* skeleton_ = nullptr;
    engine::Node* label_ = nullptr;
    std::function<void(const std::string&)> setString_;
    std::string text_;
    engine::Node* view_ = nullptr;
    std::function<void()> close_;
    int value_ = 0;
};

// The row of the look table for a dialog class.
const BonusOverLook& bonusOverLook(const char* name);
