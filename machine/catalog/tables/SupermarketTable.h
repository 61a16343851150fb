/*
 * Declares a table with one shared object: the private constructor and deleted copying leave
 * Instance as the sole one.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 13.
class SupermarketTable final : public SourceTable {
public:
    virtual bool init();

    static SupermarketTable Instance;

private:
    SupermarketTable();
    SupermarketTable(const SupermarketTable&) = delete;
    SupermarketTable& operator=(const SupermarketTable&) = delete;
};
