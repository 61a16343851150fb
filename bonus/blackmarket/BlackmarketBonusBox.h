/*
 * Declares the tappable box of the bonus game: a menu item that passes its tap to a callback and
 * keeps plain pointers to the sprites and label it shows. Those pointers start as null and the
 * getters hand them out unchecked, so a caller has to test them.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/scene/MenuItem.h"

class TextSprite;
namespace engine {
class Ref;
class Sprite;
}  // namespace engine

// One black box: closed until tapped, then open on what it holds (money shines, a clock does not).
class BlackmarketBonusBox : public engine::MenuItemSprite {
public:
    static BlackmarketBonusBox* create(std::function<void(engine::Ref*)> callback);
    using engine::MenuItemSprite::init;
    // The using line above keeps the base class's init overloads callable, which this one would
    // otherwise hide.
    virtual bool init(std::function<void(engine::Ref*)> callback);
    void showMoney(bool isClock, const std::string& text);

    bool isOpen() const { return open_; }
    engine::Sprite* picture() const { return box_; }
    engine::Sprite* money() const { return money_; }
    engine::Sprite* light() const { return light_; }
    engine::Sprite* labelBg() const { return labelBg_; }
    TextSprite* label() const { return label_; }

private:
    BlackmarketBonusBox() = default;

    bool open_ = false;
    engine::Sprite* box_ = nullptr;
    engine::Sprite* money_ = nullptr;
    engine::Sprite* light_ = nullptr;
    engine::Sprite* labelBg_ = nullptr;
    TextSprite* label_ = nullptr;
};
