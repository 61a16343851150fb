/*
 * Sends a store purchase with its signature and caches the server's verdict. Refused purchases
 * also reach the callback, so its status 0 means only that a reply came; the verdict is in the
 * cached record. A successful purchase also moves the cached list of special offers on.
 */
#include "net/handlers/IAPHandler.h"

#include "core/log/logx.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

namespace {
constexpr int kLogInAgain = 1;
}  // namespace

boost::shared_ptr<net::Protocol> IAPHandler::send(const std::string& purchase, const std::string& signature,
                                                  net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<IAPHandler>(std::move(callback), owner, purchase, signature);
}

IAPHandler::IAPHandler(std::string purchase, std::string signature)
    : IHandler("iap", NetworkHelper::Impl.get()), purchase_(std::move(purchase)), signature_(std::move(signature)) {}

void IAPHandler::onRequest(const Request& p) {
    thrift::BuyRequest request;
    request.__set_purchase(purchase_);
    request.__set_signature(signature_);
    writeBody(p, request);
}

void IAPHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<thrift::BuyResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::buyResponse = reply;
    if (reply->succeed) {
        // The special offer just bought gives way to the next one; the last one stays.
        auto& offers = NetworkData::logonResponse->specialOfferList;
        // Offers A, B, C become B, C, while a list holding only C stays as it is. The list belongs
        // to the cached logon reply, so a login must have come first.
        if (offers.size() >= 2) offers.erase(offers.begin());
    } else if (!reply->verify) {
        logx::error("verify failed.");
    } else if (reply->hasUsed) {
        logx::error("has used.");
    }
    p->notice_listener(0, nullptr);
}

void IAPHandler::onError(const Request& p, const ErrorType& error) { NetworkHelper::showError(p, error, kLogInAgain); }
