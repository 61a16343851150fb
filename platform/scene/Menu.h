#pragma once

#include <vector>

#include "platform/scene/Layer.h"
#include "platform/scene/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;
class Event;

// Holds menu items and turns touches into taps. A finger going down on an enabled, visible item (the
// front-most one under it) selects it and claims the touch, which the menu then swallows; moving
// selects the item under the finger; lifting it activates the selected item. A hidden or disabled
// menu, or one under a hidden ancestor, takes no touches. Made window-sized at the window's centre.
class Menu : public Layer {
public:
    static Menu* create();
    // Items ended by nullptr (or simply ended): Menu::create(play, quit, nullptr).
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... items) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    ~Menu() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    std::string getDescription() const override { return "Menu"; }
    std::string describe() const override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

protected:
    Menu() = default;
    MenuItem* getItemForTouch(const Touch* touch) const;

private:
    bool takesTouches() const;

    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
