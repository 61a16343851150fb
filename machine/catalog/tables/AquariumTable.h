/*
 * Declares the one table object of venue 10; outside code can neither construct nor copy another.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 10.
class AquariumTable final : public SourceTable {
public:
    virtual bool init();

    static AquariumTable Instance;

private:
    AquariumTable();
    AquariumTable(const AquariumTable&) = delete;
    AquariumTable& operator=(const AquariumTable&) = delete;
};
