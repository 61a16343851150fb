/*
 * Turns a reel and row into design points through the venue's layout table, where entry 0 is the
 * cell size and the later entries are column origins picked by the reel's row count.
 */
#include "machine/lines/CellGeometry.h"

#include <cstddef>

#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"

namespace cellgeometry {

engine::Size cellSize(const SceneType& venue) {
    const engine::Vec2 size = venue.sourceTable->layout[0];
    return {size.x, size.y};
}

engine::Vec2 columnOrigin(const SceneType& venue, int reel) {
    const auto& rows = venue.slotType->rowsPerReel;
    const int height = reel >= 0 && static_cast<std::size_t>(reel) < rows.size() ? rows[static_cast<std::size_t>(reel)] : 0;
    // A reel of 3 rows reads entry 4; a reel outside the layout counts as 0 rows and reads entry
    // 1.
    const std::size_t entry = static_cast<std::size_t>(1 + height);
    const auto& layout = venue.sourceTable->layout;
    return entry < layout.size() ? layout[entry] : engine::Vec2();
}

engine::Vec2 cellCentre(const SceneType& venue, int reel, int row) {
    const engine::Size cell = cellSize(venue);
    return engine::Vec2(static_cast<float>(reel) * cell.width, static_cast<float>(row + 1) * cell.height) +
           columnOrigin(venue, reel) + ScreenAdapter::detail::s_offset;
}

}  // namespace cellgeometry
