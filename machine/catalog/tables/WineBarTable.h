/*
 * Declares a table that exists once, as Instance, and fills itself through init when constructed.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 7.
class WineBarTable final : public SourceTable {
public:
    virtual bool init();

    static WineBarTable Instance;

private:
    WineBarTable();
    WineBarTable(const WineBarTable&) = delete;
    WineBarTable& operator=(const WineBarTable&) = delete;
};
