/*
 * Declares the one table object of venue 1, which fills itself through init() on construction.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 1.
class ArcadeGameTable final : public SourceTable {
public:
    virtual bool init();

    static ArcadeGameTable Instance;

private:
    ArcadeGameTable();
    ArcadeGameTable(const ArcadeGameTable&) = delete;
    ArcadeGameTable& operator=(const ArcadeGameTable&) = delete;
};
