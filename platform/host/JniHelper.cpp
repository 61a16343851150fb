/*
 * Checks a static call against its own signature before and after passing it to the current host.
 * A malformed signature, a mismatch or an answer of the wrong kind is logged and gives nothing, as
 * does a method the host lacks, though without a log line here. The typed wrappers in the header
 * turn nothing into a default. The mutex guards only the choice of host, not the calls.
 */
#include "platform/host/JniHelper.h"

#include <mutex>

#include "platform/log/SystemLog.h"

namespace engine {

namespace {

std::mutex& hostMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<JavaHost>& hostSlot() {
    static std::shared_ptr<JavaHost> host;
    return host;
}

void logError(const std::string& text) {
    SystemLog::write(SystemLog::Priority::Error, "engine.host", text);
}

// Kinds must be equal, with no widening: an int argument for "(J)V" is refused. Comparing the
// sizes first keeps the index valid in both lists.
bool argumentsMatch(const JniSignature& signature, const std::vector<JavaValue>& arguments) {
    if (signature.arguments.size() != arguments.size()) {
        return false;
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (javaTypeOf(arguments[i]) != signature.arguments[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

HeadlessJavaHost* JniHelper::headlessHost() {
    // Built on first use and kept until the program ends, so callers may hold the pointer but must
    // not delete it.
    static HeadlessJavaHost host;
    return &host;
}

JavaHost* JniHelper::host() {
    std::lock_guard<std::mutex> lock(hostMutex());
    return hostSlot() ? hostSlot().get() : headlessHost();
}

void JniHelper::setHost(std::shared_ptr<JavaHost> host) {
    std::lock_guard<std::mutex> lock(hostMutex());
    hostSlot() = std::move(host);
}

bool JniHelper::isValidSignature(const std::string& signature) {
    JniSignature parsed;
    return JniSignature::parse(signature, parsed);
}

std::optional<JavaValue> JniHelper::call(const JavaCall& call, JavaType resultType) {
    JniSignature signature;
    if (!JniSignature::parse(call.signature, signature)) {
        logError("bad method signature: " + call.describe());
        return std::nullopt;
    }
    if (signature.result != resultType || !argumentsMatch(signature, call.arguments)) {
        logError("call does not match its signature: " + call.describe());
        return std::nullopt;
    }
    // host() has released its lock by now, so a handler can make further calls through JniHelper
    // without deadlock.
    auto value = host()->callStatic(call);
    // Without this check, std::get in the typed wrappers would throw on, say, an Int answer to a
    // "()J" call.
    if (value && javaTypeOf(*value) != resultType) {
        logError("host answered " + javaValueText(*value) + " to " + call.describe());
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
