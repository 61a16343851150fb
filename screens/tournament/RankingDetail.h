#pragma once

#include <array>

#include "platform/scene/Node.h"

namespace engine {
class MenuItemSprite;
class Ref;
}  // namespace engine

// The slide-out beside the ranking panel with its three tabs: prizes, leaders and history.
class RankingDetail : public engine::Node {
public:
    static constexpr int kTabs = 3;
    static constexpr float kSlideTime = 0.2f;

    static RankingDetail* create();
    bool init() override;
    void show();
    void hide();
    void showHistory();
    void reset();
    void clickItemCallback(engine::Ref* sender);

    // Each tab content's background, size and touch guard: touches on it never reach the machine.
    static bool buildContent(engine::Node* content);

    bool isOpen() const { return open; }
    int getCurrentTab() const { return currentTab; }
    engine::Node* getSlider() const { return slider; }
    engine::Node* getContent(int tab) const { return contents[static_cast<std::size_t>(tab)]; }
    engine::MenuItemSprite* getTabButton(int tab) const { return tabs[static_cast<std::size_t>(tab)]; }
    bool isTabPressed(int tab) const { return pressed[static_cast<std::size_t>(tab)]; }

private:
    void setTabLook(int tab, bool isPressed);
    void slideIn(int tab, float delay);
    void slideOut(int tab);

    std::array<engine::MenuItemSprite*, kTabs> tabs{};
    std::array<engine::Node*, kTabs> contents{};
    std::array<bool, kTabs> pressed{};
    engine::Node* slider = nullptr;
    int currentTab = 0;
    bool open = false;
    float slideTime = kSlideTime;
};
