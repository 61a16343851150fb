#include "features/shop/Payment.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/data/LocalData.h"
#include "core/data/UserData.h"
#include "core/data/VipManager.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/host/HostCall.h"
#include "core/host/SlotHelper.h"
#include "core/log/logx.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/RandomUtil.h"
#include "core/utils/StaticAutoRelease.h"
#include "lobby/OnlineBonusManager.h"
#include "net/NetworkData.h"
#include "net/Protocol.h"
#include "net/handlers/IAPHandler.h"
#include "platform/director/Director.h"
#include "platform/host/NativeEntryPoints.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr HostMethod kPay{HostMethods::kMain, "p", "(Ljava/lang/String;)V"};
constexpr HostMethod kConsume{HostMethods::kMain, "pcp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
constexpr const char* kEntryName = "Java_com_brightharbor_lumenvale_j_np";
constexpr float kPayGuardSeconds = 2.0f;
constexpr float kOnlineTickSeconds = 60.0f;

// The online minutes at which the special sale may be offered, with the chance of the offer.
struct SaleMinute {
    int minute;
    float chance;
};
constexpr SaleMinute kSaleMinutes[] = {{30, 0.75f}, {90, 0.9f}};

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

const char* text(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

Payment* Payment::_sharedInstance = nullptr;

Payment* Payment::getInstance() {
    if (_sharedInstance == nullptr) {
        _sharedInstance = new Payment();
        _sharedInstance->init();
        StaticAutoRelease::Regist("Payment", [] {
            if (_sharedInstance != nullptr) _sharedInstance->release();
            _sharedInstance = nullptr;
        });
    }
    return _sharedInstance;
}

void Payment::registerEntryPoint() {
    engine::NativeEntryPoints::add(kEntryName, [](const std::vector<engine::JavaValue>& arguments) {
        std::vector<std::string> values;
        for (const auto& argument : arguments) {
            if (const auto* value = std::get_if<std::string>(&argument)) values.push_back(*value);
        }
        if (values.size() != 3 || values.size() != arguments.size()) {
            logx::error("native entry %s expects 3 string arguments", kEntryName);
            return;
        }
        Java_com_brightharbor_lumenvale_j_np(values[0].c_str(), values[1].c_str(), values[2].c_str());
    });
}

Payment::~Payment() { scheduler()->unscheduleAllForTarget(this); }

bool Payment::init() {
    pendingPurchases.clear();
    return true;
}

void Payment::pay(const std::string& productId, std::function<void()> callback) {
    if (paying) return;
    paying = true;
    onPaid = std::move(callback);
    scheduler()->schedule([this](float) { paying = false; }, this, 0.0f, 0, kPayGuardSeconds, false, payGuardKey);
    HostCall::invoke(kPay, productId);
}

void Payment::payCallback(const std::string& hostId, const std::string& purchase, const std::string& signature) {
    scheduler()->unschedule(payGuardKey, this);
    paying = false;
    if (hostId.empty() || purchase.empty()) return;
    PurchaseItem item{hostId, purchase, signature};
    if (!UserData::isLogin) {
        queue({std::move(item), false, {}});
        return;
    }
    queue({std::move(item), true, onPaid});
    if (!uploading()) uploadNext();
}

void Payment::queue(Upload upload) {
    // The store may report a purchase again while it still waits here; it goes up once.
    const bool known = std::any_of(pendingPurchases.begin(), pendingPurchases.end(),
                                   [&](const Upload& u) { return u.item.purchase == upload.item.purchase; });
    if (known) return;
    pendingPurchases.push_back(std::move(upload));
}

std::deque<PurchaseItem> Payment::pendingItems() const {
    std::deque<PurchaseItem> items;
    for (const Upload& upload : pendingPurchases) items.push_back(upload.item);
    return items;
}

void Payment::startAddPayments(std::function<void()> done) {
    done_ = std::move(done);
    // A new log-in. An upload the last one left on its way is over: cancelled with its requests, or
    // waiting in a retry dialog that went with it. Its purchase is still at the front and goes up
    // again; like every purchase still here, as one made before this log-in, whose screen is gone.
    if (inFlight_) inFlight_->cancel();
    inFlight_.reset();
    for (Upload& upload : pendingPurchases) {
        upload.direct = false;
        upload.onPaid = nullptr;
    }
    uploadNext();
}

// An upload whose request was cancelled is over: its purchase is still at the front of the list and
// goes up with the next one.
bool Payment::uploading() const { return inFlight_ && !inFlight_->cancelled.load(); }

void Payment::uploadNext() {
    inFlight_.reset();
    if (pendingPurchases.empty()) {
        if (done_) std::exchange(done_, {})();
        return;
    }
    const PurchaseItem& item = pendingPurchases.front().item;
    // Only a reply calls back. A failure stays with the handler's retry dialog: Retry sends this
    // request again, and logging in again starts a road that uploads the purchase anew.
    inFlight_ = IAPHandler::send(item.purchase, item.signature, [this](int, void*) { onUploaded(); }, this);
    if (!inFlight_) {
        logx::error("the purchase upload could not be sent");
    }
}

void Payment::onUploaded() {
    if (pendingPurchases.empty()) return;
    Upload upload = std::move(pendingPurchases.front());
    pendingPurchases.pop_front();
    inFlight_.reset();
    if (upload.direct) {
        finishDirect(upload);
    } else {
        finishPending(upload);
    }
    uploadNext();
}

void Payment::finishDirect(const Upload& upload) {
    const auto& reply = *NetworkData::buyResponse;
    if (reply.succeed) {
        GeneralDialogManager::showSuccess("You get %s.", reply.buyGold, reply.buyDiamond, reply.vipPoints, {});
        VipManager::getInstance()->resetCurVipData(reply.vipInfo.vipLevel, reply.vipInfo.vipPoints);
        SlotHelper::payData(reply.productName, static_cast<float>(reply.realPrice));
        if (upload.onPaid) upload.onPaid();
    } else if (!reply.verify) {
        GeneralDialogManager::showMessage(invalidText, {}, {});
    } else if (reply.hasUsed) {
        GeneralDialogManager::showMessage(usedText, {}, {});
    } else {
        // Verified, yet neither credited nor used: the player paid and got nothing, so the purchase
        // stays with the store for another try.
        logx::warn("purchase verified but not credited; kept for the next launch");
        GeneralDialogManager::showMessage(failedText, {}, {});
        return;
    }
    consumeWithItem(upload.item);
}

void Payment::finishPending(const Upload& upload) {
    const auto& reply = *NetworkData::buyResponse;
    if (reply.succeed) {
        UserData::gold = reply.currGold;
        UserData::diamond = reply.currDiamond;
        VipManager::getInstance()->resetCurVipData(reply.vipInfo.vipLevel, reply.vipInfo.vipPoints);
        SlotHelper::payData(reply.productName, static_cast<float>(reply.realPrice));
    } else if (reply.verify && !reply.hasUsed) {
        // Like every pending upload it shows nothing (the start-up scene is about to go); the store
        // delivers the purchase again at the next launch.
        logx::warn("purchase verified but not credited; kept for the next launch");
        return;
    }
    consumeWithItem(upload.item);
}

void Payment::consumeWithItem(const PurchaseItem& item) { consumeWithInfo(item.hostId, item.purchase, item.signature); }

void Payment::consumeWithInfo(const std::string& hostId, const std::string& purchase, const std::string& signature) {
    HostCall::invoke(kConsume, hostId, purchase, signature);
}

void Payment::startOnlineTime() {
    scheduler()->schedule([this](float dt) { updateOnlineTime(dt); }, this, kOnlineTickSeconds, false, onlineTimeKey);
}

void Payment::stopOnlineTime() { scheduler()->unschedule(onlineTimeKey, this); }

void Payment::updateOnlineTime(float) {
    ++UserData::onlineTime;
    for (const SaleMinute& sale : kSaleMinutes) {
        if (UserData::onlineTime != sale.minute) continue;
        if (RandomUtil::nextReal(1.0) < static_cast<double>(sale.chance)) TopPanel::getInstance()->showSpecialSale();
    }
    LocalData::getInstance().saveSalesData();
    OnlineBonusManager::getInstance()->checkNeedShow();
}

extern "C" void Java_com_brightharbor_lumenvale_j_np(const char* hostId, const char* purchase, const char* signature) {
    Payment::getInstance()->payCallback(text(hostId), text(purchase), text(signature));
}
