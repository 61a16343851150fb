/*
 * Drives the director frame by frame and checks when scenes enter, leave and die, how the clock
 * runs and how a design size is fitted to a screen. Scene changes are only requested by a call and
 * happen in the next frame step, so the tests alternate requests with stepFrames. Scenes write
 * their life-cycle calls with frame numbers into a shared journal, and comparing the whole journal
 * checks order and timing together. At 60 frames a second a 0.8 s fade lasts 48 frames, which
 * explains most of the expected numbers.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/director/Application.h"
#include "platform/director/GLView.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/TransitionScene.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/testing/TreeDump.h"

using namespace engine;
using namespace engine::testing;

namespace {

// A scene that notes its life-cycle calls with the frame they happen in, as "name:call@frame".
class JournalScene : public Scene {
public:
    // The journal must not be null and must outlive the scene, because even the destructor writes
    // to it. The scene is returned autoreleased: unless something retains it, the pool frees it at
    // the end of a frame step.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = new JournalScene();
        scene->init();
        scene->setName(name);
        scene->journal_ = journal;
        scene->autorelease();
        return scene;
    }
    // Runs before the base destructors, so getName() still works here.
    ~JournalScene() override { note("destroyed"); }
    // The base call comes first in each of these overrides, so an entry is written once the
    // scene's own work for that call is done.
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        Scene::cleanup();
        note("cleanup");
    }

private:
    void note(const std::string& call) {
        // The frame count is read at the moment of the call, giving entries such as "a:enter@1".
        journal_->push_back(getName() + ":" + call + "@" + std::to_string(Director::getInstance()->getTotalFrames()));
    }
    std::vector<std::string>* journal_ = nullptr;
};

class DirectorTest : public lvtest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The base SetUp has already run a scene for one frame. Without this reset every expected
        // frame number would be one too high.
        Director::getInstance()->reset();  // start the frame count at 0 with no scene
    }
    Director* director() const { return Director::getInstance(); }
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextFrameStep) {
    auto* a = JournalScene::create("a", &journal);
    director()->runWithScene(a);
    // runWithScene only queues the scene; the first step puts it on stage.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), a);

    director()->replaceScene(JournalScene::create("b", &journal));
    EXPECT_EQ(director()->getRunningScene(), a);
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
    // The scene left behind is let go before the new one enters.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter@1", "a:entered@1", "a:leaving@2", "a:exit@2",
                                                 "a:cleanup@2", "a:destroyed@2", "b:enter@2", "b:entered@2"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, PushWithAFadeAndPopBackCallBothScenesInOrderAndOnTime) {
    auto* a = JournalScene::create("a", &journal);
    director()->runWithScene(a);
    stepFrames(1);
    journal.clear();

    auto* b = JournalScene::create("b", &journal);
    director()->pushScene(TransitionFade::create(0.8f, b));
    // The fade starts in frame 2 and is halfway 24 frames later, in frame 26, which is 25 steps
    // after frame 1.
    stepFrames(25);  // halfway the curtain is down and the new scene shows
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    // Input stays off while a transition runs and comes back when it ends.
    EXPECT_FALSE(director()->getEventDispatcher()->isInputEnabled());
    EXPECT_EQ(dumpTree(),
              "TransitionFade at (0, 0) size 960x640\n"
              "  Scene \"a\" hidden\n"
              "  Scene \"b\" at (0, 0) size 960x640\n"
              "  LayerColor at (0, 0) size 960x640 colour (0, 0, 0)\n");
    // 25 + 24 = 49 steps after frame 1 lead to frame 50, the last frame of the fade.
    stepFrames(24);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_TRUE(director()->getEventDispatcher()->isInputEnabled());
    // Scene a stays on the stack below b. That is why its journal ends with exit, without cleanup
    // or destroyed.
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // b enters when the fade starts (frame 2) and has finished entering 0.8 s (48 frames) later.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:leaving@2", "b:enter@2", "a:exit@50", "b:entered@50"}));

    journal.clear();
    // The director builds the transition itself around the scene below. It runs from frame 51 to
    // 51 + 48 = 99, hence the 49 steps.
    director()->popSceneWithTransition<TransitionFade>(0.8f);
    stepFrames(49);
    EXPECT_EQ(director()->getRunningScene(), a);
    // Unlike a pushed-over scene, a popped one is also cleaned up and freed in the frame the fade
    // ends.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:leaving@51", "a:enter@51", "b:exit@99", "a:entered@99",
                                                 "b:cleanup@99", "b:destroyed@99"}));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ReplacingABusySceneFreesEverythingItHeld) {
    director()->runWithScene(Scene::create());
    stepFrames(1);
    // The baseline counts one empty scene on stage. The test ends with another empty scene there,
    // so the two counts can be compared exactly.
    const long before = Ref::liveObjectCount();

    auto* busy = Scene::create();
    for (int i = 0; i < 50; ++i) {
        auto* node = Node::create();
        busy->addChild(node, i % 3);
        // The sequence takes 0.3 s, so the one second below runs it through three times and leaves
        // it in the middle of a round when the scene is replaced.
        node->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.2f, Vec2(1, 0)), DelayTime::create(0.1f), nullptr)));
        node->schedule([](float) {}, 0.1f, "tick");
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    director()->replaceScene(busy);
    stepSeconds(1);
    // Each turn makes a node, a listener and four actions, 300 objects in 50 turns, so the bar of
    // 200 leaves room.
    EXPECT_GT(Ref::liveObjectCount(), before + 200);

    director()->replaceScene(Scene::create());
    stepFrames(1);
    // A node still held by its action, timer or listener would keep this count above the baseline.
    EXPECT_EQ(Ref::liveObjectCount(), before);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
}

TEST_F(DirectorTest, PopWithoutTransitionAndPopOfTheLastSceneEnds) {
    auto* a = JournalScene::create("a", &journal);
    director()->runWithScene(a);
    // Both requests come before the first step, so b is on top when it runs and a does not enter
    // until b is popped.
    director()->pushScene(JournalScene::create("b", &journal));
    stepFrames(1);
    director()->popScene();
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    // Popping the only scene left ends the director instead of showing an empty stage.
    director()->popScene();
    stepFrames(1);
    EXPECT_TRUE(director()->hasEnded());
    // Ending takes a step of its own, which moves the clock no more.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:enter@1", "b:entered@1", "b:leaving@2", "b:exit@2",
                                                 "b:cleanup@2", "b:destroyed@2", "a:enter@2", "a:entered@2",
                                                 "a:leaving@2", "a:exit@2", "a:cleanup@2", "a:destroyed@2"}));
}

TEST_F(DirectorTest, APushAndAPopInOneFrameShowNothingAndEnterTheSceneBelowAgain) {
    auto* a = JournalScene::create("a", &journal);
    director()->runWithScene(a);
    stepFrames(1);
    journal.clear();
    SystemLog::setCapturing(true);
    // Drops the messages logged so far, so that the check after the loop sees only those from the
    // pushes and pops.
    SystemLog::takeCaptured();

    // As a game that refuses its script right after entering: pushed and popped before it ran.
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "popped with a fade" : "popped at once");
        journal.clear();
        director()->pushScene(JournalScene::create("b", &journal));
        if (fade) {
            director()->popSceneWithTransition<TransitionFade>(0.8f);
        } else {
            director()->popScene();
        }
        // The stack changes at once; only the change on stage waits for the step.
        EXPECT_EQ(director()->getSceneCount(), 1u);
        stepFrames(1);
        // The number differs between the turns: 2 in the first and, after 60 more frames, 63 in
        // the second.
        const auto frame = std::to_string(director()->getTotalFrames());
        EXPECT_EQ(director()->getRunningScene(), a);
        EXPECT_TRUE(director()->getEventDispatcher()->isInputEnabled());
        // Scene a leaves and enters again but is not cleaned up, since it stays on the stack.
        // Scene b was not on stage, so its only entry is its destruction.
        EXPECT_EQ(journal, (std::vector<std::string>{"a:leaving@" + frame, "a:exit@" + frame, "a:enter@" + frame,
                                                     "a:entered@" + frame, "b:destroyed@" + frame}));
        journal.clear();
        // 60 frames are more than the 48 of the fade, so a transition still under way would show
        // up in the journal.
        stepFrames(60);
        EXPECT_TRUE(journal.empty()) << "nothing more happens";
    }
    EXPECT_TRUE(SystemLog::takeCaptured().empty()) << "no transition between a scene and itself was tried";
    SystemLog::setCapturing(false);

    // A later push is not taken for a pop.
    director()->pushScene(JournalScene::create("c", &journal));
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "c");
    EXPECT_EQ(director()->getSceneCount(), 2u);
}

TEST_F(DirectorTest, FrameStepRunsItsPhasesInOrder) {
    std::vector<std::string> order;
    auto* a = Scene::create();
    director()->runWithScene(a);
    stepFrames(1);
    auto* node = Node::create();
    a->addChild(node);
    node->scheduleOnce([&order](float) { order.push_back("timer"); }, 0, "t");
    node->runAction(CallFunc::create([&order] { order.push_back("action"); }));
    // The change is requested in the first phase of the frame, yet the timer and the action of the
    // old scene still run before it is carried out.
    director()->getScheduler()->performFunctionInEngineThread([&order, this] {
        order.push_back("queued");
        director()->replaceScene(JournalScene::create("next", &journal));
    });
    // Its destructor marks the moment the autorelease pool is emptied. order must be set before
    // the pool lets go of it.
    struct Probe : Ref {
        std::vector<std::string>* order;
        ~Probe() override { order->push_back("pool"); }
    };
    auto* probe = new Probe();
    probe->order = &order;
    probe->autorelease();
    stepFrames(1);
    // Added after the step is over, so this entry shows that the new scene entered in the same
    // frame, not where among the phases it did.
    order.push_back(journal.empty() ? "no scene change" : journal.front());
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "timer", "action", "pool", "next:enter@2"}));
}

TEST_F(DirectorTest, StoppedAnimationFreezesTheClock) {
    director()->runWithScene(Scene::create());
    stepFrames(1);
    int ticks = 0;
    director()->getRunningScene()->schedule([&ticks](float) { ++ticks; }, "tick");
    director()->stopAnimation();
    stepFrames(5);
    EXPECT_EQ(ticks, 0);
    // Only the one step before the stop counts, so the total time stays at 1/60 s through the five
    // stopped steps.
    EXPECT_NEAR(director()->getTotalTime(), 1.0 / 60, 1e-6);
    director()->startAnimation();
    stepFrames(2);
    // The timer goes on with one tick per step and does not make up for the stopped frames.
    EXPECT_EQ(ticks, 2);
}

// One policy with the screen size in pixels and the expected sizes and origin in design units. The
// name also becomes part of the test's name, so it may hold only letters, digits and underscores.
struct PolicyCase {
    const char* name;
    ResolutionPolicy policy;
    Size frame;
    Size win;
    Size visible;
    Vec2 origin;
};

// Takes the engine set-up and director() from DirectorTest and adds the parameter.
class ResolutionPolicyTest : public DirectorTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(ResolutionPolicyTest, FitsTheDesignIntoTheFrame) {
    const PolicyCase& c = GetParam();
    auto* view = GLView::create("lumenvale");
    view->setFrameSize(c.frame.width, c.frame.height);
    view->setDesignResolutionSize(960, 640, c.policy);
    director()->setOpenGLView(view);
    EXPECT_NEAR(director()->getWinSize().width, c.win.width, 0.01) << c.name;
    EXPECT_NEAR(director()->getWinSize().height, c.win.height, 0.01) << c.name;
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 0.01) << c.name;
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 0.01) << c.name;
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 0.01) << c.name;
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 0.01) << c.name;
}

// The design is 960 x 640, so the scales are 1920 / 960 = 2 across and 1080 / 640 = 1.6875 up.
// NO_BORDER takes the larger: 1080 / 2 = 540 units stay visible, starting at (640 - 540) / 2 = 50.
// FIXED_HEIGHT takes 1.6875 and widens the design to 1920 / 1.6875 = 1137.78. FIXED_WIDTH takes 2
// and lowers it to 540.
INSTANTIATE_TEST_SUITE_P(
    Policies, ResolutionPolicyTest,
    ::testing::Values(
        PolicyCase{"EXACT_FIT", ResolutionPolicy::EXACT_FIT, {1920, 1080}, {960, 640}, {960, 640}, {0, 0}},
        PolicyCase{"SHOW_ALL", ResolutionPolicy::SHOW_ALL, {1920, 1080}, {960, 640}, {960, 640}, {0, 0}},
        PolicyCase{"NO_BORDER", ResolutionPolicy::NO_BORDER, {1920, 1080}, {960, 640}, {960, 540}, {0, 50}},
        PolicyCase{"FIXED_HEIGHT", ResolutionPolicy::FIXED_HEIGHT, {1920, 1080}, {1137.78f, 640}, {1137.78f, 640}, {0, 0}},
        PolicyCase{"FIXED_WIDTH", ResolutionPolicy::FIXED_WIDTH, {1920, 1080}, {960, 540}, {960, 540}, {0, 0}}),
    [](const ::testing::TestParamInfo<PolicyCase>& param) { return std::string(param.param.name); });

// A small application that starts one scene, ends itself after half a second and records which
// hooks were called.
class TestApp : public Application {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launched");
        Director* director = Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("lumenvale"));
        director->setAnimationInterval(1.0 / 60);
        Scene* first = Scene::create();
        director->runWithScene(first);
        // The timer starts counting once the scene is on stage, so it fires 30 frames after the
        // frame of entering.
        first->scheduleOnce([director](float) { director->end(); }, 0.5f, "quit");
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
};

TEST_F(DirectorTest, ApplicationRunsUntilTheDirectorEnds) {
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    Application::RunOptions fast;
    fast.fast = true;
    // Far above the 31 frames the run needs, so it is the director's end and not this limit that
    // stops it.
    fast.maxFrames = 1000;
    EXPECT_EQ(app.run(fast), 0);
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getTotalFrames(), 31u);  // one to enter, thirty for the half second

    app.enterBackground();
    // The application is already in the background, so this second call must not reach the hook
    // again.
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launched", "background", "foreground"}));
}

}  // namespace
