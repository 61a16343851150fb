#pragma once

namespace engine {

// Hands a new object's first reference to the autorelease pool, for a create() to return.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// A new object set up by init(object): autoreleased when that succeeds, deleted (nullptr) when not.
template <typename T, typename Init>
T* made(T* object, Init init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    return autoreleased(object);
}

// The same for an object whose own init() sets it up.
template <typename T>
T* made(T* object) {
    return made(object, [](T* o) { return o->init(); });
}

}  // namespace engine
