#pragma once

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "net/dao/lumenvale_types.h"

// What the machine, lobby and tournament commands share: the second buttons of their retry dialogs,
// the request record that names the venue, and the writes into records the reply cache holds.
namespace net {

namespace thrift = com::brightharbor::lumenvale::dao::thrift;

// The second button of a command's retry dialog (the server's 823 always turns it into log in again).
enum RetryButton : int { closeButton = 0, reloginButton = 1 };

// A default request record whose venue is the one the player is in now.
thrift::SimpleRequest sceneRequest();

// The record a cache slot holds, made first when the slot was emptied (a machine's start empties the
// spin slot), so a handler that copies into it never writes through a null pointer.
template <class T>
T& heldRecord(boost::shared_ptr<T>& slot) {
    if (!slot) slot = boost::make_shared<T>();
    return *slot;
}

// Puts a mission node at the place its id names in the cached mission list. An id equal to the
// list's size appends it when `mayAppend` is set. False (and logged) when the id lies outside the
// list: the list is indexed by id and is never written out of range.
bool placeMissionNode(const thrift::MissionNode& node, bool mayAppend);

// A reply from a spin or a mission claim moves the cached mission on to the node it brings.
void advanceMission(const thrift::MissionNode& node);

}  // namespace net
