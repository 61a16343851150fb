#pragma once

#include "net/dao/lumenvale_types.h"

#include <boost/shared_ptr.hpp>

class AppVersion;

// Every slot of the reply cache with its record, in one list, so the declarations, the start values
// and the reset cannot drift apart.
#define LV_NETWORK_DATA_SLOTS(SLOT)                        \
    SLOT(simpleResponse, SimpleResponse)                   \
    SLOT(logonResponse, LogonResponse)                     \
    SLOT(registerResponse, RegisterResponse)               \
    SLOT(missionInfo, UserMissionInfo)                     \
    SLOT(spinResponse, SpinResponse)                       \
    SLOT(spinResponseList, SpinResponseList)               \
    SLOT(bonusResponse, BonusResponse)                     \
    SLOT(enterLumenvaleResponse, EnterLumenvaleResponse)   \
    SLOT(refreshLumenvaleResponse, RefreshLumenvaleResponse) \
    SLOT(enterGameResponse, EnterGameResponse)             \
    SLOT(refreshGameResponse, RefreshGameResponse)         \
    SLOT(timeBonusResponse, TimeBonusResponse)             \
    SLOT(takeMissionResponse, TakeMissionResponse)         \
    SLOT(scratchCardResponse, ScratchCardResponse)         \
    SLOT(enterChampResponse, EnterChampResponse)           \
    SLOT(refreshChampResponse, RefreshChampResponse)       \
    SLOT(buyResponse, BuyResponse)

// The latest decoded reply of each kind, for the screens to read. Engine thread only. Every slot
// holds an object from static initialisation on, except `friendsResponse`, which is empty until the
// first "friends" reply, and `spinResponse`, which a machine's start empties (dropSpinResponse) until
// the visit's first spin reply: its null says that the visit has no spin yet, so the first spin is
// charged and adds its experience to the player's own. Readers keep a shared pointer while they use a
// slot and test `spinResponse` for null.
class NetworkData {
public:
#define LV_NETWORK_DATA_DECLARE(slot, Record) \
    static boost::shared_ptr<com::brightharbor::lumenvale::dao::thrift::Record> slot;
    LV_NETWORK_DATA_SLOTS(LV_NETWORK_DATA_DECLARE)
#undef LV_NETWORK_DATA_DECLARE

    static boost::shared_ptr<com::brightharbor::lumenvale::dao::thrift::TakeFriendsResponse> friendsResponse;
    // The version check's reply; owned by this cache.
    static AppVersion* appVersion;

    // Fresh default objects in every slot; `friendsResponse` empty. Called by the re-login road.
    static void resetAll();
    // Empties the spin slot. A fresh default record would not do: it reads as a reply with
    // experience 0, and the first spin would set the player's experience to its own gain.
    static void dropSpinResponse() { spinResponse.reset(); }
};
