#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/skeleton/SkeletonAnimation.h"

class ItemAddtionDelegate;

namespace engine {
class Action;
class Sprite;
}  // namespace engine

// One symbol cell of a reel: the symbol's picture, optionally a skeletal animation that stands in
// for the picture while the cell is highlighted, and an overlay shown on one symbol.
class ItemImpl : public engine::Node {
public:
    // A cell showing a random symbol of the current venue; null when its picture cannot be made.
    static ItemImpl* create();
    // A cell showing `symbol` at big-icon size `size`.
    static ItemImpl* create(int symbol, int size = 0);

    // The sprite frame of a symbol at a big-icon size: "item3.png", "x2_item3.png", "x3_item3.png".
    static std::string pictureName(int symbol, int size);

    bool init() override;

    // The picture keeps the cell's big-icon size; the overlay shows exactly on its symbol.
    void change(int symbol);
    void change(int symbol, int size);
    // A random symbol of the venue; the overlay stays as it was.
    void random();
    // A short pulse: the cell settled showing a special symbol.
    void excited();
    // Highlight a hidden cell: it shows and runs a copy of `action`, or, when it has a hidden
    // skeleton, plays the skeleton's "animation" once instead of its picture.
    void showAnimation(engine::Action* action);
    // Ends a highlight: the cell hides and its picture comes back.
    void stopAnimation();
    // Replaces the overlay (null: none) and the symbol it shows on.
    void setAddtionNodeAndIndex(ItemAddtionDelegate* addition, int onSymbol);

    static constexpr const char* kAnimation = "animation";
    static constexpr int kOverlayZOrder = 10;

    // Set by the presentations, which keep their skeletons in pools; the cell holds a reference so a
    // skeleton handed back never dangles here.
    engine::RefPtr<engine::SkeletonAnimation> skeleton;
    int symbol = 0;
    int size = 0;
    engine::Sprite* sprite = nullptr;  // a child
    int overlayIndex = -1;
    ItemAddtionDelegate* overlay = nullptr;  // a child

private:
    void showPicture();
    void updateOverlay();
};
