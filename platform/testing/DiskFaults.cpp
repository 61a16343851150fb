/*
 * Puts a hook into the disk layer that fails the chosen calls, and clears it on destruction.
 */
#include "platform/testing/DiskFaults.h"

namespace engine::testing {

DiskFault::DiskFault(disk::Call call, std::string pathPart, int error, int nth, int times)
    : call_(call), pathPart_(std::move(pathPart)), error_(error), nth_(nth), times_(times) {
    disk::setFaultHook([this](disk::Call made, const std::string& path) {
        if (made != call_ || path.find(pathPart_) == std::string::npos) {
            return 0;
        }
        const int index = ++matched_;
        // With nth 2 and times 3, matches 2, 3 and 4 fail and match 5 passes.
        if (index < nth_ || (times_ > 0 && index >= nth_ + times_)) {
            return 0;
        }
        ++failed_;
        return error_;
    });
}

DiskFault::~DiskFault() { disk::setFaultHook({}); }

}  // namespace engine::testing
