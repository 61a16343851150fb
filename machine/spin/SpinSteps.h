#pragma once

namespace engine {
class Node;
}

// The steps the reel spin objects share around their reels.
namespace spinsteps {

// While the reels turn the background music is quieter.
constexpr float kDuckedVolume = 0.4f;
constexpr float kDuckTime = 0.5f;
constexpr float kRestoreTime = 0.4f;

// The background music moves from `from` to `to` over `seconds`, run on the screen node; a fade
// still running is replaced.
void fadeMusic(engine::Node* screen, float from, float to, float seconds);

// One frame after the reply: the cached result is fitted to the venue (a cascade whole, as the
// presentation later moves through it), then classified by the shared evaluator.
void fitAndClassify();

}  // namespace spinsteps
