#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/dialog/ScaleDialog.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

// How a tournament round ended for the player: the round's end, a prize to claim, a rank without a
// prize, or several earlier prizes waiting. Claim sends "champ/take" and stays open until the reply.
class ChampionEndDialog : public ScaleDialog {
public:
    enum Type { ChampEnd = 0, HasPrize = 1, NoPrize = 2, PrizeNotClaim = 3 };
    enum Button { History = 0, Playing = 1, Claim = 2, Ok = 3 };
    static constexpr const char* kShowHistoryEvent = "champShowHistory";

    static ChampionEndDialog* create(engine::Node* parent, int zOrder) {
        return createDialog<ChampionEndDialog>(parent, zOrder);
    }

    bool init() override;
    void show(Type type, int a, int b);
    void setRoomAndSerialID(int room, int serial);
    void clickBtnCallback(engine::Ref* sender);
    void onClaimCallback(int status, void* data);
    void onDismissActionFinished() override;

    bool isShowing() const { return showing; }
    Type getType() const { return type; }
    int getRoomId() const { return roomId; }
    int getSerialId() const { return serialId; }
    // The two numbers the shown kind was given.
    std::pair<int, int> getArguments() const { return {argA, argB}; }
    engine::Label* getUpperLabel() const { return upperLabel; }
    engine::Label* getLowerLabel() const { return lowerLabel; }
    engine::MenuItemSprite* getButton(Button b) const { return buttons[b]; }
    // The buttons showing, in tag order.
    std::vector<int> visibleButtons() const;

private:
    using ScaleDialog::show;

    engine::Label* upperLabel = nullptr;
    engine::Label* lowerLabel = nullptr;
    engine::MenuItemSprite* buttons[4] = {};
    std::int32_t roomId = 0;
    std::int32_t serialId = 0;
    bool showing = false;
    int argA = 0;
    int argB = 0;
    Type type = ChampEnd;
};
