#pragma once

namespace engine {

// An object with an intrusive reference count. It is born with a count of 1, owned by its creator;
// `autorelease` hands that first reference to the autorelease pool, which gives it back at the end
// of the frame. `release` deletes the object when the count reaches 0.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Objects alive right now, for tests that look for leaks across a scene change.
    static long liveObjectCount();

protected:
    Ref();

private:
    unsigned int referenceCount_ = 1;
};

}  // namespace engine
