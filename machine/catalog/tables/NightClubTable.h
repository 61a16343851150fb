/*
 * Declares the one table object of venue 4; outside code can neither construct nor copy another.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 4.
class NightClubTable final : public SourceTable {
public:
    virtual bool init();

    static NightClubTable Instance;

private:
    NightClubTable();
    NightClubTable(const NightClubTable&) = delete;
    NightClubTable& operator=(const NightClubTable&) = delete;
};
