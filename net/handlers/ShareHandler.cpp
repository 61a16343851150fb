/*
 * Sends the share text and passes the decoded reply straight to the callback, without a copy in
 * NetworkData.
 */
#include "net/handlers/ShareHandler.h"

#include "net/NetworkHelper.h"
#include "net/dao/lumenvale_types.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

namespace {
constexpr int kClose = 0;
}  // namespace

boost::shared_ptr<net::Protocol> ShareHandler::send(const std::string& text, bool silent, net::Protocol::Callback callback,
                                                    engine::Ref* owner) {
    return net::sendNew<ShareHandler>(std::move(callback), owner, text, silent);
}

ShareHandler::ShareHandler(std::string text, bool silent)
    : IHandler("share", NetworkHelper::Impl.get()), text_(std::move(text)), silent_(silent) {}

void ShareHandler::onRequest(const Request& p) {
    thrift::SimpleRequest request;
    request.__set_msg(text_);
    writeBody(p, request);
    // Silence is the caller's choice for each share, so it comes from the stored flag and is not
    // fixed for the command.
    p->silent = silent_;
}

void ShareHandler::onMessage(const Request& p) {
    thrift::SimpleResponse reply;
    if (!decodeReply(p, reply)) return;
    // The reply is a local of this method: the pointer is good only during the callback, and a
    // listener that needs the data later must copy it.
    p->notice_listener(0, &reply);
}

void ShareHandler::onError(const Request& p, const ErrorType& error) { NetworkHelper::showError(p, error, kClose); }
