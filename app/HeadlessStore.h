#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {
class HeadlessJavaHost;
}

// The store of the headless device: it sells the coin products, keeps every purchase until the game
// consumes it, and, as a device's store does, delivers the unconsumed purchases again at launch. Its
// purchases live in a file of the writable folder, so they outlast the run. The file is replaced
// whole or not at all: a write that fails (a full disk) leaves the previous file as it was, is
// logged, and is made again with the store's next change and when it closes; until then the
// purchases are held in memory and sold, delivered and consumed as usual.
class HeadlessStore {
public:
    struct Purchase {
        std::string hostId;
        std::string purchase;
        std::string signature;
    };

    explicit HeadlessStore(std::string file);
    // Writes what the file does not hold yet: consumes since the last write, or a write that failed.
    ~HeadlessStore();
    HeadlessStore(const HeadlessStore&) = delete;
    HeadlessStore& operator=(const HeadlessStore&) = delete;

    // Answers the host's store methods ("p": buy, "pcp": consume) from now on.
    void install(engine::HeadlessJavaHost& host);
    // A purchase the player made (and paid) outside the game's view, e.g. before a crash.
    Purchase buy(const std::string& productId);
    // Reports every unconsumed purchase to the game, oldest first, as the launch does.
    void deliverUnconsumed() const;
    std::vector<Purchase> unconsumed() const;
    std::vector<std::string> consumedIds() const;
    // Whether the last write of the file failed, so that it still lacks changes made in memory.
    bool writeFailed() const;

private:
    void load();
    // Replaces the file with what memory holds; false (logged) when it failed.
    bool save();
    void consume(const std::string& hostId);
    static void report(const Purchase& purchase);

    std::string file_;
    mutable std::mutex mutex_;
    std::vector<Purchase> purchases_;
    std::vector<std::string> consumed_;
    int serial_ = 0;
    bool consumedUnsaved_ = false;
    bool writeFailed_ = false;
};
