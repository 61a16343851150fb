#pragma once

#include "platform/scene/Node.h"

class TextSprite;
namespace engine {
class Sprite;
}  // namespace engine

// The scissors icon with its count beside it, the pair centred on the node.
class ScissorCountNode : public engine::Node {
public:
    static ScissorCountNode* create();
    bool init() override;
    void setCount(int n);

    engine::Sprite* icon() const { return icon_; }
    TextSprite* label() const { return label_; }
    ~ScissorCountNode() override;

private:
    engine::Sprite* icon_ = nullptr;
    TextSprite* label_ = nullptr;
};
