#pragma once

namespace engine {

// An object with an intrusive reference count. It is born with a count of 1, owned by its creator;
// `autorelease` hands that first reference to the autorelease pool, which gives it back at the end
// of the frame. `release` deletes the object when the count reaches 0.
//
// The count is not atomic: objects are retained and released on the engine thread only, the thread
// that runs the director's frames. Debug builds check it in `release`; work done on other threads
// hands what it holds back to the engine thread to let go (see runOnEngineThread).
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

    // The engine thread is the calling thread from now on. The director records it when it is reset
    // and at its first frame; a test that runs an engine on a thread of its own records that one.
    static void recordEngineThread();
    // No engine thread: releases are not checked until one is recorded again.
    static void forgetEngineThread();
    // True on the engine thread, and on every thread while none is recorded.
    static bool onEngineThread();
    static bool engineThreadRecorded();

protected:
    Ref();

private:
    unsigned int referenceCount_ = 1;
};

}  // namespace engine
