/*
 * Sends reports to the server on the background connection, with no callback and no owner. Each
 * sender turns its report into JSON at once, so later changes to the report do not matter. The
 * type number tells the server which report it is and also sets the duplicate rule.
 */
#include "net/handlers/FeedbackHandler.h"

#include "core/data/UserData.h"
#include "net/NetworkHelper.h"
#include "net/dao/lumenvale_types.h"
#include "net/download/SceneDownloadFeedback.h"
#include "net/download/UIChangeFeedback.h"
#include "net/handlers/HandlerSend.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

boost::shared_ptr<net::Protocol> FeedbackHandler::send(const SceneDownloadFeedback& report) {
    return net::sendNew<FeedbackHandler>(nullptr, nullptr, sceneDownloadType, report.toJson());
}

boost::shared_ptr<net::Protocol> FeedbackHandler::send(const UIChangeFeedback& report) {
    return net::sendNew<FeedbackHandler>(nullptr, nullptr, uiChangeType, report.toJson());
}

FeedbackHandler::FeedbackHandler(std::int32_t type, std::string json)
    : IHandler("feedback", NetworkHelper::BgClient.get()), type_(type), json_(std::move(json)) {
    // Type 10 gives true and type 11 gives false.
    allowDuplicate = type == sceneDownloadType;
}

void FeedbackHandler::onRequest(const Request& p) {
    thrift::SimpleRequest request;
    request.__set_sceneID(UserData::getSceneID());
    request.__set_msg(json_);
    request.__set_inum1(type_);
    writeBody(p, request);
    p->silent = true;
}

// Replaces the base class's response step, so no decoding takes place.
void FeedbackHandler::onResponse(const Request&) {}
