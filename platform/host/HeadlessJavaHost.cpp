/*
 * Answers static Java calls from a table keyed by class, method and signature, and logs each of
 * them. callStatic looks up the handler and appends a record under the lock, runs the handler
 * without it, then locks again to fill in the result. One mutex guards both the table and the log,
 * so tests can change answers or read the log from other threads.
 */
#include "platform/host/HeadlessJavaHost.h"

namespace engine {

void HeadlessJavaHost::answer(const std::string& className, const std::string& method, const std::string& signature,
                              JavaValue result) {
    // Wrapped as a handler so the table holds one kind of entry. The value's kind is not compared
    // with the signature here; JniHelper::call does that when the answer comes back.
    answer(className, method, signature, Handler([result](const JavaCall&) { return result; }));
}

void HeadlessJavaHost::answer(const std::string& className, const std::string& method, const std::string& signature,
                              Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    table_[Key{className, method, signature}] = std::move(handler);
}

void HeadlessJavaHost::forget(const std::string& className, const std::string& method, const std::string& signature) {
    std::lock_guard<std::mutex> lock(mutex_);
    table_.erase(Key{className, method, signature});
}

void HeadlessJavaHost::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    table_.clear();
    records_.clear();
}

std::vector<HeadlessJavaHost::Record> HeadlessJavaHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<HeadlessJavaHost::Record> HeadlessJavaHost::takeCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    // Taking and emptying happen under one lock, so a call recorded by another thread lands either
    // in this batch or in the next.
    out.swap(records_);
    return out;
}

std::vector<HeadlessJavaHost::Record> HeadlessJavaHost::callsOf(const std::string& className,
                                                                const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    for (const auto& record : records_) {
        if (record.call.className == className && record.call.method == method) {
            out.push_back(record);
        }
    }
    return out;
}

std::optional<JavaValue> HeadlessJavaHost::callStatic(const JavaCall& call) {
    Handler handler;
    size_t index = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = table_.find(Key{call.className, call.method, call.signature});
        if (it != table_.end()) {
            // A copy, so the function stays alive if the handler or another thread replaces or
            // forgets this entry while it runs.
            handler = it->second;
        }
        index = records_.size();
        // Recorded before the handler runs, so calls nested inside it come later in the log than
        // the call that caused them. Until the handler returns, the result reads as void.
        records_.push_back(Record{call, static_cast<bool>(handler), JavaValue{}});
    }
    if (!handler) {
        return std::nullopt;
    }
    // The handler runs outside the lock: it may call the core, which may call the host again.
    JavaValue result = handler(call);
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < records_.size()) {
        records_[index].result = result;
    }
    return result;
}

}  // namespace engine
