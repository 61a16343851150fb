#include "machine/venues/ControlFactory.h"

#include <array>

#include "core/log/logx.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/GameBaseControl.h"

namespace {

struct Row {
    int id;
    GameBaseControl* (*create)();
};

// The venues whose parts exist, each with its controller's create. A venue joins when its spin object
// and presentation are built.
constexpr std::array<Row, 0> kControllers{};

const Row* find(int sceneId) {
    for (const Row& row : kControllers) {
        if (row.id == sceneId) return &row;
    }
    return nullptr;
}

}  // namespace

GameBaseControl* ControlFactory::create(int sceneId) {
    const Row* row = find(sceneId);
    GameBaseControl* control = row ? row->create() : nullptr;
    if (!control) logx::warn("null control while creating, sceneId:%d", sceneId);
    return control;
}

GameBaseControl* ControlFactory::create(const SceneType& venue) { return create(venue.id); }

bool ControlFactory::isAssembled(int sceneId) { return find(sceneId) != nullptr; }
