/*
 * Keeps the button's two pictures as children and scales the button itself, so the pictures grow
 * together with it.
 */
#pragma once

#include "platform/scene/MenuItem.h"

// A menu button that swells while pressed and shows a separate picture while disabled.
class ScaleButton : public engine::MenuItem {
public:
    static ScaleButton* create(engine::Node* normal, const Callback& callback);
    static ScaleButton* create(engine::Node* normal, engine::Node* disabled, const Callback& callback);
    bool initWithNormalSprite(engine::Node* normal, engine::Node* disabled, const Callback& callback);

    // The button takes its size from this picture; null removes the picture and keeps the last
    // size.
    void setNormalImage(engine::Node* node);
    // Leaves the button's size unchanged, and ignores the node already used as the normal picture.
    void setDisabledImage(engine::Node* node);
    engine::Node* getNormalImage() const { return normalImage; }
    engine::Node* getDisabledImage() const { return disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    virtual void updateImagesVisibility();

    std::string getDescription() const override { return "ScaleButton"; }

protected:
    ScaleButton() = default;

private:
    static constexpr int kImageTag = 3;
    // Lets scaleTo() stop the running scale without ending the button's other actions.
    static constexpr int kScaleActionTag = 0x5ca1e;
    void placeImage(engine::Node* node);
    void scaleTo(float scale);

    engine::Node* normalImage = nullptr;    // children
    engine::Node* disabledImage = nullptr;
};
