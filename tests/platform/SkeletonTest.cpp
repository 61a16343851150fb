/*
 * Checks skeleton parsing, the timing of animation tracks and the scene node that plays them. The
 * parsing and track tests work from JSON held in memory and advance an animation state directly
 * with chosen time steps. The node tests write the same JSON to a scratch folder, load it through
 * the engine's file lookup and let stepped frames drive the tracks. Listener calls are recorded
 * with their time and compared with values that follow from the animation lengths of 1.5, 2 and 0
 * seconds.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/AssetPolicy.h"
#include "tests/platform/ScratchFolder.h"

namespace {

using engine::AnimationState;
using engine::SkeletonData;
using engine::TrackEntry;
using Lines = std::vector<std::string>;

// Three animations: "animation" 1.5 s (its last key is a bone key), "idle" 2 s (a deform key), "still"
// without keys.
const char* const kSkeletonJson = R"({
  "skeleton": {"hash": "x", "version": "3.6.53", "width": 200, "height": 100},
  "bones": [{"name": "root"}],
  "slots": [{"name": "a", "bone": "root", "attachment": "a"}],
  "animations": {
    "animation": {
      "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": 10}],
                         "scale": [{"time": 0.75, "x": 2, "y": 2}]}},
      "slots": {"a": {"color": [{"time": 0.5, "color": "ffffffff"}]}}
    },
    "idle": {
      "slots": {"a": {"attachment": [{"time": 0.25, "name": null}]}},
      "deform": {"default": {"a": {"a": [{"time": 2.0, "vertices": [0, 1]}]}}},
      "events": [{"time": 1.0, "name": "hit"}]
    },
    "still": {}
  }
})";

// A parse failure is reported with the parser's message but does not stop the caller, which then
// gets a null pointer. A test that dereferences the result must assert on it first.
std::shared_ptr<SkeletonData> loadData(float scale = 1.0f) {
    std::string error;
    auto data = SkeletonData::parse(kSkeletonJson, scale, error);
    EXPECT_TRUE(data) << error;
    return data;
}

TEST(SkeletonData, ReadsAnimationLengthsInOrderAndTheScaledSize) {
    auto data = loadData(0.5f);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->animations().size(), 3u);
    EXPECT_EQ(data->animations()[0].name, "animation");
    // The length is the time of the latest key over all timelines: the rotation key at 1.5
    // outlasts the scale key at 0.75 and the colour key at 0.5. In "idle" the deform key at 2.0
    // outlasts the event at 1.0.
    EXPECT_FLOAT_EQ(data->animations()[0].duration, 1.5f);
    EXPECT_EQ(data->animations()[1].name, "idle");
    EXPECT_FLOAT_EQ(data->animations()[1].duration, 2.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("still")->duration, 0.0f);
    EXPECT_EQ(data->findAnimation("run"), nullptr);
    // The scale given to the parser applies to the size in the header, 200 x 100 times 0.5, and
    // leaves the durations alone.
    EXPECT_FLOAT_EQ(data->width(), 100.0f);
    EXPECT_FLOAT_EQ(data->height(), 50.0f);

    // Each text must give null and a message. The last one opens 100000 arrays, which a parser
    // recursing once per bracket without a limit could answer by running out of stack.
    const struct {
        const char* name;
        std::string text;
    } bad[] = {{"truncated", std::string(kSkeletonJson).substr(0, 80)},
               {"not an object", "[1, 2]"},
               {"deep", std::string(100000, '[')}};
    for (const auto& c : bad) {
        std::string error;
        EXPECT_EQ(SkeletonData::parse(c.text, 1.0f, error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(SkeletonData, ReadsThePageNamesOfAnAtlas) {
    const char* atlas =
        "\nwild.png\nsize: 512,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "body\n  rotate: false\n  xy: 2, 2\n  size: 100, 100\n  orig: 100, 100\n  offset: 0, 0\n  index: -1\n"
        "\nwild2.png\r\nsize: 64,64\r\nglow\r\n  xy: 0, 0\r\n";
    // A page name is the first line after a blank one, so the regions "body" and "glow" are not
    // taken for pages. The second page has CRLF line ends, and its name must come out without the
    // carriage return.
    EXPECT_EQ(SkeletonData::parseAtlasPages(atlas), (Lines{"wild.png", "wild2.png"}));
}

// Steps the state by a fixed frame and writes each listener call with the virtual time it fired at.
class TrackTimeline {
public:
    // Build the timeline before starting any animation: start listeners fire inside setAnimation,
    // and those calls are expected in the list at 0.00. The listeners capture this object, so the
    // state must not be stepped after it is gone.
    explicit TrackTimeline(AnimationState& state) : state_(state) {
        state.setStartListener([this](TrackEntry* e) { note("start", e); });
        state.setCompleteListener([this](TrackEntry* e) { note("complete", e); });
        state.setEndListener([this](TrackEntry* e) { note("end", e); });
    }

    void run(float dt, int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            // The time is set before the update, so a listener called within it is noted at the
            // time the step ends. Multiplying the frame number avoids the rounding error a running
            // sum would gather.
            time_ = frame_ * static_cast<double>(dt);
            state_.update(dt);
        }
    }

    Lines lines;

private:
    void note(const char* what, TrackEntry* e) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.2f %s %s", time_, what, e->getAnimationName().c_str());
        lines.push_back(buffer);
    }

    AnimationState& state_;
    int frame_ = 0;
    double time_ = 0.0;
};

TEST(AnimationState, ListenersFireAtTheTimesTheAnimationLengthsGive) {
    // Each case sets up its tracks at time 0, is stepped for the given seconds and must produce
    // exactly these lines, in this order.
    const struct {
        const char* name;
        std::function<void(AnimationState&)> setUp;
        float seconds;
        Lines expected;
    } cases[] = {
        {"once", [](AnimationState& s) { s.setAnimation(0, "animation", false); }, 4.0f,
         {"0.00 start animation", "1.50 complete animation"}},
        {"looping", [](AnimationState& s) { s.setAnimation(0, "animation", true); }, 4.5f,
         {"0.00 start animation", "1.50 complete animation", "3.00 complete animation", "4.50 complete animation"}},
        {"queued after a looping cycle",
         [](AnimationState& s) {
             s.setAnimation(0, "animation", true);
             // With no delay given, the queued entry waits for the end of the current loop cycle,
             // here 1.5. The 2 s animation then completes at 3.5.
             s.addAnimation(0, "idle", false);
         },
         5.0f,
         {"0.00 start animation", "1.50 complete animation", "1.50 end animation", "1.50 start idle",
          "3.50 complete idle"}},
        {"queued with a delay",
         [](AnimationState& s) {
             s.setAnimation(0, "idle", true);
             // A positive delay counts from the start of the entry before it. The 2 s animation is
             // cut off at 0.5 and so ends without a complete call, and the next one completes at
             // 0.5 + 1.5 = 2.0.
             s.addAnimation(0, "animation", false, 0.5f);
         },
         2.5f,
         {"0.00 start idle", "0.50 end idle", "0.50 start animation", "2.00 complete animation"}},
        {"queued with a negative delay",
         [](AnimationState& s) {
             s.setAnimation(0, "idle", false);
             // A negative delay counts back from the end of the entry before it: 2.0 - 0.5 = 1.5.
             // That entry again ends without completing.
             s.addAnimation(0, "animation", false, -0.5f);
         },
         3.5f,
         {"0.00 start idle", "1.50 end idle", "1.50 start animation", "3.00 complete animation"}},
        {"chain of three",
         [](AnimationState& s) {
             s.setAnimation(0, "animation", false);
             // Delays chain from entry to entry, so the switches fall at 1.5 and at 1.5 + 2 = 3.5.
             s.addAnimation(0, "idle", false);
             s.addAnimation(0, "animation", true);
         },
         5.0f,
         {"0.00 start animation", "1.50 complete animation", "1.50 end animation", "1.50 start idle",
          "3.50 complete idle", "3.50 end idle", "3.50 start animation", "5.00 complete animation"}},
        {"added to an empty track after a delay", [](AnimationState& s) { s.addAnimation(1, "animation", false, 1.0f); },
         3.0f, {"1.00 start animation", "2.50 complete animation"}},
        {"replaced", [](AnimationState& s) {
             s.setAnimation(0, "animation", true);
             s.addAnimation(0, "still", false);
             // The playing entry ends at once and the new one starts in the same instant. The
             // dropped entry never started, so it gets no listener call at all.
             s.setAnimation(0, "idle", false);  // drops the queued "still"
         },
         2.0f, {"0.00 start animation", "0.00 end animation", "0.00 start idle", "2.00 complete idle"}},
        {"two tracks side by side",
         [](AnimationState& s) {
             s.setAnimation(0, "idle", false);
             s.setAnimation(1, "animation", true);
         },
         3.0f,
         {"0.00 start idle", "0.00 start animation", "1.50 complete animation", "2.00 complete idle",
          "3.00 complete animation"}},
        {"state time scale", [](AnimationState& s) {
             // The state's scale shortens the 1.5 s cycle to 0.75 s of stepped time. The next case
             // scales the entry by 0.5 instead, which stretches it to 3 s.
             s.setTimeScale(2.0f);
             s.setAnimation(0, "animation", true);
         },
         1.5f, {"0.00 start animation", "0.75 complete animation", "1.50 complete animation"}},
        {"entry time scale", [](AnimationState& s) { s.setAnimation(0, "animation", false)->setTimeScale(0.5f); },
         3.5f, {"0.00 start animation", "3.00 complete animation"}},
        {"no keys", [](AnimationState& s) { s.setAnimation(0, "still", false); }, 1.0f,
         {"0.00 start still", "0.25 complete still"}},
    };
    for (const auto& c : cases) {
        AnimationState state(loadData());
        TrackTimeline timeline(state);
        c.setUp(state);
        // A step of 0.25 and the times in the table are exact in binary, so the division gives a
        // whole number and the cast loses no frame.
        timeline.run(0.25f, static_cast<int>(c.seconds / 0.25f));
        EXPECT_EQ(timeline.lines, c.expected) << c.name;
    }
}

TEST(AnimationState, FrameStepsAddUpToTheLengthWithoutDrift) {
    AnimationState state(loadData());
    int completedAtFrame = 0;
    int frame = 0;
    state.setAnimation(0, "animation", true)->setCompleteListener([&](TrackEntry*) {
        // Only the first completion is kept, since the looping animation completes again within
        // the 200 frames. The loop variable is declared outside the loop so that the listener can
        // read it.
        if (completedAtFrame == 0) completedAtFrame = frame;
    });
    for (frame = 1; frame <= 200; ++frame) {
        state.update(1.0f / 60.0f);
    }
    // 1.5 s is 90 frames of 1/60 s. That step has no exact float value, so a sum that came out
    // slightly short would complete a frame late, at 91.
    EXPECT_EQ(completedAtFrame, 90);
}

TEST(AnimationState, TimeLeftOverWhenAQueuedEntryTakesOverIsCarriedIntoIt) {
    AnimationState state(loadData());
    state.setAnimation(0, "animation", false);
    TrackEntry* idle = state.addAnimation(0, "idle", true);
    // One step longer than the first animation: 1.5 s use it up and the remaining 0.5 s must go to
    // the queued entry rather than be lost.
    state.update(2.0f);
    ASSERT_EQ(state.getCurrent(0), idle);
    EXPECT_FLOAT_EQ(idle->getTrackTime(), 0.5f);
    state.update(2.25f);
    // Track time runs on to 2.75, while animation time wraps at the 2 s length and gives 0.75.
    EXPECT_FLOAT_EQ(idle->getAnimationTime(), 0.75f);  // looped once
}

TEST(AnimationState, ClearingEndsWhatPlaysAndDropsWhatWaits) {
    AnimationState state(loadData());
    TrackTimeline timeline(state);
    state.setAnimation(0, "animation", true);
    state.addAnimation(0, "idle", false);
    // Track 1 stays empty, so clearing also has to cope with a gap between used tracks.
    state.setAnimation(2, "idle", false);
    state.clearTracks();
    EXPECT_EQ(state.getCurrent(0), nullptr);
    // Three seconds after the clear, enough for either animation to complete, must add no line.
    // The queued "idle" of track 0 leaves no trace because it never started.
    timeline.run(0.25f, 12);
    EXPECT_EQ(timeline.lines, (Lines{"0.00 start animation", "0.00 start idle", "0.00 end animation", "0.00 end idle"}));
}

TEST(AnimationState, AListenerMayStartTheNextAnimation) {
    AnimationState state(loadData());
    TrackTimeline timeline(state);
    state.setAnimation(0, "animation", false)->setCompleteListener([&](TrackEntry*) {
        // Replaces the entry whose complete listener is running, in the middle of the state's
        // update. The old entry's end call must still follow its complete call before the new one
        // starts.
        state.setAnimation(0, "idle", false);
    });
    timeline.run(0.25f, 16);
    EXPECT_EQ(timeline.lines, (Lines{"0.00 start animation", "1.50 complete animation", "1.50 end animation",
                                     "1.50 start idle", "3.50 complete idle"}));
}

TEST(AnimationState, AnUnknownAnimationIsRefusedAndLogged) {
    engine::SystemLog::setCapturing(true);
    AnimationState state(loadData());
    TrackEntry* playing = state.setAnimation(0, "idle", true);
    EXPECT_EQ(state.setAnimation(0, "run", false), nullptr);
    EXPECT_EQ(state.addAnimation(0, "run", false), nullptr);
    // A refused name leaves the track as it was, so a caller who ignores the null result keeps the
    // animation that was playing.
    EXPECT_EQ(state.getCurrent(0), playing);
    auto records = engine::SystemLog::takeCaptured();
    // Switched off before the assertion below, which leaves the test when it fails and would
    // otherwise leave capturing on for later tests.
    engine::SystemLog::setCapturing(false);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "animation not found: run");
}

}  // namespace

// The skeleton node on the virtual clock.
namespace {

using engine::SkeletonAnimation;

class SkeletonNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        engine::FileUtils::resetInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder.path());
        // Tests reuse the same relative file names in folders of their own, so skeletons kept from
        // an earlier test must go before anything is loaded.
        SkeletonAnimation::purgeCache();
        folder.write("skeleton/wild.json", kSkeletonJson);
        folder.write("skeleton/wild.atlas", "wild.png\nsize: 64,64\nbody\n  xy: 0, 0\n");
        engine::SystemLog::setCapturing(true);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // The clock has already moved by one frame when a test body begins, so times are measured
        // from a start value and not from zero.
        engine::testing::stepFrames(1);
    }
    // Runs before the fixture's members are destroyed, so the scratch folder still exists while
    // the engine and the file lookup that points into it are reset.
    void TearDown() override {
        engine::SystemLog::setCapturing(false);
        engine::testing::resetEngine();
        engine::FileUtils::resetInstance();
    }

    double now() const { return engine::Director::getInstance()->getTotalTime(); }

    lvtest::ScratchFolder folder;
    engine::Scene* scene = nullptr;
};

TEST_F(SkeletonNodeTest, ListenersFollowTheVirtualClockWhileTheNodeIsOnStage) {
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithJsonFile("skeleton/wild.json", "skeleton/wild.atlas", 2);
    ASSERT_TRUE(skeleton);
    EXPECT_FALSE(skeleton->isPlaceholder());
    EXPECT_FLOAT_EQ(skeleton->getFirstAnimationDuration(), 1.5f);
    EXPECT_EQ(skeleton->getAnimationNames(), (Lines{"animation", "idle", "still"}));
    // The last argument of the create call is the scale: a width of 200 times 2.
    EXPECT_FLOAT_EQ(skeleton->getSkeletonSize().width, 400);
    scene->addChild(skeleton);

    const double start = now();
    std::vector<double> completions;
    skeleton->setAnimation(0, "animation", true);
    skeleton->setCompleteListener([&](TrackEntry*) { completions.push_back(now() - start); });
    // The extra 0.1 s leaves room for the second completion to land a frame late, and is far from
    // the third at 4.5.
    engine::testing::stepSeconds(3.1);
    ASSERT_EQ(completions.size(), 2u);
    // A completion is seen only when a frame is stepped, so it may be off by up to one frame, with
    // a little added for rounding.
    EXPECT_NEAR(completions[0], 1.5, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(completions[1], 3.0, 1.0 / 60 + 1e-6);

    // Off stage the tracks stand still.
    skeleton->retain();
    // Without cleanup and with a reference held, the node keeps its current track entry, whose
    // time can then be compared across a second off stage.
    skeleton->removeFromParentAndCleanup(false);
    const float frozen = skeleton->getCurrent()->getTrackTime();
    engine::testing::stepSeconds(1.0);
    EXPECT_FLOAT_EQ(skeleton->getCurrent()->getTrackTime(), frozen);
    skeleton->release();
}

TEST_F(SkeletonNodeTest, AMissingSkeletonPlaysAPlaceholderOrIsNullWhenStrict) {
    SkeletonAnimation* placeholder = SkeletonAnimation::createWithJsonFile("skeleton/none.json", "skeleton/none.atlas");
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isPlaceholder());
    scene->addChild(placeholder);
    bool completed = false;
    // A placeholder has no skeleton file behind it, yet it must accept the animation name and call
    // the complete listener within 1.05 s, so code waiting for that call goes on.
    ASSERT_TRUE(placeholder->setAnimation(0, "animation", false));
    placeholder->setCompleteListener([&](TrackEntry*) { completed = true; });
    engine::testing::stepSeconds(1.05);
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine::SystemLog::takeCaptured().size(), 1u);

    // From here on the same call returns null instead of a placeholder, so callers must check the
    // result in this mode.
    engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("skeleton/none.json", "skeleton/none.atlas"), nullptr);
    // A skeleton without its atlas is missing too.
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("skeleton/wild.json", "skeleton/none.atlas"), nullptr);
}

TEST_F(SkeletonNodeTest, ACopyPlaysTheSameDataOnTracksOfItsOwn) {
    // A placeholder too: a copy of it is no second placeholder.
    for (const char* file : {"skeleton/wild", "skeleton/none"}) {
        SCOPED_TRACE(file);
        const std::string base = file;
        SkeletonAnimation* first = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas");
        ASSERT_TRUE(first);
        SkeletonAnimation* copy = SkeletonAnimation::createWithData(*first);
        ASSERT_TRUE(copy);
        // Compares pointers: the parsed data is shared, not read or copied again. Only the track
        // state belongs to each node.
        EXPECT_EQ(copy->getSkeletonData(), first->getSkeletonData());
        EXPECT_EQ(copy->getSkeletonFile(), first->getSkeletonFile());
        EXPECT_EQ(copy->isPlaceholder(), first->isPlaceholder());
        scene->addChild(first);
        scene->addChild(copy);
        first->setAnimation(0, "animation", false);
        engine::testing::stepSeconds(0.5);
        EXPECT_EQ(copy->getCurrent(), nullptr) << "the copy's tracks are its own";
        // Started half a second after the first, so the copy stands at 0 while the original is
        // near 0.5. Shared tracks would show the same time on both.
        copy->setAnimation(0, "animation", false);
        EXPECT_NEAR(first->getCurrent()->getTrackTime(), 0.5f, 1.0 / 60 + 1e-6);
        EXPECT_FLOAT_EQ(copy->getCurrent()->getTrackTime(), 0.0f);
    }
}

TEST_F(SkeletonNodeTest, AnUnreadableSkeletonIsReportedOnceAndTreatedAsMissing) {
    folder.write("skeleton/broken.json", "{\"animations\": {\"animation\": ");
    // The atlas is present, so the cut-off JSON is the only reason for the failure.
    folder.write("skeleton/broken.atlas", "broken.png\n");
    auto* first = SkeletonAnimation::createWithJsonFile("skeleton/broken.json", "skeleton/broken.atlas");
    // The second request for the same file must still give a node but add no further log records.
    auto* second = SkeletonAnimation::createWithJsonFile("skeleton/broken.json", "skeleton/broken.atlas");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isPlaceholder());
    // One error for the file that does not read, one warning for the placeholder.
    auto records = engine::SystemLog::takeCaptured();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].priority, engine::SystemLog::Priority::Error);

    engine::AssetPolicy::getInstance()->setMode(engine::AssetPolicy::Mode::Strict);
    // The file exists but does not parse, and strict mode answers as it does for an absent one,
    // with null.
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("skeleton/broken.json", "skeleton/broken.atlas"), nullptr);
}

}  // namespace
