/*
 * A smart pointer that matches every retain with one release: copies take a reference of their
 * own, moves pass the existing one on and leave the source null.
 */
#pragma once

#include <utility>

namespace engine {

// Holds one reference of a Ref-derived object for as long as it lives.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference and does not take over the creator's: an object fresh from new goes to 2,
    // and the creator still has to release or autorelease its own.
    RefPtr(T* object) : ptr_(object) { retainPtr(); }
    RefPtr(const RefPtr& other) : ptr_(other.ptr_) { retainPtr(); }
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(const RefPtr& other) { return *this = other.ptr_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releasePtr();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        if (object != ptr_) {
            T* old = ptr_;
            ptr_ = object;
            // The new object is retained before the old one is released, since deleting the old
            // one may drop the last other reference to the new one.
            retainPtr();
            if (old) old->release();
        }
        return *this;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }
    void reset() { *this = nullptr; }

private:
    void retainPtr() {
        if (ptr_) ptr_->retain();
    }
    void releasePtr() {
        if (ptr_) ptr_->release();
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
};

}  // namespace engine
