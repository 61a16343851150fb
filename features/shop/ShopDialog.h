#pragma once

#include "core/dialog/PlaneDialog.h"

// The coin shop. So far only the frame the top bar opens: backdrop, close button and the pop-in and
// pop-out animations; the six offer rows come with the store feature.
class ShopDialog : public PlaneDialog {
public:
    static ShopDialog* create(engine::Node* parent, int zOrder);
    bool init() override;
    void show() override;
    void dismiss() override;
    void onClickCloseButton(engine::Ref* sender);

    std::string getDescription() const override { return "ShopDialog"; }
};
