#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds one reference of every autoreleased object until the end of the frame, when `clear` gives
// them back. An object autoreleased twice is released twice. Engine thread only.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object held, including those autoreleased by the destructors it runs.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine
