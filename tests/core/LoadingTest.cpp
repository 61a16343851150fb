// The loading-scene base: stages, percentages, pixel formats and frame gaps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loading/ILoading.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/TextureCache.h"
#include "tests/core/support/SceneFixture.h"

namespace {

// A loading that records its progress, so tests can compare the sequence of percentages, the
// number of endings and, when watched, the order of events around its destruction.
class ProbeLoading : public ILoading {
public:
    // The lists are filled before loadBegan runs. After autorelease the caller holds no reference
    // of its own, so the loading has to be added to a parent before the pool lets go of it.
    static ProbeLoading* create(std::vector<std::string> i, std::vector<std::string> i565, std::vector<std::string> i4444,
                                bool purge) {
        auto* loading = new ProbeLoading();
        loading->init();
        loading->images = std::move(i);
        loading->images565 = std::move(i565);
        loading->images4444 = std::move(i4444);
        loading->plists = {"missing_sheet.plist"};
        loading->purgeTextures = purge;
        loading->autorelease();
        return loading;
    }
    void updateBar() override { percents.push_back(percent); }
    void loadEnded() override { ++ended; }

    // What happened to this scene, kept where it outlives the scene.
    void watch(std::shared_ptr<std::vector<std::string>> log, bool leaveOnFirstImage) {
        events = std::move(log);
        leave = leaveOnFirstImage;
    }
    // The base class goes first, so the request is already under way when the scene is replaced.
    // The log reads the plain image list at listIndex, which makes watching suitable only for
    // loadings that start with such images.
    void loadImages() override {
        ILoading::loadImages();
        if (!events) return;
        events->push_back("asked for " + images[listIndex]);
        // The scene goes away in the frame that asked for the image, before the image can arrive.
        if (leave) engine::Director::getInstance()->replaceScene(engine::Scene::create());
    }
    // The event is logged before the base class handles the image, so even a late delivery would
    // leave a trace.
    void loadImageCallBack(engine::Texture2D* texture) override {
        if (events) events->push_back("image reached the scene");
        ILoading::loadImageCallBack(texture);
    }
    // The cache tells which came first: a texture already stored under the first image's name
    // means the image arrived before the scene was destroyed. A watched loading therefore needs at
    // least one plain image.
    ~ProbeLoading() override {
        if (!events) return;
        const bool arrived = engine::TextureCache::getInstance()->getTextureForKey(images.front()) != nullptr;
        events->push_back(arrived ? "gone after the image arrived" : "gone before the image arrived");
    }

    std::vector<float> percents;
    int ended = 0;
    std::shared_ptr<std::vector<std::string>> events;
    bool leave = false;
};

class LoadingTest : public lvtest::SceneFixture {
protected:
    // The loading joins the scene before it begins, since its work is then driven by frame steps.
    ProbeLoading* start(std::vector<std::string> i, std::vector<std::string> i565, std::vector<std::string> i4444,
                        bool purge = true) {
        ProbeLoading* loading = ProbeLoading::create(std::move(i), std::move(i565), std::move(i4444), purge);
        scene->addChild(loading);
        loading->loadBegan();
        return loading;
    }
    // Frames until the loading ended, at most a bounded number.
    static int framesUntilEnded(const ProbeLoading* loading) {
        // Stepping one frame at a time gives an exact count, starting at 1. Running out of frames
        // gives -1, which the callers' check for a value above 0 catches.
        for (int frames = 1; frames <= 200; ++frames) {
            engine::testing::stepFrames(1);
            if (loading->ended > 0) return frames;
        }
        return -1;
    }
};

TEST_F(LoadingTest, PercentagesCountEveryImageTheSheetsAndTheSubclassStep) {
    struct Case {
        std::vector<std::string> images, images565, images4444;
        std::vector<float> percents;
    };
    // In the first row three images, the sheets and the subclass step make five steps of 20
    // percent. With no images the last two remain, giving 50 and 100. The totals divide 100
    // evenly, which keeps the expected floats whole.
    const Case cases[] = {
        {{"a.png", "b.png"}, {"c.png"}, {}, {20, 40, 60, 80, 100}},
        {{}, {}, {}, {50, 100}},
        {{}, {}, {"d.png", "e.png"}, {25, 50, 75, 100}},
    };
    for (const Case& c : cases) {
        ProbeLoading* loading = start(c.images, c.images565, c.images4444);
        ASSERT_GT(framesUntilEnded(loading), 0);
        EXPECT_EQ(loading->percents, c.percents);
        // One percentage is reported per step, so the total equals the number of recorded updates.
        EXPECT_EQ(loading->getTotal(), static_cast<int>(c.percents.size()));
        EXPECT_TRUE(loading->isResourcesLoaded());
        EXPECT_EQ(loading->getStage(), ILoading::END);
        // The per-frame driver stops with the last stage: no second end.
        engine::testing::stepFrames(5);
        EXPECT_EQ(loading->ended, 1);
        // The next row starts without this loading in the scene, and the pointer must not be used
        // after this.
        loading->removeFromParent();
    }
}

TEST_F(LoadingTest, ImagesLoadInTheirListsPixelFormat) {
    ProbeLoading* loading = start({"plain.png"}, {"tile.png"}, {"icons.png"});
    ASSERT_GT(framesUntilEnded(loading), 0);
    auto* cache = engine::TextureCache::getInstance();
    EXPECT_EQ(cache->getTextureForKey("tile.png")->getPixelFormat(), engine::PixelFormat::RGB565);
    EXPECT_EQ(cache->getTextureForKey("icons.png")->getPixelFormat(), engine::PixelFormat::RGBA4444);
    // This default is static and outlives the loading. If the format of the last list stayed in
    // force, textures loaded later could pick it up.
    EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), engine::PixelFormat::AUTO);
}

TEST_F(LoadingTest, PurgingTexturesFirstWaitsOneDelayedFrame) {
    // The two runs use different images, so the second cannot be shortened by a texture cached in
    // the first.
    const int withPurge = framesUntilEnded(start({"a.png"}, {}, {}, true));
    const int withoutPurge = framesUntilEnded(start({"b.png"}, {}, {}, false));
    // Checking one count is enough: the equality below then forces the other to be positive too.
    ASSERT_GT(withoutPurge, 0);
    // The purge runs in a one-frame delay, which fires on the second frame step.
    EXPECT_EQ(withPurge, withoutPurge + 2);
}

TEST_F(LoadingTest, ImageArrivingAfterTheSceneWentAwayIsIgnored) {
    auto events = std::make_shared<std::vector<std::string>>();
    ProbeLoading* loading = start({"late.png", "next.png"}, {}, {}, false);
    // Watching may start after loadBegan because the first image is asked for in a later frame. A
    // request made inside loadBegan would be missing from the log.
    loading->watch(events, true);
    // Waits for the request and the destruction. From here on the loading pointer is dead and only
    // the shared log may be read.
    ASSERT_TRUE(engine::testing::stepUntil([&] { return events->size() >= 2; }));
    EXPECT_EQ(*events, (std::vector<std::string>{"asked for late.png", "gone before the image arrived"}));

    // Further frames give the image time to arrive after its scene is gone.
    engine::testing::stepFrames(5);
    // The image came in all the same; it reached nothing, and nothing asked for the next one.
    auto* cache = engine::TextureCache::getInstance();
    EXPECT_NE(cache->getTextureForKey("late.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("next.png"), nullptr);
    // The unchanged log is the real proof: a delivery to the destroyed scene would have added a
    // third entry.
    EXPECT_EQ(*events, (std::vector<std::string>{"asked for late.png", "gone before the image arrived"}));
}

}  // namespace
