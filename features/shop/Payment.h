#pragma once

#include <deque>
#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

#include "platform/base/Ref.h"

namespace net {
class Protocol;
}

// One store purchase result as the host reported it.
struct PurchaseItem {
    std::string hostId;     // handed back to the host, unchanged, to consume the purchase
    std::string purchase;   // the store's purchase data, for the server to verify
    std::string signature;  // the store's signature of the purchase data
};

// The store purchase service and the online-time tick. A purchase is consumed at the store only
// once the server has credited it or declared it invalid or used; any other outcome leaves it with
// the store, which delivers it again at the next launch. Engine thread only.
class Payment : public engine::Ref {
public:
    static constexpr const char* payGuardKey = "Schedule_delay_pay";
    static constexpr const char* onlineTimeKey = "Schedule_online_time";
    static constexpr const char* failedText = "Purchase failed. Please reopen the game later.";
    static constexpr const char* invalidText = "This payment is invalid!";
    static constexpr const char* usedText = "This payment has already been used!";

    static Payment* _sharedInstance;
    static Payment* getInstance();
    // Makes the host's purchase result entry point reachable by name.
    static void registerEntryPoint();

    ~Payment() override;
    bool init();

    void pay(const std::string& productId, std::function<void()> onPaid);
    void payCallback(const std::string& hostId, const std::string& purchase, const std::string& signature);
    void startAddPayments(std::function<void()> done);
    void startOnlineTime();
    void stopOnlineTime();
    void updateOnlineTime(float dt);

    bool isPaying() const { return paying; }
    // The purchases waiting for their upload, oldest first (the one being uploaded included).
    std::deque<PurchaseItem> pendingItems() const;

private:
    struct Upload {
        PurchaseItem item;
        bool direct;                  // a purchase made while logged in: the player is told
        std::function<void()> onPaid;
    };

    Payment() = default;

    void queue(Upload upload);
    bool uploading() const;
    void uploadNext();
    void onUploaded();
    void finishDirect(const Upload& upload);
    void finishPending(const Upload& upload);
    void consumeWithItem(const PurchaseItem& item);
    void consumeWithInfo(const std::string& hostId, const std::string& purchase, const std::string& signature);

    bool paying = false;
    std::deque<Upload> pendingPurchases;
    std::function<void()> onPaid;
    std::function<void()> done_;
    boost::shared_ptr<net::Protocol> inFlight_;
};

extern "C" {
void Java_com_brightharbor_lumenvale_j_np(const char* hostId, const char* purchase, const char* signature);
}
