/*
 * Formats printf-style messages and hands each one to the Boost.Log core and to the system log.
 * `write` builds the text, trims it, looks up the row of its severity and passes it to both.
 * `default_global_init` replaces the file sinks and `shutdown` removes them, both under
 * `g_sinksMutex`, which guards the list of installed sinks. The logger itself comes into being on
 * first use, so logging needs no earlier set-up.
 */
#include "core/log/logx.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ios>
#include <mutex>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/clock.hpp>
#include <boost/log/attributes/counter.hpp>
#include <boost/log/attributes/current_process_id.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/sources/global_logger_storage.hpp>
#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <boost/log/support/date_time.hpp>
#include <boost/log/trivial.hpp>
#include <boost/smart_ptr/make_shared_object.hpp>

#include "platform/files/FileUtils.h"
#include "platform/log/SystemLog.h"

namespace logx {

BOOST_LOG_INLINE_GLOBAL_LOGGER_DEFAULT(g_logger,
                                       boost::log::sources::severity_logger_mt<boost::log::trivial::severity_level>)

namespace detail {
void logFormatDoesNotMatchItsArguments() {}
}  // namespace detail

namespace {

namespace blog = boost::log;
namespace expr = boost::log::expressions;
using FileSink = blog::sinks::synchronous_sink<blog::sinks::text_file_backend>;

constexpr std::size_t kBufferSize = 4096;
constexpr std::size_t kMaxTextLength = 4092;
// In bytes, 1 MiB; past it the backend closes the file and opens the next one from the same name
// pattern.
constexpr std::uintmax_t kRotationSize = 1024 * 1024;

struct SeverityRow {
    Severity severity;
    blog::trivial::severity_level level;
    engine::SystemLog::Priority priority;
    const char* tag;
};

// `rowOf` falls back to the first row, so debug has to stay there: a severity without a row is
// logged as debug.
const SeverityRow kSeverities[] = {
    {Severity::debug, blog::trivial::debug, engine::SystemLog::Priority::Debug, "logx <debug>"},
    {Severity::info, blog::trivial::info, engine::SystemLog::Priority::Info, "logx <info>"},
    {Severity::warning, blog::trivial::warning, engine::SystemLog::Priority::Warn, "logx <warn>"},
    {Severity::error, blog::trivial::error, engine::SystemLog::Priority::Error, "logx <error>"},
};

const SeverityRow& rowOf(Severity severity) {
    for (const SeverityRow& row : kSeverities) {
        if (row.severity == severity) return row;
    }
    return kSeverities[0];
}

// The sinks that the last set-up installed, so that a new set-up or a shutdown can take them away.
std::mutex g_sinksMutex;
std::vector<boost::shared_ptr<FileSink>> g_sinks;

// The caller must hold `g_sinksMutex`. Each sink leaves the core before its flush, so the core
// hands it no new records meanwhile.
void removeSinksLocked() {
    auto core = blog::core::get();
    for (const auto& sink : g_sinks) {
        core->remove_sink(sink);
        sink->flush();
    }
    g_sinks.clear();
}

// Line ids count from 1 again with every set-up; the others are the usual common attributes.
void installCommonAttributes() {
    auto core = blog::core::get();
    blog::attribute_set attributes = core->get_global_attributes();
    // `insert` leaves an existing name as it is, so without this erase a second set-up would keep
    // the old counter and the ids would not restart.
    for (const char* name : {"LineID", "TimeStamp", "ProcessID", "ThreadID"}) {
        attributes.erase(name);
    }
    attributes.insert("LineID", blog::attributes::counter<unsigned int>(1));
    attributes.insert("TimeStamp", blog::attributes::local_clock());
    attributes.insert("ProcessID", blog::attributes::current_process_id());
    attributes.insert("ThreadID", blog::attributes::current_thread_id());
    core->set_global_attributes(attributes);
}

boost::shared_ptr<FileSink> makeFileSink(const std::string& pattern) {
    // The name changes only with the day, so append mode keeps what an earlier run wrote on the
    // same day. Auto flush writes out every record at once instead of leaving it in a buffer if
    // the game dies.
    auto backend = boost::make_shared<blog::sinks::text_file_backend>(
        blog::keywords::file_name = pattern, blog::keywords::rotation_size = kRotationSize,
        blog::keywords::open_mode = std::ios_base::out | std::ios_base::app, blog::keywords::auto_flush = true);
    auto sink = boost::make_shared<FileSink>(backend);
    // A line reads [7][day and time][warning]:text.
    sink->set_formatter(expr::stream << "[" << expr::attr<unsigned int>("LineID") << "]["
                                     << expr::format_date_time<boost::posix_time::ptime>("TimeStamp",
                                                                                         "%Y-%m-%d %H:%M:%S")
                                     << "][" << blog::trivial::severity << "]:" << expr::smessage);
    return sink;
}

// An empty folder stays empty so that `default_global_init` can refuse it; "logs" and "logs/" both
// give "logs/".
std::string withTrailingSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

void trimTrailingSpace(std::string& text) {
    // For "ok" followed by a newline the last kept index is 1, so the erase starts at 2. Text of
    // nothing but white space has no such index and is erased from 0.
    const auto end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
}

// Without any sink the logging library prints every record to the console. A sink that takes
// nothing stays installed for good, so that records before set-up reach the system log only.
void installSilentSink() {
    using Backend = blog::sinks::text_ostream_backend;
    auto sink = boost::make_shared<blog::sinks::synchronous_sink<Backend>>();
    sink->set_filter([](const blog::attribute_value_set&) { return false; });
    blog::core::get()->add_sink(sink);
}

// The global logger, made once behind a guard that every logging thread passes, before any record.
g_logger::logger_type& logger() {
    // The comma installs the silent sink before the logger is fetched, and static initialization
    // makes other threads wait until both are done.
    static g_logger::logger_type& shared = (installSilentSink(), g_logger::get());
    return shared;
}

void pushToFiles(blog::trivial::severity_level level, const std::string& text) {
    // The qualified name is needed because the local variable already hides the function in its
    // own initializer.
    auto& logger = logx::logger();
    blog::record record = logger.open_record(blog::keywords::severity = level);
    if (!record) return;  // no file accepts it (before set-up)
    blog::record_ostream stream(record);
    stream << text;
    // The stream buffers its text, so it must be flushed before the record is moved away.
    stream.flush();
    logger.push_record(std::move(record));
}

}  // namespace

bool default_global_init(const std::string& folder) {
    logger();
    const std::string root = withTrailingSlash(folder);
    // A failure returns before the installed sinks are touched, so files from an earlier set-up
    // stay in use.
    if (root.empty() || !engine::FileUtils::getInstance()->createDirectory(root)) {
        error("cannot create the log folder %s", root.c_str());
        return false;
    }
    // Only the file name part of a pattern has placeholders; the folder is taken as it is.
    auto errors = makeFileSink(root + "%Y-%m-%d_Errors.log");
    // This filter and the one below are exact complements, which puts each record in one file;
    // move both thresholds together.
    errors->set_filter(blog::trivial::severity >= blog::trivial::warning);
    auto debugs = makeFileSink(root + "%Y-%m-%d_Debugs.log");
    debugs->set_filter(blog::trivial::severity < blog::trivial::warning);

    std::lock_guard<std::mutex> lock(g_sinksMutex);
    // The old sinks go before the new ones come, so a record logged in between reaches the system
    // log only.
    removeSinksLocked();
    installCommonAttributes();
    auto core = blog::core::get();
    for (const auto& sink : {errors, debugs}) {
        core->add_sink(sink);
        g_sinks.push_back(sink);
    }
    return true;
}

void shutdown() {
    std::lock_guard<std::mutex> lock(g_sinksMutex);
    removeSinksLocked();
}

namespace detail {

void prepare() { logger(); }

void write(Severity severity, const char* format, ...) {
    char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    // The result is the length the whole text would have had, not what fitted. A text of 5000
    // characters returns 5000 while the buffer holds 4095, and the limit below then keeps 4092. A
    // negative result means a formatting error and leaves the text empty.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.assign(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), kMaxTextLength));
    }
    trimTrailingSpace(text);

    const SeverityRow& row = rowOf(severity);
    pushToFiles(row.level, text);
    engine::SystemLog::write(row.priority, row.tag, text);
}

}  // namespace detail

}  // namespace logx
