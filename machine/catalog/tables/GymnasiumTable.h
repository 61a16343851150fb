/*
 * Declares the one table object of venue 5, which fills itself through init() on construction.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 5.
class GymnasiumTable final : public SourceTable {
public:
    virtual bool init();

    static GymnasiumTable Instance;

private:
    GymnasiumTable();
    GymnasiumTable(const GymnasiumTable&) = delete;
    GymnasiumTable& operator=(const GymnasiumTable&) = delete;
};
