#pragma once

#include "core/dialog/PlaneDialog.h"

// A dialog whose content slides in from one point to another and back out again.
class SlideDialog : public PlaneDialog {
public:
    void show() override;
    void dismiss() override;
    virtual void setSlidePosition(const engine::Vec2& from, const engine::Vec2& to);

protected:
    engine::Vec2 slideStart;
    engine::Vec2 slideEnd;
};
