#pragma once

#include <atomic>
#include <string>

#include "platform/files/DiskWrites.h"

namespace engine::testing {

// Makes one kind of disk call fail on files whose path contains `pathPart`, from its `nth` such call
// on (1 = the first) for `times` calls (0 = every call from then on), with `error` as errno, while
// it lives. Counts are kept across threads.
class DiskFault {
public:
    DiskFault(disk::Call call, std::string pathPart, int error, int nth = 1, int times = 0);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    // Calls that matched, and calls that were made to fail.
    int matched() const { return matched_.load(); }
    int failed() const { return failed_.load(); }

private:
    disk::Call call_;
    std::string pathPart_;
    int error_;
    int nth_;
    int times_;
    std::atomic<int> matched_{0};
    std::atomic<int> failed_{0};
};

}  // namespace engine::testing
