#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/base/RefPtr.h"

// The reusable flying objects of one effect: a free list and a used list. A take with nothing free
// makes a new object, which stays in the pool afterwards; the pool only grows.
template <class T>
class FlyingPool {
public:
    using Maker = std::function<T*()>;

    void setMaker(Maker fn) { maker = std::move(fn); }
    void fill(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (T* item = maker()) freeList.emplace_back(item);
        }
    }
    // Null only when a new object cannot be made.
    T* take() {
        if (freeList.empty()) fill(1);
        if (freeList.empty()) return nullptr;
        engine::RefPtr<T> item = freeList.front();
        freeList.erase(freeList.begin());
        usedList.push_back(item);
        return item.get();
    }
    void giveBack(T* item) {
        auto it = std::find_if(usedList.begin(), usedList.end(), [item](const auto& p) { return p.get() == item; });
        if (it == usedList.end()) return;
        freeList.push_back(*it);
        usedList.erase(it);
    }
    // Any object of the pool, to copy from.
    T* any() const {
        if (!freeList.empty()) return freeList.front().get();
        return usedList.empty() ? nullptr : usedList.front().get();
    }
    const std::vector<engine::RefPtr<T>>& used() const { return usedList; }
    std::size_t freeCount() const { return freeList.size(); }
    std::size_t usedCount() const { return usedList.size(); }
    std::size_t size() const { return freeList.size() + usedList.size(); }

private:
    Maker maker;
    std::vector<engine::RefPtr<T>> freeList;
    std::vector<engine::RefPtr<T>> usedList;
};
