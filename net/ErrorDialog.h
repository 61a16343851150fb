#pragma once

#include "core/dialog/ScaleDialog.h"

namespace engine {
class Sprite;
}

// The waiting spinner over the running scene while a foreground request is tried a second time.
// One per process, moved to whatever scene runs when it is next shown.
class ErrorDialog : public ScaleDialog {
public:
    static constexpr int Z_ORDER = 1000;

    static ErrorDialog* _sharedInstance;
    // Made on first use; null when it cannot be built.
    static ErrorDialog* getInstance();
    static void destroyInstance();

    ~ErrorDialog() override;
    bool init() override;
    // The scene that held the spinner is going away: the next show starts afresh on the new one.
    void cleanup() override;

    void sync_init_();
    // Shows or hides the spinner; a repeated call changes nothing.
    void time_out(bool show);

    bool isSpinning() const { return spinning_; }
    engine::Sprite* getSpinner() const { return spinner_; }

private:
    ErrorDialog();

    engine::Sprite* spinner_ = nullptr;
    bool spinning_ = false;
};
