#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Node.h"

namespace engine {

// A button of a menu: it can be enabled or not, is selected while a finger is on it, and calls its
// callback (with itself) when activated.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }
    // The item's box in its parent.
    Rect rect() const;

    std::string getDescription() const override { return "MenuItem"; }
    std::string describe() const override;

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A button drawn by up to three nodes: normal, selected (while pressed) and disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string getDescription() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image, int z);

    Node* normal_ = nullptr;         // children
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A button from image files (or sprite frames by name).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback = {});
    void setNormalSpriteFrame(const std::string& frameName);
    void setSelectedSpriteFrame(const std::string& frameName);
    void setDisabledSpriteFrame(const std::string& frameName);

    std::string getDescription() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

// A button made of a label (any node): grows by a fifth while pressed, takes the disabled colour
// when disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = {});
    bool initWithLabel(Node* label, const Callback& callback);

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string getDescription() const override { return "MenuItemLabel"; }

protected:
    MenuItemLabel() = default;

private:
    static constexpr int kZoomActionTag = 0x7a00a001;

    Node* label_ = nullptr;  // child
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_ = Color3B(126, 126, 126);
    float originalScale_ = 1;
};

// A button that steps through its sub-items each time it is activated (on/off switches).
class MenuItemToggle : public MenuItem {
public:
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const Callback& callback, Items... items) {
        return createWithCallback(callback, std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);
    ~MenuItemToggle() override;

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    std::string getDescription() const override { return "MenuItemToggle"; }
    std::string describe() const override;

protected:
    MenuItemToggle() = default;

private:
    std::vector<MenuItem*> items_;  // retained
    unsigned int selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;  // the sub-item attached as child
};

}  // namespace engine
