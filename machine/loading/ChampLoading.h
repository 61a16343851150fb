#pragma once

#include "machine/loading/GeneralLoading.h"

// The loading scene of the tournament venues: enters the tournament room instead of the venue, and
// keeps the room's standings and serial for the machine.
class ChampLoading : public GeneralLoading {
public:
    static ChampLoading* create();

    void sendRequest() override;
    void onNetworkFinished(int status, void* data) override;

protected:
    ChampLoading() = default;
};
