/*
 * Declares the one table object of venue 2, reached through Instance and never copied.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 2.
class CinemaTable final : public SourceTable {
public:
    virtual bool init();

    static CinemaTable Instance;

private:
    CinemaTable();
    CinemaTable(const CinemaTable&) = delete;
    CinemaTable& operator=(const CinemaTable&) = delete;
};
