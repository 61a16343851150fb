#pragma once

#include <functional>

// Binding a member function to its object, the way callbacks are handed to menus, listeners and
// actions: ENGINE_CALLBACK_1(Screen::onClickSpin, this).
#define ENGINE_CALLBACK_0(fn, obj, ...) std::bind(&fn, obj __VA_OPT__(,) __VA_ARGS__)
#define ENGINE_CALLBACK_1(fn, obj, ...) std::bind(&fn, obj, std::placeholders::_1 __VA_OPT__(,) __VA_ARGS__)
#define ENGINE_CALLBACK_2(fn, obj, ...) \
    std::bind(&fn, obj, std::placeholders::_1, std::placeholders::_2 __VA_OPT__(,) __VA_ARGS__)

// A member timer of a node or other object: schedule(schedule_selector(Screen::tick), 1.0f).
#define schedule_selector(fn) static_cast<engine::SEL_SCHEDULE>(&fn)
