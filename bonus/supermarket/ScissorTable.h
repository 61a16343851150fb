#pragma once

#include "platform/scene/Node.h"

class ScissorCountNode;
namespace engine {
class Sprite;
}  // namespace engine

// One board's content: the scissors count under a cloth that is pulled away when the board shows it.
class ScissorTable : public engine::Node {
public:
    static ScissorTable* create();
    bool init() override;
    void showTable(int n);

    engine::Sprite* cloth() const { return cloth_; }
    ScissorCountNode* count() const { return count_; }
    ~ScissorTable() override;

private:
    engine::Sprite* cloth_ = nullptr;
    ScissorCountNode* count_ = nullptr;
};
