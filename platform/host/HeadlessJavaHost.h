#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/host/JavaHost.h"

namespace engine {

// The host of the headless build: it answers from a table that tests and the app fill in, and records
// every call made to it, answered or not. A method missing from the table is a method the host lacks.
// An answer may be a fixed value or a handler, which can also call the core back through
// NativeEntryPoints (as a device host reports a purchase or a finished video).
class HeadlessJavaHost : public JavaHost {
public:
    using Handler = std::function<JavaValue(const JavaCall& call)>;

    struct Record {
        JavaCall call;
        bool answered = false;  // false: the host lacks the method
        JavaValue result;
    };

    void answer(const std::string& className, const std::string& method, const std::string& signature,
                JavaValue result);
    void answer(const std::string& className, const std::string& method, const std::string& signature,
                Handler handler);
    void forget(const std::string& className, const std::string& method, const std::string& signature);
    // Empties the table and the record.
    void clear();

    std::vector<Record> calls() const;
    std::vector<Record> takeCalls();
    // The records of one method, in order.
    std::vector<Record> callsOf(const std::string& className, const std::string& method) const;

    std::optional<JavaValue> callStatic(const JavaCall& call) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    mutable std::mutex mutex_;
    std::map<Key, Handler> table_;
    std::vector<Record> records_;
};

}  // namespace engine
