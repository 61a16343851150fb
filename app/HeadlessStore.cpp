#include "app/HeadlessStore.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/utils/GeneralUtils.h"
#include "platform/files/DiskWrites.h"
#include "platform/host/HeadlessJavaHost.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/log/SystemLog.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr const char* kMain = "com/brightharbor/lumenvale/j";
constexpr const char* kResultEntry = "Java_com_brightharbor_lumenvale_j_np";
constexpr char kSeparator = '\t';
constexpr const char* kTag = "headless.store";

std::string argument(const engine::JavaCall& call, std::size_t index) {
    if (index >= call.arguments.size()) return {};
    const auto* text = std::get_if<std::string>(&call.arguments[index]);
    return text != nullptr ? *text : std::string();
}

}  // namespace

HeadlessStore::HeadlessStore(std::string file) : file_(std::move(file)) { load(); }

HeadlessStore::~HeadlessStore() {
    std::lock_guard lock(mutex_);
    if (consumedUnsaved_ || writeFailed_) save();
}

void HeadlessStore::load() {
    std::ifstream in(file_);
    std::string line;
    // The first line holds the last order number, so order ids stay unique across runs.
    if (std::getline(in, line)) serial_ = std::atoi(line.c_str());
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Purchase p;
        if (std::getline(fields, p.hostId, kSeparator) && std::getline(fields, p.purchase, kSeparator) &&
            std::getline(fields, p.signature, kSeparator)) {
            purchases_.push_back(p);
        }
    }
}

bool HeadlessStore::save() {
    std::string text = std::to_string(serial_) + '\n';
    for (const Purchase& p : purchases_) text += p.hostId + kSeparator + p.purchase + kSeparator + p.signature + '\n';
    std::string error;
    if (!engine::disk::replaceFile(file_, text, &error)) {
        // The previous file stays whole: the purchases it holds are not lost, and memory holds the rest.
        engine::SystemLog::write(engine::SystemLog::Priority::Error, kTag,
                                 "could not write the purchases to " + file_ + " (" + error + "); " +
                                     std::to_string(purchases_.size()) +
                                     " unconsumed held in memory, to be written with the next change");
        writeFailed_ = true;
        return false;
    }
    writeFailed_ = false;
    consumedUnsaved_ = false;
    return true;
}

HeadlessStore::Purchase HeadlessStore::buy(const std::string& productId) {
    std::lock_guard lock(mutex_);
    ++serial_;
    Purchase p;
    // Unique beyond this device, as a store's order ids are: a device set up again on the same account
    // starts its count afresh and must not repeat an order the server has already seen.
    p.hostId = "order-" + std::to_string(serial_) + "-" + GeneralUtils::generateUUID().substr(0, 8);
    p.purchase = "{\"productId\":\"" + productId + "\",\"orderId\":\"" + p.hostId + "\"}";
    p.signature = "signed:" + p.hostId;
    purchases_.push_back(p);
    // Paid is paid: the purchase is sold and delivered even when the file could not take it yet.
    save();
    return p;
}

void HeadlessStore::consume(const std::string& hostId) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(purchases_.begin(), purchases_.end(), [&](const Purchase& p) { return p.hostId == hostId; });
    if (it == purchases_.end()) return;
    purchases_.erase(it);
    consumed_.push_back(hostId);
    // A device's store confirms a consume in its own time, not during the game's call: this one writes
    // it with the next purchase or when it closes. A run that ends before that only has the purchase
    // delivered again at the next launch, where the server answers that it was already used.
    consumedUnsaved_ = true;
    // A write that failed is not left for later: the file lacks more than this consume.
    if (writeFailed_) save();
}

std::vector<HeadlessStore::Purchase> HeadlessStore::unconsumed() const {
    std::lock_guard lock(mutex_);
    return purchases_;
}

std::vector<std::string> HeadlessStore::consumedIds() const {
    std::lock_guard lock(mutex_);
    return consumed_;
}

bool HeadlessStore::writeFailed() const {
    std::lock_guard lock(mutex_);
    return writeFailed_;
}

void HeadlessStore::report(const Purchase& p) {
    engine::NativeEntryPoints::call(kResultEntry, {p.hostId, p.purchase, p.signature});
}

void HeadlessStore::deliverUnconsumed() const {
    for (const Purchase& p : unconsumed()) report(p);
}

void HeadlessStore::install(engine::HeadlessJavaHost& host) {
    host.answer(kMain, "p", "(Ljava/lang/String;)V", [this](const engine::JavaCall& call) {
        // The store's purchase flow ends a moment later on the engine thread, as a device's does.
        Purchase p = buy(argument(call, 0));
        engine::runOnEngineThread([p] { report(p); });
        return engine::JavaValue{};
    });
    host.answer(kMain, "pcp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                [this](const engine::JavaCall& call) {
                    consume(argument(call, 0));
                    return engine::JavaValue{};
                });
}
