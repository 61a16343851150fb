#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "core/dialog/PlaneDialog.h"

class TextSprite;

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class SkeletonAnimation;
}  // namespace engine

// The five celebrations of a large spin win, one design with different art and a few numbers.
enum class CelebrationKind : std::size_t { BigWin, MegaWin, Jackpot, AquariumSpecial, FruitSpecial };

// What sets one celebration apart. Positions are inside the content node, whose centre is the
// window's centre; every x is 0.
struct CelebrationLook {
    const char* name;            // the dialog's class, also its node name
    const char* resourceFolder;
    const char* atlas;           // under the folder
    const char* skeletonFile;    // under the folder, "%d" for skeletons 1 to 3
    std::array<const char*, 3> animations;
    const char* soundEffect;
    bool pausesMusicAlways;      // otherwise only when effects are on
    float contentScale;
    int maskOpacity;
    float counterY;
    float shareY;
    float tapY;
    const char* shareText;
    float shortestCount;         // seconds; 0: none
    bool waterfall;              // the top bar's coins rain while it shows
    float closingPause;          // before the closing animation; 0: it starts at once
};

inline constexpr std::array<CelebrationLook, 5> kCelebrationLooks{{
    {"BigWinDialog", "game/all/", "bigwin/bigwin1.atlas", "bigwin/bigwin%d.json",
     {"animation1", "animation2", "animation3"}, "big_win", false, 1.3f, 160, -80, -160, -210, "Bigwin", 0,
     false, 0.5f},
    {"MegaWinDialog", "game/all/", "megawin/megawin1.atlas", "megawin/megawin%d.json",
     {"animation1", "animation2", "animation3"}, "mega_win", false, 1.1f, 160, -102, -210, -260, "Megawin", 0,
     false, 0.5f},
    {"JackpotDialog", "game/all/", "jackpot/jackpot1.atlas", "jackpot/jackpot%d.json",
     {"animation", "animation", "animation"}, "jack_pot", true, 1.0f, 160, -155, -230, -280, "Jackpot", 2,
     true, 0.5f},
    {"AquariumSpecialWin", "game/all/specialwin/", "special_win.atlas", "special_win%d.json",
     {"animation1", "animation2", "animation3"}, "specialwin", false, 1.0f, 160, -84, -210, -260, "Aquarium", 0,
     false, 0},
    {"FruitSpecialWinDialog", "game/all/specialwin/", "fruitswin1.atlas", "fruitswin%d.json",
     {"animation1", "animation2", "animation3"}, "specialwin", false, 1.0f, PlaneDialog::kMaskOpacity, -70, -210,
     -260, "Fruit", 0, false, 0.5f},
}};

// Sharing a screenshot belongs to the social feature above the screens; the start-up shell hands it
// over at launch (registerGameServices). Without it the share button only closes the celebration.
struct CelebrationShare {
    static std::function<void(const std::string& text)> captureScreenAndShare;
};

// A celebration over the machine screen: a three-part skeletal animation (opening, looping middle,
// closing) while the spin's win counts up from 0, then a share button and a blinking "tap to
// continue"; it closes 4 s after the count, on a second tap, or 0.3 s after a share. It shows the win
// and does not pay it: the presentation settles the balances after it, resumed by the after-dismiss
// callback that the screen installs.
template <CelebrationKind Kind>
class WinCelebration : public PlaneDialog {
public:
    static constexpr const CelebrationLook& look = kCelebrationLooks[static_cast<std::size_t>(Kind)];
    // The opening animation has ended this long before the count starts.
    static constexpr float kCountGap = 0.1f;
    static constexpr float kCloseDelay = 4.0f;
    static constexpr float kShareCloseDelay = 0.3f;
    // A count without a total bet to divide by.
    static constexpr float kNoBetCount = 1.0f;
    static constexpr float kBlinkTime = 0.8f;

    ~WinCelebration() override;

    bool init() override;
    void show() override;
    void dismiss() override;
    void onShowActionFinished() override;

    // Ends the count: the full amount, the share button, the blinking tap label and the 4 s close.
    void runEnd();
    void shareCallBack(engine::Ref* sender);

    // The count's length for a win at a total bet.
    static float countDuration(int win, int totalBet);

    int getWin() const { return win; }
    bool isCountFinished() const { return countFinished; }
    TextSprite* getCounter() const { return counter; }
    engine::MenuItemSprite* getShareButton() const { return shareButton; }
    engine::Label* getTapLabel() const { return tapLabel; }
    // Skeleton 1, 2 or 3; null before the first show.
    engine::SkeletonAnimation* getSkeleton(int n) const { return skeletons[static_cast<std::size_t>(n - 1)]; }

protected:
    WinCelebration() = default;

private:
    void loadSkeletons();
    void onTap();
    void playClosingAnimation();
    void shrinkCounterLater();
    // Plays skeleton n's animation once; one that cannot play ends at once (a frame later).
    void playOnce(int n);

    bool skeletonsLoaded = false;
    std::array<engine::SkeletonAnimation*, 3> skeletons{};  // children of the content node
    TextSprite* counter = nullptr;                          // child
    engine::MenuItemSprite* shareButton = nullptr;          // retained
    engine::Label* tapLabel = nullptr;                      // retained
    int win = 0;
    bool countFinished = false;
};

extern template class WinCelebration<CelebrationKind::BigWin>;
extern template class WinCelebration<CelebrationKind::MegaWin>;
extern template class WinCelebration<CelebrationKind::Jackpot>;
extern template class WinCelebration<CelebrationKind::AquariumSpecial>;
extern template class WinCelebration<CelebrationKind::FruitSpecial>;
