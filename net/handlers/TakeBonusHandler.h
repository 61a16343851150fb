#pragma once

#include "net/IHandler.h"
#include "net/dao/lumenvale_types.h"

// "bonus/click" with a record the bonus game built itself. Without a callback it is silent (a report
// nobody waits for). Shares its command text with FinishBonusHandler: one waits for the other.
class TakeBonusHandler : public net::IHandler {
public:
    using Record = com::brightharbor::lumenvale::dao::thrift::SimpleRequest;

    // A default record for the caller to fill.
    static boost::shared_ptr<Record> getRequest();
    // Sends the caller's record as it is.
    static boost::shared_ptr<net::Protocol> send(const boost::shared_ptr<Record>& request,
                                                 net::Protocol::Callback callback, engine::Ref* owner);

    explicit TakeBonusHandler(boost::shared_ptr<Record> request);
    void onRequest(const Request& p) override;
    void onMessage(const Request& p) override;
    void onError(const Request& p, const ErrorType& error) override;

private:
    boost::shared_ptr<Record> request_;
};
