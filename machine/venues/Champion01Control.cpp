/*
 * Assembles row 1001, which differs from row 1000 only in leaving the music volume setting as it
 * was, and adds the touch event.
 */
#include "machine/venues/Champion01Control.h"

#include "machine/catalog/SceneType.h"
#include "machine/venues/VenueAssembly.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"

Champion01Control* Champion01Control::create() { return VenueAssembly::create<Champion01Control>(); }

Champion01Control::~Champion01Control() = default;

bool Champion01Control::init() { return AbstractControl::init() && VenueAssembly::assemble(*this, SceneType::Champion01.id); }

// The event goes out before the base judges the touch, whatever the verdict turns out to be.
bool Champion01Control::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRankCloseEvent);
    return AbstractControl::onTouchBegan(touch, event);
}
