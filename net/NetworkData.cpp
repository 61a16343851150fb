/*
 * Defines the static reply slots and refills them on reset. The slot list is expanded once for the
 * definitions and once for the reset.
 */
#include "net/NetworkData.h"

#include "net/download/AppVersion.h"

#include <boost/make_shared.hpp>

namespace dao = com::brightharbor::lumenvale::dao::thrift;

#define LV_NETWORK_DATA_DEFINE(slot, Record) \
    boost::shared_ptr<dao::Record> NetworkData::slot = boost::make_shared<dao::Record>();
LV_NETWORK_DATA_SLOTS(LV_NETWORK_DATA_DEFINE)
#undef LV_NETWORK_DATA_DEFINE

boost::shared_ptr<dao::TakeFriendsResponse> NetworkData::friendsResponse;

namespace {
// The owner of the version record behind NetworkData::appVersion.
boost::shared_ptr<AppVersion>& appVersionHolder() {
    // Built on the first call, so it exists by the time the initialiser of appVersion asks for it.
    static boost::shared_ptr<AppVersion> holder = boost::make_shared<AppVersion>();
    return holder;
}
}  // namespace

AppVersion* NetworkData::appVersion = appVersionHolder().get();

void NetworkData::resetAll() {
#define LV_NETWORK_DATA_RESET(slot, Record) slot = boost::make_shared<dao::Record>();
    LV_NETWORK_DATA_SLOTS(LV_NETWORK_DATA_RESET)
#undef LV_NETWORK_DATA_RESET
    friendsResponse.reset();
    // This drops the old record, so the raw pointer must be read again straight after; copies
    // taken earlier do not follow.
    appVersionHolder() = boost::make_shared<AppVersion>();
    appVersion = appVersionHolder().get();
}
