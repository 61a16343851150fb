/*
 * Declares a dialog that is filled through set and setCallbacks, becomes ready when it has opened,
 * and then collects and closes by itself.
 */
#pragma once

#include "core/dialog/ScaleDialog.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
class Ref;
}  // namespace engine

// A purchase or claim went through: the amounts, paid when tapped or 2.5 s after opening.
class SuccessDialog : public ScaleDialog {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr float AUTO_COLLECT_DELAY = 2.5f;

    static SuccessDialog* create(engine::Node* parent, int zOrder);

    bool init() override;
    void onShowActionFinished() override;
    void onDismissActionFinished() override;

    void set(const std::string& text, int coins, int chips, int vipPoints);
    void setCallbacks(Callback close);

    int getCoins() const { return coins_; }
    int getChips() const { return chips_; }
    engine::Label* getLabel() const { return label_; }

private:
    void collectAndClose();
    void collect(int coins, int chips);

    engine::Label* label_ = nullptr;
    // Only coins and chips are kept for the payout. The vip points given to set appear in the text
    // but are neither stored nor paid by this class.
    int coins_ = 0;
    int chips_ = 0;
    Callback closeCallback_;
};
