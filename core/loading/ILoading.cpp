/*
 * Runs a loading scene as a small state machine driven by the frame update. `loadBegan` arms it,
 * and `update` waits out the frame gap, clears `ready` and starts the step of the current stage.
 * That step, or the texture callback it waits for, moves the counters on and sets `ready` again,
 * so the next image is not requested before the last one is in. `doneCount` against `total` gives
 * the percentage.
 */
#include "core/loading/ILoading.h"

#include "core/actions/DelayFrame.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/Texture2D.h"
#include "platform/textures/TextureCache.h"

ILoading::ILoading() = default;

// Pending texture callbacks hold their own reference to the flag, so it outlives this node and
// they can still read it.
ILoading::~ILoading() { *alive_ = false; }

void ILoading::run() {
    auto* scene = engine::Scene::create();
    scene->addChild(this);
    engine::Director::getInstance()->replaceScene(scene);
}

void ILoading::loadInit() {}

void ILoading::loadBegan() {
    ready = true;
    // The 2 covers the plist step and the `loadLeft` step, so three images make a total of 5. The
    // lists must be filled before this, as later entries are not in the total.
    total = static_cast<int>(images.size() + images565.size() + images4444.size()) + 2;
    if (!purgeTextures) {
        startUpdates();
        return;
    }
    // No step can run until the purge is over, so it cannot drop images this scene has just
    // loaded.
    runAction(DelayFrame::create(1, [this] {
        engine::TextureCache::getInstance()->removeUnusedTextures();
        startUpdates();
    }));
}

void ILoading::startUpdates() { scheduleUpdate(); }

void ILoading::update(float) {
    if (!ready) return;
    if (frameCount < frameGap) {
        ++frameCount;
        return;
    }
    // Cleared before the step, since a step may set it again before it returns; clearing it
    // afterwards would stall the scene.
    ready = false;
    frameCount = 0;
    switch (stage) {
        case IMAGES: loadImages(); break;
        case IMAGES_565: loadImages565(); break;
        case IMAGES_4444: loadImages4444(); break;
        case PLISTS: loadPlistFiles(); break;
        case LEFT: loadLeft(); break;
        case END:
            unscheduleUpdate();
            resourcesLoaded = true;
            loadEnded();
            break;
        default: break;
    }
}

void ILoading::loadFromList(const std::vector<std::string>& list, void (ILoading::*callback)(engine::Texture2D*),
                            engine::PixelFormat format) {
    if (listIndex >= list.size()) {
        // An empty list costs a frame gap but no step.
        ++stage;
        listIndex = 0;
        ready = true;
        return;
    }
    // The scene may go away before the texture is in; its callback then does nothing.
    std::shared_ptr<bool> alive = alive_;
    engine::TextureCache::getInstance()->addImageAsync(
        list[listIndex],
        [this, alive, callback](engine::Texture2D* texture) {
            if (*alive) (this->*callback)(texture);
        },
        format);
}

void ILoading::loadImages() { loadFromList(images, &ILoading::loadImageCallBack, engine::PixelFormat::AUTO); }

void ILoading::loadImages565() {
    loadFromList(images565, &ILoading::loadImage565CallBack, engine::PixelFormat::RGB565);
}

void ILoading::loadImages4444() {
    loadFromList(images4444, &ILoading::loadImage4444CallBack, engine::PixelFormat::RGBA4444);
}

void ILoading::loadImageCallBack(engine::Texture2D*) { imageDone(images, false); }

void ILoading::loadImage565CallBack(engine::Texture2D*) { imageDone(images565, true); }

void ILoading::loadImage4444CallBack(engine::Texture2D*) { imageDone(images4444, true); }

// The callbacks ignore their texture, so a null one counts as a step like any other.
void ILoading::imageDone(const std::vector<std::string>& list, bool resetAlphaFormat) {
    ++doneCount;
    ++listIndex;
    updatePercent();
    if (listIndex >= list.size()) {
        ++stage;
        listIndex = 0;
        if (resetAlphaFormat) engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::AUTO);
    }
    ready = true;
}

void ILoading::loadPlistFiles() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& plist : plists) frames->addSpriteFramesWithFile(plist);
    countStep();
}

void ILoading::loadLeft() { countStep(); }

void ILoading::countStep() {
    ++doneCount;
    ++stage;
    updatePercent();
    ready = true;
}

void ILoading::updatePercent() {
    // Two steps of 5 give 40. The total is 0 until `loadBegan` has run.
    percent = total > 0 ? static_cast<float>(doneCount) * 100.0f / static_cast<float>(total) : 0.0f;
    updateBar();
}

void ILoading::updateBar() {}

void ILoading::loadEnded() {}
