/*
 * Sends a gift code with its kind and passes the server's verdict on. The kind is translated only
 * when the request is built, so the handler keeps the caller's own number. The reply goes to the
 * callback alone.
 */
#include "net/handlers/CodeGiftHandler.h"

#include "net/NetworkHelper.h"
#include "net/dao/lumenvale_types.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

namespace {
constexpr int kClose = 0;
// Kind 201 travels as kind 200 with the second number set.
constexpr std::int32_t kSecondFormKind = 201;
constexpr std::int32_t kSecondFormSentAs = 200;
}  // namespace

boost::shared_ptr<net::Protocol> CodeGiftHandler::send(const std::string& code, std::int32_t kind,
                                                       net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<CodeGiftHandler>(std::move(callback), owner, code, kind);
}

CodeGiftHandler::CodeGiftHandler(std::string code, std::int32_t kind)
    : IHandler("codegift", NetworkHelper::Impl.get()), code_(std::move(code)), kind_(kind) {}

void CodeGiftHandler::onRequest(const Request& p) {
    const bool secondForm = kind_ == kSecondFormKind;
    thrift::SimpleRequest request;
    request.__set_msg(code_);
    // Kind 201 goes out as inum1 200 and inum2 1, kind 200 as 200 and 0, and any other kind
    // unchanged with 0.
    request.__set_inum1(secondForm ? kSecondFormSentAs : kind_);
    request.__set_inum2(secondForm ? 1 : 0);
    writeBody(p, request);
}

void CodeGiftHandler::onMessage(const Request& p) {
    thrift::CodeGiftResponse reply;
    if (!decodeReply(p, reply)) return;
    // The pointer is to a local record and must not be kept after the callback returns.
    p->notice_listener(0, &reply);
}

void CodeGiftHandler::onError(const Request& p, const ErrorType& error) { NetworkHelper::showError(p, error, kClose); }
