/*
 * Declares the one table object of venue 3; outside code can neither construct nor copy another
 * one.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 3.
class FruitMachineTable final : public SourceTable {
public:
    virtual bool init();

    static FruitMachineTable Instance;

private:
    FruitMachineTable();
    FruitMachineTable(const FruitMachineTable&) = delete;
    FruitMachineTable& operator=(const FruitMachineTable&) = delete;
};
