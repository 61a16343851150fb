#pragma once

#include "machine/catalog/SourceTable.h"

// Turns a venue id into its resource table.
class TableFactory {
public:
    // The venue's table, or null (with a warning) for an id that names no venue. The address is good
    // before the table is built, so the venue catalogue may take it during its own construction.
    static SourceTable* get(int sceneId);
};
