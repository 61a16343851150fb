/*
 * Declares the one table object of venue 0; the private constructor keeps outside code from making
 * more.
 */
#pragma once

#include "machine/catalog/SourceTable.h"

// The resources of venue 0.
class CircusTroupeTable final : public SourceTable {
public:
    virtual bool init();

    static CircusTroupeTable Instance;

private:
    CircusTroupeTable();
    CircusTroupeTable(const CircusTroupeTable&) = delete;
    CircusTroupeTable& operator=(const CircusTroupeTable&) = delete;
};
