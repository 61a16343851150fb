/*
 * Keeps a scissors count hidden under a cloth until showTable() sets the number, makes it visible
 * and draws the cloth aside.
 */
#include "bonus/supermarket/ScissorTable.h"

#include <new>

#include "bonus/supermarket/ScissorCountNode.h"
#include "platform/actions/ActionEase.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

ScissorTable* ScissorTable::create() {
    auto* table = new (std::nothrow) ScissorTable();
    return table ? engine::made(table) : nullptr;
}

ScissorTable::~ScissorTable() {
    if (cloth_) cloth_->release();
    if (count_) count_->release();
}

bool ScissorTable::init() {
    if (!Node::init()) return false;
    setName("ScissorTable");
    cloth_ = engine::Sprite::createWithSpriteFrameName("cloth.png");
    count_ = ScissorCountNode::create();
    if (!cloth_ || !count_) return false;
    cloth_->retain();
    count_->retain();
    // Anchored at its left edge, the cloth shrinks towards that side when showTable() scales its
    // width.
    cloth_->setAnchorPoint(engine::Vec2(0, 0.5f));
    cloth_->setPositionX(-154.5f);
    count_->setVisible(false);
    addChild(count_);
    // Added after the count at the same depth, so the cloth is drawn over it.
    addChild(cloth_);
    return true;
}

void ScissorTable::showTable(int n) {
    if (!count_ || !cloth_) return;
    count_->setCount(n);
    count_->setVisible(true);
    // Stopping earlier actions keeps two pulls from running at once. The cloth narrows to a fifth
    // of its width in 0.5 s, then fades in 0.3 s.
    cloth_->stopAllActions();
    cloth_->runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.2f, 1.0f)),
                                               engine::FadeOut::create(0.3f)));
}
