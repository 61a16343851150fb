/*
 * Asks for and takes the online bonus, with or without a watched video, through one command in
 * five modes. Each sender picks a mode, and the mode picks a table row that fixes the message
 * text, the three numbers, the silence and the reply type. Request and reply both consult that
 * row, so a change to a mode's behaviour belongs in the table. Replies go to the callback and are
 * not cached.
 */
#include "net/handlers/OnlineBonusHandler.h"

#include "net/NetworkHelper.h"
#include "net/handlers/CommandParts.h"
#include "net/handlers/HandlerSend.h"

namespace {

// Where a number of the request comes from.
enum class Num { zero, one, flag };
// Names the record a reply is decoded into: ask means AskOnlineBonusResponse, simple means
// SimpleResponse, and none leaves the reply unread.
enum class ReplyKind { ask, simple, none };

struct ModeRow {
    const char* msg;
    Num inum1, inum2, inum3;
    bool silent;
    ReplyKind reply;
};

// Indexed by OnlineBonusHandler::Mode.
constexpr ModeRow kModes[] = {
    {"ask", Num::flag, Num::zero, Num::zero, true, ReplyKind::ask},     // ask
    {"get", Num::flag, Num::flag, Num::zero, false, ReplyKind::simple},  // take
    {"get", Num::one, Num::zero, Num::zero, true, ReplyKind::none},      // videoNotWatch
    {"ask", Num::one, Num::zero, Num::one, false, ReplyKind::ask},      // askWatchVideo
    {"get", Num::one, Num::one, Num::one, false, ReplyKind::simple},     // takeWatchVideo
};

// Turns a table entry into the number sent; only Num::flag looks at the caller's flag.
std::int32_t numberOf(Num source, bool flag) {
    switch (source) {
        case Num::one: return 1;
        case Num::flag: return flag ? 1 : 0;
        case Num::zero: break;
    }
    return 0;
}

}  // namespace

boost::shared_ptr<net::Protocol> OnlineBonusHandler::sendAsk(bool flag, net::Protocol::Callback callback,
                                                             engine::Ref* owner) {
    // sendAsk(true) sends "ask" with 1, 0, 0, and sendAsk(false) sends "ask" with 0, 0, 0.
    return net::sendNew<OnlineBonusHandler>(std::move(callback), owner, ask, flag, false);
}

boost::shared_ptr<net::Protocol> OnlineBonusHandler::sendTake(bool flag, net::Protocol::Callback callback,
                                                              engine::Ref* owner) {
    // The flag fills two numbers: true sends "get" with 1, 1, 0, and false sends "get" with 0, 0,
    // 0.
    return net::sendNew<OnlineBonusHandler>(std::move(callback), owner, take, false, flag);
}

boost::shared_ptr<net::Protocol> OnlineBonusHandler::sendVideoNotWatch(net::Protocol::Callback callback,
                                                                       engine::Ref* owner) {
    // Sends "get" with 1, 0, 0. Since this mode's reply is not read, onMessage never runs the
    // callback.
    return net::sendNew<OnlineBonusHandler>(std::move(callback), owner, videoNotWatch, false, false);
}

boost::shared_ptr<net::Protocol> OnlineBonusHandler::sendAskWatchVideo(net::Protocol::Callback callback,
                                                                       engine::Ref* owner) {
    return net::sendNew<OnlineBonusHandler>(std::move(callback), owner, askWatchVideo, false, false);
}

boost::shared_ptr<net::Protocol> OnlineBonusHandler::sendTakeWatchVideo(net::Protocol::Callback callback,
                                                                        engine::Ref* owner) {
    // Sends "get" with 1, 1, 1; the third number sets it apart from sendTake(true).
    return net::sendNew<OnlineBonusHandler>(std::move(callback), owner, takeWatchVideo, false, false);
}

OnlineBonusHandler::OnlineBonusHandler(Mode mode, bool askFlag, bool takeFlag)
    : IHandler("onlinebonus", NetworkHelper::Impl.get()), mode_(mode), askFlag_(askFlag), takeFlag_(takeFlag) {}

void OnlineBonusHandler::onRequest(const Request& p) {
    const ModeRow& row = kModes[mode_];
    // The video modes land on takeFlag_, which does no harm because their rows contain no
    // Num::flag.
    const bool flag = mode_ == ask ? askFlag_ : takeFlag_;
    net::thrift::SimpleRequest request;
    request.__set_msg(row.msg);
    request.__set_inum1(numberOf(row.inum1, flag));
    request.__set_inum2(numberOf(row.inum2, flag));
    request.__set_inum3(numberOf(row.inum3, flag));
    writeBody(p, request);
    p->silent = row.silent;
}

void OnlineBonusHandler::onMessage(const Request& p) {
    // The callback gets a different record type for each mode, so it must read the pointer as the
    // type that belongs to the sender it was given to. Both records are local and end with this
    // call.
    switch (kModes[mode_].reply) {
        case ReplyKind::ask: {
            net::thrift::AskOnlineBonusResponse reply;
            if (decodeReply(p, reply)) p->notice_listener(0, &reply);
            return;
        }
        case ReplyKind::simple: {
            net::thrift::SimpleResponse reply;
            if (decodeReply(p, reply)) p->notice_listener(0, &reply);
            return;
        }
        case ReplyKind::none: return;
    }
}

void OnlineBonusHandler::onError(const Request& p, const ErrorType& error) {
    NetworkHelper::showError(p, error, net::closeButton);
}
