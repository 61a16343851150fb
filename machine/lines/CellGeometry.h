#pragma once

#include "platform/base/Geometry.h"

class SceneType;

// Where the cells of a venue's reels stand on the machine screen, in design points.
namespace cellgeometry {

// The venue's cell size.
engine::Size cellSize(const SceneType& venue);
// The origin of the venue's reel columns with as many rows as the reel has.
engine::Vec2 columnOrigin(const SceneType& venue, int reel);
// The centre of the cell of a reel's row (row 0 at the bottom), the screen offset included.
engine::Vec2 cellCentre(const SceneType& venue, int reel, int row);

}  // namespace cellgeometry
