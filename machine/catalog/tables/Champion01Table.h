/*
 * Declares the one table object of venue 1001, which fills itself through init() on construction.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 1001.
class Champion01Table final : public SourceTable {
public:
    virtual bool init();

    static Champion01Table Instance;

private:
    Champion01Table();
    Champion01Table(const Champion01Table&) = delete;
    Champion01Table& operator=(const Champion01Table&) = delete;
};
