#pragma once

#include <string>
#include <utility>

#include "core/host/HostMethods.h"
#include "platform/host/JniHelper.h"

// Typed calls of one host method; a method the host lacks gives the stated default.
namespace HostCall {

template <typename... Args>
void invoke(const HostMethod& m, Args&&... args) {
    engine::JniHelper::callStaticVoidMethod(m.className, m.name, m.signature, std::forward<Args>(args)...);
}

template <typename T, typename... Args>
T result(const HostMethod& m, T fallback, Args&&... args) {
    const engine::JavaType type = std::is_same_v<T, bool> ? engine::JavaType::Boolean : engine::JavaType::String;
    auto value = engine::JniHelper::call(
        engine::JavaCall{m.className, m.name, m.signature, {engine::JniHelper::toJava(std::forward<Args>(args))...}},
        type);
    if (!value) return fallback;
    return std::get<T>(*value);
}

}  // namespace HostCall
