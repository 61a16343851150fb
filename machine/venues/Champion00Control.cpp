/*
 * Assembles row 1000, a tournament machine that also puts the music volume back to 1, and
 * announces each touch before handling it.
 */
#include "machine/venues/Champion00Control.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

Champion00Control* Champion00Control::create() { return VenueAssembly::create<Champion00Control>(); }

Champion00Control::~Champion00Control() = default;

bool Champion00Control::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Champion00.id); }

// The base's verdict is returned unchanged, so closing the ranking panel does not itself claim the
// touch.
bool Champion00Control::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRankCloseEvent);
    return AbstractControl::onTouchBegan(touch, event);
}
