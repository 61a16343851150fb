#pragma once

#include <vector>

#include "core/dialog/ScaleDialog.h"
#include "platform/base/Geometry.h"

namespace engine {
class ClippingNode;
class LayerColor;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The venue's pay table: its pages "pt_page_%d.png" one at a time in a clipped window, paged with the
// left and right buttons.
class PaytableDialog : public ScaleDialog {
public:
    static constexpr float kPageWidth = 756;
    static constexpr float kPageHeight = 350;
    // The page window's centre above the dialog's.
    static constexpr float kPageRise = 13;
    static constexpr float kSlideTime = 0.25f;

    static PaytableDialog* create(engine::Node* parent, int zOrder);
    ~PaytableDialog() override;

    bool init() override;

    void onClickLeftButton(engine::Ref* sender);
    void onClickRightButton(engine::Ref* sender);
    void onClickCloseButton(engine::Ref* sender);

    // The venues whose pay table differs move these after the screen is built.
    void setButtonsOffsetY(float y);
    void setPageClippingSize(float width, float height);
    void setPageOffsetY(float y);

    engine::Menu* getButtonMenu() const { return buttonMenu; }
    engine::ClippingNode* getPageClipping() const { return pageClipping; }
    // The window the pages show through, in the clipping node's space.
    engine::Rect getPageWindow() const { return pageWindow; }
    const std::vector<engine::Sprite*>& getPages() const { return pages; }
    int getPageIndex() const { return pageIndex; }
    engine::MenuItemSprite* getLeftButton() const { return leftButton; }
    engine::MenuItemSprite* getRightButton() const { return rightButton; }

private:
    PaytableDialog() = default;
    friend class PlaneDialog;

    // Slides the shown page out by `direction` page widths and the page `next` in after it.
    void turnTo(int next, float direction, engine::MenuItemSprite* pressed);

    engine::MenuItemSprite* leftButton = nullptr;
    engine::MenuItemSprite* rightButton = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::ClippingNode* pageClipping = nullptr;
    engine::LayerColor* pageStencil = nullptr;  // held by the clipping node
    engine::Rect pageWindow;
    std::vector<engine::Sprite*> pages;  // children of the clipping node
    int pageIndex = 0;
};
