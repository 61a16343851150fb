#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Reusable engine objects of one kind: a free list and an in-use list, each entry holding a
// reference, so that showing an object again creates nothing.
template <class T>
class RefPool {
public:
    explicit RefPool(std::string poolName = {}) : name(std::move(poolName)) {}
    RefPool(const RefPool&) = delete;
    RefPool& operator=(const RefPool&) = delete;
    RefPool(RefPool&& other) noexcept
        : name(std::move(other.name)), free_(std::move(other.free_)), used_(std::move(other.used_)) {
        other.free_.clear();
        other.used_.clear();
    }
    ~RefPool() {
        for (T item : free_) item->release();
        for (T item : used_) item->release();
    }

    // A new object joins the free list.
    void add(T item) {
        item->retain();
        free_.push_back(item);
    }
    // The first free object, now in use; null when none is free.
    T take() {
        if (free_.empty()) return nullptr;
        T item = free_.front();
        free_.erase(free_.begin());
        used_.push_back(item);
        return item;
    }
    // An object in use goes back to the free list; false when it is not one of those in use.
    bool giveBack(T item) {
        auto it = std::find(used_.begin(), used_.end(), item);
        if (it == used_.end()) return false;
        used_.erase(it);
        free_.push_back(item);
        return true;
    }

    const std::vector<T>& freeItems() const { return free_; }
    const std::vector<T>& usedItems() const { return used_; }
    std::size_t size() const { return free_.size() + used_.size(); }

    std::string name;

private:
    std::vector<T> free_;
    std::vector<T> used_;
};
