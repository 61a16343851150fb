// One frame of the win presentation's line loop at its busiest: 40 pay lines and 25 win frames shown,
// both redrawn into their shared draw nodes, side by side with drawing the same segments once into a
// plain draw node. The paths' bookkeeping (their grown part, the rim before the colour) should cost
// little over the drawing itself: the target is a ratio of at most 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/lines/FrameImpl.h"
#include "machine/lines/LineImpl.h"
#include "platform/base/RefPtr.h"
#include "platform/director/Director.h"
#include "platform/director/GLView.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "platform/ui/DrawNode.h"

namespace {

constexpr double kTargetRatio = 1.5;
// Venue 12: three rows on five reels and 40 pay lines.
constexpr int kVenue = 12;
constexpr int kFrameSide = 5;

double g_loopSeconds = 0;
double g_plainSeconds = 0;
std::vector<engine::DrawNode::Command> g_segments;

template <class Step>
void measure(benchmark::State& state, Step step, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
              static_cast<double>(state.iterations());
}

engine::Node* startEngine() {
    engine::testing::resetEngine();
    auto* view = engine::GLView::create("bench");
    view->setFrameSize(960, 640);
    view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->setOpenGLView(view);
    ScreenAdapter::InitAdaptingResolution();
    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    SceneType::setCurrentIndex(kVenue);
    auto* layer = engine::Node::create();
    scene->addChild(layer);
    engine::testing::stepFrames(1);
    return layer;
}

void BM_LineLoopFrame(benchmark::State& state) {
    engine::Node* layer = startEngine();
    engine::RefPtr<LineImpl> lines = LineImpl::create(layer);
    engine::RefPtr<FrameImpl> frames = FrameImpl::create(layer);
    for (int line = 0; line < lines->lineCount; ++line) lines->play(line);
    for (int reel = 0; reel < kFrameSide; ++reel) {
        for (int row = 0; row < kFrameSide; ++row) frames->play(reel, row, LineImpl::lineColors[static_cast<std::size_t>(row)], 1);
    }
    // Fully grown: every frame from now on redraws everything.
    engine::testing::stepSeconds(1);
    g_segments = lines->drawNode->getCommands();
    g_segments.insert(g_segments.end(), frames->drawNode->getCommands().begin(), frames->drawNode->getCommands().end());
    if (lines->active.size() != 40 || frames->shown.size() != 25) state.SkipWithError("not everything shows");
    measure(state, [] { engine::testing::stepFrames(1); }, g_loopSeconds);
    state.counters["segments"] = static_cast<double>(g_segments.size());
    lines->hideAll();
    frames->hideAll();
}

void BM_PlainDrawNode(benchmark::State& state) {
    if (g_segments.empty()) state.SkipWithError("the line loop ran first and found no segments");
    {
        engine::RefPtr<engine::DrawNode> node = engine::DrawNode::create();
        measure(state, [&node] {
            node->clear();
            for (const auto& s : g_segments) node->drawSegment(s.points[0], s.points[1], s.radius, s.fill);
            benchmark::DoNotOptimize(node->getCommands().data());
        }, g_plainSeconds);
    }
    engine::testing::resetEngine();
}

BENCHMARK(BM_LineLoopFrame)->MinTime(1.0);
BENCHMARK(BM_PlainDrawNode)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_loopSeconds > 0 && g_plainSeconds > 0) {
        const double ratio = g_loopSeconds / g_plainSeconds;
        std::printf("line loop frame: %.0f ns  plain draw node: %.0f ns  (%zu segments)  ratio: %.2f (target at most %.1f)\n",
                    g_loopSeconds * 1e9, g_plainSeconds * 1e9, g_segments.size(), ratio, kTargetRatio);
    }
    return 0;
}
