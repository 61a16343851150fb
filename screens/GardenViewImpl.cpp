/*
 * Replaces the general screen's sliced backdrop with two whole images, one behind the reels and
 * one in front as a frame. The rest of the setup is inherited: initWithControl runs after
 * construction, so its call to createBg reaches this override.
 */
#include "screens/GardenViewImpl.h"

#include <new>

#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "platform/base/Create.h"
#include "platform/scene/Sprite.h"

GardenViewImpl* GardenViewImpl::create(GameBaseControl* control) {
    auto* view = new (std::nothrow) GardenViewImpl();
    if (!view) return nullptr;
    return engine::made(view, [control](GardenViewImpl* v) { return v->initWithControl(control); });
}

void GardenViewImpl::createBg() {
    const SourceTable& table = *SceneType::_currentPtr->sourceTable;
    const engine::Vec2 centre = ScreenAdapter::center(0, 0);
    if (auto* frame = engine::Sprite::create(table.overlayImage)) {
        frame->setName("backdropFrame");
        frame->setPosition(centre);
        // Height 12 is the one the general screen gives the backdrop pieces above and below its
        // window.
        addChild(frame, 12);
    }
    if (auto* backdrop = engine::Sprite::create(table.backdropImage)) {
        backdrop->setName("backdrop");
        backdrop->setPosition(centre + engine::Vec2(0, 10));
        addChild(backdrop, -1);
    }
}
