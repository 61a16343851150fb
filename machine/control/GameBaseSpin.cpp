/*
 * Takes the spin object off the scheduler when it is destroyed, so no frame update reaches freed
 * memory.
 */
#include "machine/control/GameBaseSpin.h"

#include "platform/director/Director.h"
#include "platform/scheduler/Scheduler.h"

GameBaseSpin::~GameBaseSpin() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }
