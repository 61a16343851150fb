/*
 * Declares the one table object of venue 12, reached through Instance and never copied.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 12.
class CarnieTable final : public SourceTable {
public:
    virtual bool init();

    static CarnieTable Instance;

private:
    CarnieTable();
    CarnieTable(const CarnieTable&) = delete;
    CarnieTable& operator=(const CarnieTable&) = delete;
};
