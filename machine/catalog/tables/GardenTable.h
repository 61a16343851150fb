/*
 * Declares the one table object of venue 14, reached through Instance and never copied.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 14.
class GardenTable final : public SourceTable {
public:
    virtual bool init();

    static GardenTable Instance;

private:
    GardenTable();
    GardenTable(const GardenTable&) = delete;
    GardenTable& operator=(const GardenTable&) = delete;
};
