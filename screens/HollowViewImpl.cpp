/*
 * Builds up to three backdrop parts around the screen's centre, at depths fitted to the inherited
 * reel and line layers. The image and animation names come from the current venue's source table,
 * so SceneType::_currentPtr must be set before createBg runs. A part that cannot be made is left
 * out and the others still appear.
 */
#include "screens/HollowViewImpl.h"

#include <new>
#include <string>

#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "platform/base/Create.h"
#include "core/log/logx.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

HollowViewImpl* HollowViewImpl::create(GameBaseControl* control) {
    auto* view = new (std::nothrow) HollowViewImpl();
    if (!view) return nullptr;
    return engine::made(view, [control](HollowViewImpl* v) { return v->initWithControl(control); });
}

void HollowViewImpl::createBg() {
    const SourceTable& table = *SceneType::_currentPtr->sourceTable;
    const engine::Vec2 centre = ScreenAdapter::center(0, 0);
    if (auto* backdrop = engine::Sprite::create(table.backdropImage)) {
        backdrop->setName("backdrop");
        backdrop->setPosition(centre + engine::Vec2(5, 29));
        addChild(backdrop, -1);
    }
    // Depth 12 lies over kReelZ (10) and under kLineZ (14), so the frame covers the reels' edges
    // but not the lines; the animation at 13 fits between.
    if (auto* frame = engine::Sprite::create(table.overlayImage)) {
        frame->setName("backdropFrame");
        frame->setPosition(centre);
        addChild(frame, 12);
    }
    if (table.backgroundAnimation.empty()) return;
    const std::string& base = table.backgroundAnimation;
    auto* animation = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    if (!animation) {
        // The screen plays on without it; the backdrop alone still frames the reels.
        logx::error("background animation %s not loaded", base.c_str());
        return;
    }
    animation->setName("backgroundAnimation");
    animation->setAnimation(0, "animation", true);
    animation->setPosition(centre + engine::Vec2(5, 26));
    addChild(animation, 13);
}
