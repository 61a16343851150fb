/*
 * Declares the one table object of venue 6, filled by init() as it is constructed.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 6.
class CasinoTable final : public SourceTable {
public:
    virtual bool init();

    static CasinoTable Instance;

private:
    CasinoTable();
    CasinoTable(const CasinoTable&) = delete;
    CasinoTable& operator=(const CasinoTable&) = delete;
};
