/*
 * Builds the fixed scenery of one venue. The scene id picks a recipe, and each recipe makes
 * skeletal animations through a shared helper that centres them, starts them if asked and hangs
 * them in the screen's node tree. Animations that must answer a spin are also handed to the
 * standard screen's list, where their order counts, while others are replayed by a timer action. A
 * decoration that cannot be made is skipped, so each later step accepts a null animation.
 */
#include "screens/BgSpineGenerate.h"

#include "core/log/logx.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/catalog/SourceTable.h"
#include "machine/view/GameBaseView.h"
#include "platform/actions/ActionInstant.h"
#include "platform/actions/ActionInterval.h"
#include "platform/scene/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/ParticleSystemQuad.h"
#include "screens/GeneralViewImpl.h"

using engine::SkeletonAnimation;
using engine::Vec2;

namespace {

constexpr const char* kAnimation = "animation";

// Setting the animation again on track 0 starts it from its first frame, which is what makes the
// timed replays work.
void playOnce(SkeletonAnimation* animation) { animation->setAnimation(0, kAnimation, false); }

}  // namespace

// The source table stays null when no scene type is current; only the recipe for scene 3 reads it.
BgSpineGenerate::BgSpineGenerate(GameBaseView* screen)
    : view(screen), table(SceneType::_currentPtr ? SceneType::_currentPtr->sourceTable : nullptr) {}

void BgSpineGenerate::generateSpine(int sceneId) {
    // The recipes and their helpers use the view unchecked, so this test protects them all.
    // Calling a recipe directly needs a view that is not null.
    if (!view) return;
    switch (sceneId) {
        case 1: generateSpine1(); break;
        case 3: generateSpine3(); break;
        case 4: generateSpine4(); break;
        case 5: generateSpine5(); break;
        case 6: generateSpine6(); break;
        case 7: generateSpine7(); break;
        case 8: generateSpine8(); break;
        case 9: generateSpine9(); break;
        case 10: generateSpine10(); break;
        case 11: generateSpine11(); break;
        case 14: generateSpine14(); break;
        case 1000: generateSpine1000(); break;
        case 1001: generateSpine1001(); break;
        // An id without a recipe, such as 2 or 12, leaves the screen without extra decorations.
        default: break;
    }
}

// The returned pointer is borrowed: the view holds the animation as a child. With `play` false it
// is added but stands still until something sets an animation on it.
SkeletonAnimation* BgSpineGenerate::spine(const std::string& name, Vec2 offset, int z, bool play, bool loop) {
    SkeletonAnimation* animation = SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    if (!animation) {
        // A missing decoration leaves the screen without it; the machine plays on.
        logx::error("the venue decoration %s cannot be made", name.c_str());
        return nullptr;
    }
    animation->setPosition(ScreenAdapter::center(offset.x, offset.y));
    if (play) animation->setAnimation(0, kAnimation, loop);
    animation->scheduleUpdate();
    view->addChild(animation, z);
    return animation;
}

void BgSpineGenerate::react(SkeletonAnimation* animation) {
    if (!animation) return;
    // Only the standard screen has the list. On another kind of screen the animation is still
    // shown, but nothing is recorded.
    if (auto* screen = dynamic_cast<GeneralViewImpl*>(view)) screen->bgSpines.push_back(animation);
}

void BgSpineGenerate::replayOnScreen(SkeletonAnimation* animation, float pause) {
    if (!animation) return;
    // The play comes before the wait, so the first run starts at once and callers pass `play` as
    // false. The pause counts from the start of a run, not its end. The lambda keeps a bare
    // pointer, so the animation must stay in the view for as long as this action runs.
    view->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([animation] { playOnce(animation); }), engine::DelayTime::create(pause), nullptr)));
}

void BgSpineGenerate::generateSpine1() {
    spine("game/01SRC/spine/kuang", Vec2(0, 33), 14, true, true);
    spine("game/01SRC/spine/tv", Vec2(0, 0), 12, true, true);
    if (auto* wire = engine::Sprite::create("game/01SRC/spine/wire.png")) {
        wire->setPosition(ScreenAdapter::center(411, -40));
        view->addChild(wire, 13);
    }
    // The cat plays once at the start and joins the list ahead of the edge; swapping the two would
    // swap the places the reactions read.
    react(spine("game/01SRC/spine/cat", Vec2(-376, 23), 12, true, false));
    SkeletonAnimation* edge = spine("game/01SRC/spine/bigEdge", Vec2(-6, 28), 15, false, false);
    // The edge is neither playing nor visible after the build; a reaction has to show it as well
    // as start it.
    if (edge) edge->setVisible(false);
    react(edge);
}

void BgSpineGenerate::generateSpine3() {
    // The folder comes from the source table, so "deco/bg" is appended directly and `resourceDir`
    // must end in a slash.
    if (table) spine(table->resourceDir + "deco/bg", Vec2(0, 16), 5, true, true);
}

void BgSpineGenerate::generateSpine4() {
    spine("game/04SRC/spine/nightclub", Vec2(2, 26), 12, true, true);
    spine("game/04SRC/spine/night", Vec2(2, 26), 5, true, true);
    SkeletonAnimation* edge = spine("game/04SRC/spine/bigEdge", Vec2(0, 28), 15, false, false);
    if (edge) edge->setVisible(false);
    react(edge);
}

