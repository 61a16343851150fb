/*
 * Carries the account details from the caller to the server. The constructor keeps the four
 * values, and onRequest builds the record from them, adding the uuid, country and language as they
 * are at that moment. The decoded reply replaces the cached one before the callback runs, and the
 * callback gets null, so it reads NetworkData::registerResponse.
 */
#include "net/handlers/RegisterHandler.h"

#include "core/data/UserData.h"
#include "core/host/SlotHelper.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

namespace {
constexpr int kLogInAgain = 1;
}  // namespace

boost::shared_ptr<net::Protocol> RegisterHandler::send(std::int32_t bindType, bool newCreate, const std::string& bindId,
                                                       const std::string& bindName, net::Protocol::Callback callback,
                                                       engine::Ref* owner) {
    return net::sendNew<RegisterHandler>(std::move(callback), owner, bindType, newCreate, bindId, bindName);
}

// The strings are taken by value and moved into members, because the body is built from them later
// and must not depend on the caller's strings still existing.
RegisterHandler::RegisterHandler(std::int32_t bindType, bool newCreate, std::string bindId, std::string bindName)
    : IHandler("register", NetworkHelper::Impl.get()),
      bindType_(bindType),
      newCreate_(newCreate),
      bindId_(std::move(bindId)),
      bindName_(std::move(bindName)) {}

void RegisterHandler::onRequest(const Request& p) {
    thrift::RegisterRequest request;
    request.__set_bindType(bindType_);
    request.__set_bindID(bindId_);
    request.__set_bindName(bindName_);
    request.__set_newCreate(newCreate_);
    request.__set_newUUID(UserData::uuid);
    request.__set_country(SlotHelper::getCountry());
    request.__set_luaguage(SlotHelper::getLanguage());
    writeBody(p, request);
}

void RegisterHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<thrift::RegisterResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::registerResponse = reply;
    p->notice_listener(0, nullptr);
}

void RegisterHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, kLogInAgain);
}
