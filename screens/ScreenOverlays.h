#pragma once

class GameBaseView;

// The overlays every machine screen holds, made once per venue visit: the celebrations, the
// five-of-a-kind overlay and the level-up dialog, then (after the pay table and mission dialog) the
// free-spin announcement and the free-spin box. Each dialog is retained in its member of the screen,
// opens over the screen at the dialog z-order and resumes the presentation when it has closed; the
// screen releases the dialogs when it goes, the box is its child.
namespace ScreenOverlays {

void createCelebrations(GameBaseView* screen);
void createFreeSpin(GameBaseView* screen);
// Releases the dialogs made above and clears their members.
void release(GameBaseView* screen);

// The after-dismiss callbacks: the presentation's next step; after a level-up that opened the
// missions, auto spin is switched off as well.
void resumePresentation(GameBaseView* screen);
void afterLevelUp(GameBaseView* screen);

}  // namespace ScreenOverlays