// Restarts every 3 seconds, counted from one start to the next.
void BgSpineGenerate::generateSpine5() { replayOnScreen(spine("game/05SRC/spine/gym", Vec2(0, 0), 12, false, false), 3); }

void BgSpineGenerate::generateSpine6() { spine("game/06SRC/deco/bg", Vec2(0, 0), 5, true, true); }

void BgSpineGenerate::generateSpine7() {
    if (auto* board = engine::Sprite::create("game/07SRC/board.png")) {
        board->setPosition(Vec2(0, 0));
        view->addChild(board, 2);
    }
    // The order of making differs from the numbers in the names: the list gets animation3 at place
    // 0, animation1 at 1 and animation2 at 2. Only animation3 is visible and playing at first.
    SkeletonAnimation* third = spine("game/07SRC/spine/animation3", Vec2(380, 233), 12, true, false);
    SkeletonAnimation* first = spine("game/07SRC/spine/animation1", Vec2(380, 233), 12, false, false);
    SkeletonAnimation* second = spine("game/07SRC/spine/animation2", Vec2(380, 233), 12, false, false);
    for (SkeletonAnimation* hidden : {first, second}) {
        if (hidden) hidden->setVisible(false);
    }
    // The reactions read them by place: all three or none.
    if (!third || !first || !second) return;
    react(third);
    react(first);
    react(second);
}

void BgSpineGenerate::generateSpine8() {
    if (SkeletonAnimation* wind = spine("game/08SRC/spine/wind", Vec2(50, 0), 1, true, false)) {
        // The wind already plays from its creation, so here the wait comes first; the other order
        // would restart it at once. The action runs on the wind itself and ends with it.
        wind->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(5), engine::CallFunc::create([wind] { playOnce(wind); }), nullptr)));
    }
    // An offset from the centre that lies 100 past the right edge: in a window 1000 wide it is
    // 600, and the five camels begin at 600, 800, 1000, 1200 and 1400.
    const float start = 100 + ScreenAdapter::detail::s_win.width / 2;
    for (int k = 0; k < 5; ++k) {
        SkeletonAnimation* camel = spine("game/08SRC/spine/camel", Vec2(start + 200.0f * static_cast<float>(k), 0), 1, true, true);
        if (!camel) continue;
        camel->setName("camel");
        camel->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1, Vec2(-20, 0)), engine::CallFunc::create([camel, start] {
                // Checked after each one-second step of 20. From 600 right of the centre to 600
                // left takes 60 steps. Each camel starts again at `start`, not at its own first
                // place; as they arrive 10 steps apart, the gap of 200 between them is kept.
                if (camel->getPositionX() <= ScreenAdapter::center(0, 0).x - kCamelTurnBack) {
                    camel->setPosition(ScreenAdapter::center(start, 0));
                }
            }),
            nullptr)));
    }
    SkeletonAnimation* edge = spine("game/08SRC/spine/bigEdge", Vec2(-5, 28), 15, false, false);
    if (edge) edge->setVisible(false);
    react(edge);
}

void BgSpineGenerate::generateSpine9() { replayOnScreen(spine("game/09SRC/spine/japan", Vec2(0, 30), 9, false, false), 6); }

void BgSpineGenerate::generateSpine10() {
    replayOnScreen(spine("game/10SRC/spine/aquarium", Vec2(0, 25), 12, false, false), 6);
    if (auto* snow = engine::ParticleSystemQuad::create("game/10SRC/spine/snow.plist")) {
        snow->setPosition(ScreenAdapter::center(0, 240));
        snow->setVisible(true);
        view->addChild(snow, 200);
    }
}

void BgSpineGenerate::generateSpine11() {
    SkeletonAnimation* ship = spine("game/11SRC/spine/ship", Vec2(-1, 27), 12, false, false);
    // Hidden by opacity and not by visibility, so a reaction must raise the opacity to make the
    // ship appear.
    if (ship) ship->setOpacity(0);
    react(ship);
}

void BgSpineGenerate::generateSpine14() { spine("game/14SRC/spine/changjing", Vec2(0, 0), 12, true, true); }

// `folder` must end in a slash, since the names are appended as they are: "game/1000SRC/" gives
// "game/1000SRC/spine/line". The picture between the two animations is a sprite frame shared by
// both tournament venues, so its frame must be loaded beforehand.
void BgSpineGenerate::tournament(const std::string& folder) {
    spine(folder + "spine/line", Vec2(0, -50), 12, true, true);
    if (auto* part = engine::Sprite::createWithSpriteFrameName("bg_addtion_part.png")) {
        part->setPosition(ScreenAdapter::center(0, 0));
        view->addChild(part, 20);
    }
    spine(folder + "spine/block", Vec2(0, 0), 12, true, true);
}

void BgSpineGenerate::generateSpine1000() { tournament("game/1000SRC/"); }

void BgSpineGenerate::generateSpine1001() { tournament("game/1000SRC/1001SRC/"); }
