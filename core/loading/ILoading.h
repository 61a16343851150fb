#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/textures/Texture2D.h"

// The base of every loading scene: images in three pixel formats, one per step, then the sprite
// sheets, then the subclass's own step, one stage at a time with a frame gap between steps. The
// scene ends in `loadEnded`, which the subclass may also call when its server reply comes later.
class ILoading : public engine::Node {
public:
    enum Stage { IMAGES = 1, IMAGES_565 = 2, IMAGES_4444 = 3, PLISTS = 4, LEFT = 5, END = 6 };

    // Wraps this node in a new scene that replaces the running one, without transition.
    virtual void run();
    virtual void loadInit();
    virtual void loadBegan();
    virtual void loadImages();
    virtual void loadImages565();
    virtual void loadImages4444();
    virtual void loadImageCallBack(engine::Texture2D* texture);
    virtual void loadImage565CallBack(engine::Texture2D* texture);
    virtual void loadImage4444CallBack(engine::Texture2D* texture);
    virtual void loadPlistFiles();
    virtual void loadLeft();
    virtual void updateBar();
    virtual void loadEnded();

    void update(float dt) override;

    float getPercent() const { return percent; }
    int getStage() const { return stage; }
    int getTotal() const { return total; }
    bool isResourcesLoaded() const { return resourcesLoaded; }
    bool isNetworkFinished() const { return networkFinished; }

protected:
    // A callback that does nothing once this scene is gone, for work that ends after a scene change.
    template <class F>
    auto whileAlive(F f) const {
        return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)](auto&&... args) {
            if (auto flag = alive.lock(); flag && *flag) f(std::forward<decltype(args)>(args)...);
        };
    }

    ILoading();
    ~ILoading() override;

    std::vector<std::string> images;
    std::vector<std::string> plists;
    std::vector<std::string> images565;
    std::vector<std::string> images4444;
    bool ready = false;
    int frameCount = 0;
    int frameGap = 1;
    int stage = IMAGES;
    int doneCount = 0;
    std::size_t listIndex = 0;
    int total = 0;
    float percent = 0.0f;
    bool resourcesLoaded = false;
    bool networkFinished = false;
    bool purgeTextures = true;

private:
    // One image of the current list, or the next stage when the list is empty.
    void loadFromList(const std::vector<std::string>& list, void (ILoading::*callback)(engine::Texture2D*),
                      engine::PixelFormat format);
    // Counts a finished image of `list`; the stage moves on after its last one.
    void imageDone(const std::vector<std::string>& list, bool resetAlphaFormat);
    void countStep();
    void updatePercent();
    void startUpdates();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
