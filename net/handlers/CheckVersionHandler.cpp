/*
 * Asks the server whether this app version may go on, in JSON instead of the thrift records its
 * neighbours use. It therefore fills the request bytes and reads the reply bytes itself, without
 * writeBody and decodeReply. The callback gets no record and finds the result in
 * NetworkData::appVersion.
 */
#include "net/handlers/CheckVersionHandler.h"

#include "core/host/AndroidControl.h"
#include "core/utils/JsonUtil.h"
#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/download/AppVersion.h"
#include "net/download/SourceManager.h"
#include "net/handlers/HandlerSend.h"

namespace {
// The retry dialog's second button: quit.
constexpr int kQuit = 2;
}  // namespace

boost::shared_ptr<net::Protocol> CheckVersionHandler::send(net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<CheckVersionHandler>(std::move(callback), owner);
}

CheckVersionHandler::CheckVersionHandler() : IHandler("version", NetworkHelper::Impl.get()) {}

void CheckVersionHandler::onRequest(const Request& p) {
    p->urlPath = command_;
    // Package and version only: it goes out while a new device identity is still being saved.
    p->carriesIdentity = false;
    AppVersion request;
    request.packageName = AndroidControl::packageName;
    request.appVersion = AndroidControl::versionName;
    request.resources = SourceManager::installedPackages();
    const std::string text = request.toJson();
    p->requestBytes.assign(text.begin(), text.end());
}

void CheckVersionHandler::onMessage(const Request& p) {
    const std::string text(p->replyBytes.begin(), p->replyBytes.end());
    // The text is read straight into the shared record, and status is tested only once the read
    // has worked. Unreadable text and any status but 1 end in the same maintenance dialog, and the
    // return keeps the callback from running.
    if (!JsonUtil::read(*NetworkData::appVersion, text) || NetworkData::appVersion->status != 1) {
        NetworkHelper::showError(p, maintenanceText, kQuit);
        return;
    }
    p->notice_listener(0, nullptr);
}

void CheckVersionHandler::onError(const Request& p, const ErrorType& error) { NetworkHelper::showError(p, error, kQuit); }
