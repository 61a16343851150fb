/*
 * Uploads the friend list text untouched and caches the decoded answer before the callback, which
 * gets null, is run. A reply that does not decode leaves the cached friends in place.
 */
#include "net/handlers/TakeFriendsHandler.h"

#include "net/NetworkData.h"
#include "net/NetworkHelper.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

boost::shared_ptr<net::Protocol> TakeFriendsHandler::send(const std::string& facebookFriends,
                                                         net::Protocol::Callback callback, engine::Ref* owner) {
    return net::sendNew<TakeFriendsHandler>(std::move(callback), owner, facebookFriends);
}

TakeFriendsHandler::TakeFriendsHandler(std::string facebookFriends)
    : IHandler("friends", NetworkHelper::Impl.get()), facebookFriends_(std::move(facebookFriends)) {}

void TakeFriendsHandler::onRequest(const Request& p) {
    thrift::TakeFriendsRequest request;
    request.__set_takeFacebook(true);
    request.__set_fbJsonData(facebookFriends_);
    // The record has a Facebook half and a Google+ half; this command uses the first and marks the
    // second as not taken.
    request.__set_takeGooglePlus(false);
    request.__set_gpJsonData("");
    writeBody(p, request);
}

void TakeFriendsHandler::onMessage(const Request& p) {
    auto reply = boost::make_shared<thrift::TakeFriendsResponse>();
    if (!decodeReply(p, *reply)) return;
    NetworkData::friendsResponse = reply;
    p->notice_listener(0, nullptr);
}

// Deliberately empty: the override puts up no dialog and does not run the callback, so a caller
// must not count on hearing about a failure.
void TakeFriendsHandler::onError(const Request&, const ErrorType&) {}
