#pragma once

#include <cstdint>

#include "net/IHandler.h"

// "onlinebonus": the online bonus and the video bonus, asked for ("ask") and taken ("get"). Five
// entries share the one command text, so while any of them waits or runs the others are dropped.
class OnlineBonusHandler : public net::IHandler {
public:
    enum Mode : std::int32_t { ask = 0, take = 1, videoNotWatch = 2, askWatchVideo = 3, takeWatchVideo = 4 };

    // Silent; the callback gets the AskOnlineBonusResponse.
    static boost::shared_ptr<net::Protocol> sendAsk(bool flag, net::Protocol::Callback callback, engine::Ref* owner);
    // The callback gets the SimpleResponse.
    static boost::shared_ptr<net::Protocol> sendTake(bool flag, net::Protocol::Callback callback, engine::Ref* owner);
    // Lets an offered video bonus go. Silent, and the reply is never read: no callback.
    static boost::shared_ptr<net::Protocol> sendVideoNotWatch(net::Protocol::Callback callback, engine::Ref* owner);
    // The callback gets the AskOnlineBonusResponse.
    static boost::shared_ptr<net::Protocol> sendAskWatchVideo(net::Protocol::Callback callback, engine::Ref* owner);
    // The callback gets the SimpleResponse.
    static boost::shared_ptr<net::Protocol> sendTakeWatchVideo(net::Protocol::Callback callback, engine::Ref* owner);

    OnlineBonusHandler(Mode mode, bool askFlag, bool takeFlag);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    Mode mode_;
    bool askFlag_;
    bool takeFlag_;
};
