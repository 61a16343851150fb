#pragma once

#include "net/IHandler.h"
#include "net/dao/lumenvale_types.h"

// "confirm": claims a reward the server offered ("logon_bonus", "time_bonus", "scratch_card" in the
// record's `msg`). The caller's record is sent with the venue the player is in.
class ConfirmHandler : public net::IHandler {
public:
    using Record = com::brightharbor::lumenvale::dao::thrift::SimpleRequest;

    // The caller's record itself gets the venue id, at every send.
    static boost::shared_ptr<net::Protocol> send(const boost::shared_ptr<Record>& request,
                                                 net::Protocol::Callback callback, engine::Ref* owner);

    explicit ConfirmHandler(boost::shared_ptr<Record> request);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    boost::shared_ptr<Record> request_;
};
