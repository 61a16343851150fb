#pragma once

#include <functional>
#include <string>

#include "platform/base/Geometry.h"

class PlaneDialog;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The frame the dialogs of the top bar share: placed at the screen centre in the top bar's space (its
// origin is the screen's top-left corner), a backdrop whose size is the dialog's, a close button.
namespace topbardialog {
void place(PlaneDialog* dialog);
engine::Sprite* addBackdrop(PlaneDialog* dialog, const std::string& frameName, int zOrder = 0);
// The close button plays "click" and dismisses.
void addCloseButton(PlaneDialog* dialog, const engine::Vec2& position, float scale = 1.0f);
}  // namespace topbardialog
