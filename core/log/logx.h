#pragma once

#include <string>
#include <type_traits>

#include "core/log/FormatString.h"

// The game's log: one printf-style call per severity. Each record goes to one of two daily files in the
// log folder (warnings and errors, or debug and info) and is copied to the system log under its tag.
// Any thread may log, before or after the files are set up.
namespace logx {

// The severities of the records (the levels of the logging library's trivial scale).
enum class Severity { debug = 1, info = 2, warning = 3, error = 4 };

// Sets up the two daily files in the folder (created when missing) and starts the line ids at 1.
// Called once at launch; a later call moves the files to the new folder. False when the folder cannot
// be made, in which case records only reach the system log.
bool default_global_init(const std::string& folder);

// Closes the files; afterwards records reach the system log only.
void shutdown();

namespace detail {
// The format is always the caller's constant (see FormatString), never outside text.
void write(Severity severity, const char* format, ...);

// Makes the logger now. Statics built after this call are torn down before the logger at exit, so
// they may still log from their destructors.
void prepare();
}  // namespace detail

template <class... Args>
void debug(FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    detail::write(Severity::debug, format.text(), args...);
}

template <class... Args>
void info(FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    detail::write(Severity::info, format.text(), args...);
}

template <class... Args>
void warn(FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    detail::write(Severity::warning, format.text(), args...);
}

template <class... Args>
void error(FormatString<std::type_identity_t<Args>...> format, const Args&... args) {
    detail::write(Severity::error, format.text(), args...);
}

}  // namespace logx
