#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Finds the first game server root that answers. The probe runs on a thread of its own and reports
// on the engine thread. Static operations only.
class NetworkUtil {
public:
    using Callback = std::function<void(const std::string&)>;
    using Probe = std::function<void(const std::vector<std::string>& roots, int seconds, Callback callback)>;

    // The probe the start-up road starts: check_asyn, unless a test wraps it to see the roots and the
    // limit each probe gets.
    static Probe startProbe;

    // Copies the roots and the callback, starts a detached thread that probes the roots in list order
    // and returns at once. The callback runs on the engine thread with the first root that answered
    // (ending in "/"), or "" when none did. Each root gets up to three body-less requests for "hello",
    // 100 ms apart, each limited to `seconds`; any HTTP status counts as an answer.
    static void check_asyn(const std::vector<std::string>& roots, int seconds, Callback callback);

    // The probe itself on the calling thread. caFile, when not empty, is the authority https roots are
    // verified against (otherwise the library's default store).
    static std::string check_sync(const std::vector<std::string>& roots, int seconds, const std::string& caFile);

private:
    // As check_sync; the transfer that answered is handed back in `answered` (libcurl's handle, freed
    // with it), so that the caller may report before the connection is closed.
    static std::string probe(const std::vector<std::string>& roots, int seconds, const std::string& caFile,
                             std::shared_ptr<void>& answered);
    static bool answers(const std::string& root, int seconds, const std::string& caFile,
                        std::shared_ptr<void>& answered);
};
