/*
 * Declares the one table object of venue 15; the private constructor keeps outside code from
 * making more.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 15.
class BlackmarketTable final : public SourceTable {
public:
    virtual bool init();

    static BlackmarketTable Instance;

private:
    BlackmarketTable();
    BlackmarketTable(const BlackmarketTable&) = delete;
    BlackmarketTable& operator=(const BlackmarketTable&) = delete;
};
