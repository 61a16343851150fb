#include "machine/loading/ChampLoading.h"

#include <new>

#include <boost/make_shared.hpp>

#include "core/data/UserData.h"
#include "net/NetworkData.h"
#include "net/handlers/ChampEnterHandler.h"
#include "platform/base/Create.h"

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

namespace {

template <class T>
T& cached(boost::shared_ptr<T>& slot) {
    if (!slot) slot = boost::make_shared<T>();
    return *slot;
}

}  // namespace

ChampLoading* ChampLoading::create() {
    auto* loading = new (std::nothrow) ChampLoading();
    return loading ? engine::made(loading) : nullptr;
}

void ChampLoading::sendRequest() {
    ChampEnterHandler::send([this](int status, void* data) { onNetworkFinished(status, data); }, this);
}

void ChampLoading::onNetworkFinished(int status, void* data) {
    // The reply belongs to its handler until the callback returns: what the machine reads is copied.
    // The handler has already cached the reply's entry part.
    if (const auto* reply = static_cast<const thrift::EnterChampResponse*>(data)) {
        cached(NetworkData::enterChampResponse) = *reply;
        cached(NetworkData::refreshChampResponse) = reply->champInfo.refresh;
        UserData::serialId = reply->champInfo.property.serialId;
    }
    GeneralLoading::onNetworkFinished(status, data);
}
