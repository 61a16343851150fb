/*
 * Declares the one table object of venue 8, filled by init() as it is constructed.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 8.
class EgyptTable final : public SourceTable {
public:
    virtual bool init();

    static EgyptTable Instance;

private:
    EgyptTable();
    EgyptTable(const EgyptTable&) = delete;
    EgyptTable& operator=(const EgyptTable&) = delete;
};
