/*
 * Declares the one table object of venue 9, filled by init() as it is constructed.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 9.
class NinjaTable final : public SourceTable {
public:
    virtual bool init();

    static NinjaTable Instance;

private:
    NinjaTable();
    NinjaTable(const NinjaTable&) = delete;
    NinjaTable& operator=(const NinjaTable&) = delete;
};
