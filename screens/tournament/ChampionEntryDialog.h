#pragma once

#include <array>
#include <string>

#include "core/dialog/ScaleDialog.h"

class TextSprite;

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The two tournament rooms side by side: the rolling pool, the round's time left, the first three
// prizes, the level window and an enter button per room, enabled when the player's level fits and the
// room data is fresh. A room whose round has run out makes the dialog ask the poller again.
class ChampionEntryDialog : public ScaleDialog {
public:
    static constexpr int kRoomCount = 2;
    static constexpr int kFirstRoomTag = 1000;
    static constexpr float kTickSeconds = 0.2f;
    static constexpr float kPoolRollSeconds = 30.0f;
    static constexpr float kPoolChainSeconds = 15.0f;
    static constexpr float kPoolFitWidth = 92;
    static constexpr const char* kTickKey = "champ_entry_time_left";

    static ChampionEntryDialog* create(engine::Node* parent, int zOrder) {
        return createDialog<ChampionEntryDialog>(parent, zOrder);
    }

    // Who may enter a room: the level text and whether the level fits.
    struct LevelWindow {
        std::string text;
        bool allowed = false;
    };
    static LevelWindow levelWindow(int limit, int upper, int level);

    bool init() override;
    void show() override;
    void reset();
    void refreshLabels();
    void runThePool();
    void refreshTimeLeft(float elapsed);
    void reqInfoCallback();
    void clickEnterButton(engine::Ref* sender);
    void clickCloseButton(engine::Ref* sender);

    bool isFresh() const { return fresh; }
    double poolShown(int room) const { return pools[static_cast<std::size_t>(room)]; }
    engine::Sprite* getSpinner() const { return spinner; }
    engine::MenuItemSprite* getEnterButton(int room) const { return rooms[static_cast<std::size_t>(room)].enter; }
    engine::Label* getPoolLabel(int room) const { return rooms[static_cast<std::size_t>(room)].pool; }
    engine::Label* getLevelLabel(int room) const { return rooms[static_cast<std::size_t>(room)].level; }
    engine::Label* getPrizeLabel(int room, int i) const {
        return rooms[static_cast<std::size_t>(room)].prizes[static_cast<std::size_t>(i)];
    }
    TextSprite* getTimeLabel(int room) const { return rooms[static_cast<std::size_t>(room)].time; }

private:
    using ScaleDialog::show;

    struct Room {
        std::array<engine::Label*, 3> prizes{};
        TextSprite* time = nullptr;
        engine::Label* level = nullptr;
        engine::Label* pool = nullptr;
        engine::MenuItemSprite* enter = nullptr;
    };
    void showPool(int room, double value);
    void showTimeLeft(int room, long long left);
    void askAgain();

    std::array<Room, kRoomCount> rooms{};
    std::array<double, kRoomCount> pools{};
    engine::Sprite* spinner = nullptr;
    bool fresh = false;
};
