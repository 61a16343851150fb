/*
 * Declares the one table object of venue 11, which fills itself through init() on construction.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 11.
class CruiseShipTable final : public SourceTable {
public:
    virtual bool init();

    static CruiseShipTable Instance;

private:
    CruiseShipTable();
    CruiseShipTable(const CruiseShipTable&) = delete;
    CruiseShipTable& operator=(const CruiseShipTable&) = delete;
};
