/*
 * Declares the one table object of venue 1000; outside code can neither construct nor copy
 * another.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 1000.
class Champion00Table final : public SourceTable {
public:
    virtual bool init();

    static Champion00Table Instance;

private:
    Champion00Table();
    Champion00Table(const Champion00Table&) = delete;
    Champion00Table& operator=(const Champion00Table&) = delete;
};
