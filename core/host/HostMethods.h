/*
 * Describes the Java static methods as constants that HostCall passes to the JNI helper. The C++
 * constant names are free, but the class, name and signature strings must match the Java side
 * exactly, because JNI finds a method by them.
 */
#pragma once

#include <array>

// The Java host's static methods the core calls, by class, name and signature.
struct HostMethod {
    const char* className;
    const char* name;
    // JNI form, argument types in parentheses and then the return type: (Ljava/lang/String;F)V
    // takes a String and a float and returns nothing.
    const char* signature;
};

namespace HostMethods {

inline constexpr const char* kMain = "com/brightharbor/lumenvale/j";
inline constexpr const char* kSlotHelper = "com/brightharbor/lumenvale/SlotHelper";
inline constexpr const char* kNotification = "com/brightharbor/lumenvale/notification/NotificationManager";

inline constexpr HostMethod toUrl{kMain, "toUrl", "(Ljava/lang/String;)V"};
inline constexpr HostMethod saveUuid{kMain, "lcsu", "(Ljava/lang/String;)V"};
inline constexpr HostMethod toRate{kMain, "pr", "()V"};
inline constexpr HostMethod sendEmail{kMain, "ue", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr HostMethod hideNavigationBar{kMain, "hb", "()V"};
inline constexpr HostMethod isVideoAvailable{kMain, "vsf", "()Z"};
inline constexpr HostMethod showVideo{kMain, "vsv", "()V"};
inline constexpr HostMethod getCountry{kSlotHelper, "getCountry", "()Ljava/lang/String;"};
inline constexpr HostMethod getLanguage{kSlotHelper, "getLanguage", "()Ljava/lang/String;"};
inline constexpr HostMethod initDataAnalysis{kMain, "afinit", "(Ljava/lang/String;)V"};
inline constexpr HostMethod payData{kMain, "cyiap", "(Ljava/lang/String;F)V"};
inline constexpr HostMethod sendNotification{kNotification, "sendNoti", "()V"};
// J is a 64-bit Java long, so the caller has to pass a long long.
inline constexpr HostMethod setTimeBonusEndTime{kNotification, "setBonusEndTime", "(J)V"};
// Z is a Java boolean, which is read through HostCall::result<bool>.
inline constexpr HostMethod checkNoti{kMain, "pc", "()Z"};
inline constexpr HostMethod setNotificationEnable{kMain, "ps", "(Z)V"};

}  // namespace HostMethods
