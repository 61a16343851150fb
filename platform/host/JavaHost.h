#pragma once

#include <optional>

#include "platform/host/JavaValue.h"

namespace engine {

// The app's Java host as the core reaches it: static methods by class, name and signature. A device
// build implements this over the Java native interface; the headless build uses HeadlessJavaHost.
class JavaHost {
public:
    virtual ~JavaHost() = default;

    // Calls the static method; nothing (std::nullopt) when the host has no such method, in which case
    // nothing was called. Arguments already match the signature.
    virtual std::optional<JavaValue> callStatic(const JavaCall& call) = 0;
};

}  // namespace engine
