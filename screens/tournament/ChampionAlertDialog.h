#pragma once

#include <functional>

#include "core/dialog/ScaleDialog.h"

namespace engine {
class Ref;
}

// The tournament reminder of the world map: one join button that runs the caller's action (moving
// the map to the tournament building). Shown at most three times, once a day.
class ChampionAlertDialog : public ScaleDialog {
public:
    static constexpr const char* kSheet = "champion_alert.plist";

    static ChampionAlertDialog* create(engine::Node* parent, int zOrder) {
        return createDialog<ChampionAlertDialog>(parent, zOrder);
    }
    ~ChampionAlertDialog() override;

    bool init() override;
    void show(std::function<void()> onJoin);
    void clickJoin(engine::Ref* sender);

private:
    using ScaleDialog::show;
    std::function<void()> join;
};
