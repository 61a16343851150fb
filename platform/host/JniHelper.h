#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/host/HeadlessJavaHost.h"
#include "platform/host/JavaHost.h"

namespace engine {

// Static calls into the Java host with typed arguments and results. The signature is checked against
// the arguments and the result kind first; a mismatch, or a method the host lacks, calls nothing and
// gives the result kind's default (false, 0, 0.0f, ""). Engine thread.
class JniHelper {
public:
    // The host in use; without one set, the headless host.
    static JavaHost* host();
    static void setHost(std::shared_ptr<JavaHost> host);  // null: back to the headless host
    static HeadlessJavaHost* headlessHost();

    // Whether the text is a signature the bridge carries.
    static bool isValidSignature(const std::string& signature);

    // The result, or nothing when the method is missing or the call does not match its signature.
    static std::optional<JavaValue> call(const JavaCall& call, JavaType resultType);

    template <typename... Args>
    static void callStaticVoidMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                     Args&&... args) {
        call(JavaCall{cls, method, sig, {toJava(std::forward<Args>(args))...}}, JavaType::Void);
    }
    template <typename... Args>
    static bool callStaticBooleanMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                        Args&&... args) {
        return result<bool>(cls, method, sig, JavaType::Boolean, {toJava(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static int32_t callStaticIntMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                       Args&&... args) {
        return result<int32_t>(cls, method, sig, JavaType::Int, {toJava(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static int64_t callStaticLongMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                        Args&&... args) {
        return result<int64_t>(cls, method, sig, JavaType::Long, {toJava(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static float callStaticFloatMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                       Args&&... args) {
        return result<float>(cls, method, sig, JavaType::Float, {toJava(std::forward<Args>(args))...});
    }
    template <typename... Args>
    static std::string callStaticStringMethod(const std::string& cls, const std::string& method,
                                              const std::string& sig, Args&&... args) {
        return result<std::string>(cls, method, sig, JavaType::String, {toJava(std::forward<Args>(args))...});
    }

    // Argument conversions: the C++ type decides the Java kind (double is not carried; use float).
    static JavaValue toJava(bool v) { return v; }
    static JavaValue toJava(int v) { return static_cast<int32_t>(v); }
    static JavaValue toJava(long v) { return static_cast<int64_t>(v); }
    static JavaValue toJava(long long v) { return static_cast<int64_t>(v); }
    static JavaValue toJava(float v) { return v; }
    static JavaValue toJava(const char* v) { return std::string(v ? v : ""); }
    static JavaValue toJava(const std::string& v) { return v; }
    static JavaValue toJava(double v) = delete;

private:
    template <typename T>
    static T result(const std::string& cls, const std::string& method, const std::string& sig, JavaType type,
                    std::vector<JavaValue> arguments) {
        auto value = call(JavaCall{cls, method, sig, std::move(arguments)}, type);
        return value ? std::get<T>(*value) : std::get<T>(javaDefault(type));
    }
};

}  // namespace engine
