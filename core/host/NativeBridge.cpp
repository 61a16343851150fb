/*
 * Receives the Java host's reports and stores them in the static fields of the classes that use
 * them, or passes a finished video on to AndroidControl. A host without a Java runtime reaches the
 * same C functions by name through a table, whose wrappers check the arguments first; a call that
 * does not fit is logged and dropped.
 */
#include "core/host/NativeBridge.h"

#include <vector>

#include "core/data/LocalData.h"
#include "core/host/AndroidControl.h"
#include "core/log/logx.h"
#include "platform/host/NativeEntryPoints.h"

std::string NativeBridge::downloadRoot;

namespace {

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
const char* text(const char* value) { return value ? value : ""; }

// The string arguments of a call by name, or false when the host passed something else.
bool strings(const char* name, const std::vector<engine::JavaValue>& arguments, std::size_t count,
             std::vector<std::string>& out) {
    // The table's functions index their arguments without a check, so the exact count is enforced
    // here.
    if (arguments.size() != count) {
        logx::error("native entry %s expects %zu arguments, got %zu", name, count, arguments.size());
        return false;
    }
    // On a wrong type `out` may already hold the earlier strings; the caller ignores it when this
    // returns false.
    for (const auto& argument : arguments) {
        const auto* value = std::get_if<std::string>(&argument);
        if (value == nullptr) {
            logx::error("native entry %s expects string arguments", name);
            return false;
        }
        out.push_back(*value);
    }
    return true;
}

struct Entry {
    const char* name;
    std::size_t argumentCount;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*run)(const std::vector<std::string>& arguments);
};

// Each count must cover the highest index its lambda reads: a[1] needs 2.
const Entry kEntries[] = {
    {"Java_com_brightharbor_lumenvale_j_cachep", 1,
     [](const std::vector<std::string>& a) { Java_com_brightharbor_lumenvale_j_cachep(a[0].c_str()); }},
    {"Java_com_brightharbor_lumenvale_j_ldu", 1,
     [](const std::vector<std::string>& a) { Java_com_brightharbor_lumenvale_j_ldu(a[0].c_str()); }},
    {"Java_com_brightharbor_lumenvale_j_ngv", 2,
     [](const std::vector<std::string>& a) {
         // These pointers last only for the call; the callee copies the text into strings.
         Java_com_brightharbor_lumenvale_j_ngv(a[0].c_str(), a[1].c_str());
     }},
    {"Java_com_brightharbor_lumenvale_j_nvc", 0,
     [](const std::vector<std::string>&) { Java_com_brightharbor_lumenvale_j_nvc(); }},
};

}  // namespace

extern "C" {

void Java_com_brightharbor_lumenvale_j_cachep(const char* root) { NativeBridge::downloadRoot = text(root); }

void Java_com_brightharbor_lumenvale_j_ldu(const char* uuid) { LocalData::initUuid = text(uuid); }

void Java_com_brightharbor_lumenvale_j_ngv(const char* versionName, const char* packageName) {
    AndroidControl::versionName = text(versionName);
    AndroidControl::packageName = text(packageName);
}

void Java_com_brightharbor_lumenvale_j_nvc() { AndroidControl::videoEnd(); }

}  // extern "C"

void NativeBridge::registerEntryPoints() {
    for (const Entry& entry : kEntries) {
        // The entry is captured by value because the handler outlives the loop variable.
        engine::NativeEntryPoints::add(entry.name, [entry](const std::vector<engine::JavaValue>& arguments) {
            std::vector<std::string> values;
            if (strings(entry.name, arguments, entry.argumentCount, values)) entry.run(values);
        });
    }
}
