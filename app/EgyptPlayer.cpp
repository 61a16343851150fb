/*
 * Plays the catch game with a synthetic finger: each call picks a pool item, works out where the
 * character must stand for it, and slides a held touch a bounded distance that way. The touch goes
 * down at the first target and its x is remembered from frame to frame. It goes up again when
 * loading, a shown dialog, the end of the game or destruction stops the play.
 */
#include "app/EgyptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bonus/egypt/EgyptBonusView.h"
#include "bonus/over/EgyptBonusOver.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"

int EgyptPlayer::chooseItem(const EgyptBonusView* view) {
    // Still falling: not yet past the catch box's bottom.
    const float floor = view->catchBox().getMinY();
    int best = -1;
    int bestAny = -1;
    for (int i = 0; i < EgyptBonusView::kPool; ++i) {
        const engine::Sprite* item = view->item(i);
        if (item == nullptr || !item->isVisible() || item->getPositionY() < floor) continue;
        // A negative slot means nothing chosen yet, so the first candidate wins; on equal heights
        // the earlier slot stays.
        const auto lower = [&](int other) { return other < 0 || item->getPositionY() < view->item(other)->getPositionY(); };
        if (lower(bestAny)) bestAny = i;
        if (item->getTag() != EgyptBonusView::kBomb && lower(best)) best = i;
    }
    return best >= 0 ? best : bestAny;
}

float EgyptPlayer::standingFor(const EgyptBonusView* view, float x) {
    // The box's centre is an offset from the character's x, so subtracting it brings the box, not
    // the character, under the item.
    const float centre = EgyptBonusView::kBoxLeft + EgyptBonusView::kBoxWidth / 2;
    return std::clamp(x - centre, view->leftLimit(), view->rightLimit());
}

void EgyptPlayer::steer(EgyptBonusView* view) {
    if (view->getLoading() != nullptr || view->isOver() || (view->dialog() != nullptr && view->dialog()->isShown())) {
        lift();
        return;
    }
    const int aim = chooseItem(view);
    // The finger stays down where it is, ready for the next target.
    if (aim < 0) return;
    const engine::Sprite* item = view->item(aim);
    if (aim != aimed_) {
        aimed_ = aim;
        char line[96];
        std::snprintf(line, sizeof line, "bonus drag: under item%d (kind %d) at x %.0f", aim, item->getTag(),
                      item->getPositionX());
        sink_(line);
    }
    const float x = standingFor(view, item->getPositionX());
    // Low in the steering zone, below the character.
    const float y = view->zoneTop() / 2;
    if (!down_) {
        // Down where the character stands, then slid: a finger does not jump.
        fingerX_ = view->playerX();
        engine::testing::touchDown(engine::Vec2(fingerX_, y), kFinger);
        down_ = true;
    }
    // With the finger at 100 and x at 130, three frames move it to 112, 124 and 130.
    const float slide = std::clamp(x - fingerX_, -kSlide, kSlide);
    if (slide != 0) {
        fingerX_ += slide;
        engine::testing::touchMove(engine::Vec2(fingerX_, y), kFinger);
    } else if (view->direction() == 0 && std::fabs(view->playerX() - x) >= 1) {
        // Stopped short (a limit reached on the way): the same point aims again.
        engine::testing::touchMove(engine::Vec2(fingerX_, y), kFinger);
    }
}

void EgyptPlayer::lift() {
    if (!down_) return;
    down_ = false;
    aimed_ = -1;
    engine::testing::touchUp(engine::Vec2(fingerX_, 0), kFinger);
}
