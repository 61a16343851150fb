#pragma once

#include <string>

#include "platform/base/Geometry.h"

class GameBaseView;
struct SourceTable;

namespace engine {
class SkeletonAnimation;
}

// Adds a venue's decorations to its machine screen once, as the screen is built: looping skeletal
// animations, a few pictures and a particle effect behind, around and over the reels. The ones that
// react to a spin go into the standard screen's `bgSpines`, in the order the reactions read them.
// Everything made belongs to the screen's node tree; the generator itself is thrown away at once.
class BgSpineGenerate {
public:
    explicit BgSpineGenerate(GameBaseView* view);

    void generateSpine() {}
    void generateSpine(int sceneId);

    void generateSpine1();
    void generateSpine3();
    void generateSpine4();
    void generateSpine5();
    void generateSpine6();
    void generateSpine7();
    void generateSpine8();
    void generateSpine9();
    void generateSpine10();
    void generateSpine11();
    void generateSpine14();
    void generateSpine1000();
    void generateSpine1001();

    // How far left of the centre a camel walks before it starts again at the right.
    static constexpr float kCamelTurnBack = 600;

private:
    // A skeletal animation from `name` + ".json" and ".atlas" at the window centre + offset, playing
    // "animation" on track 0 (looping or once) unless `play` is false; null when it cannot be made.
    engine::SkeletonAnimation* spine(const std::string& name, engine::Vec2 offset, int z, bool play, bool loop);
    // A reacting animation joins the screen's list.
    void react(engine::SkeletonAnimation* animation);
    // The screen replays `animation` once every `pause` seconds, for ever.
    void replayOnScreen(engine::SkeletonAnimation* animation, float pause);
    void tournament(const std::string& folder);

    GameBaseView* view;
    const SourceTable* table;
};
