#pragma once

#include <functional>

#include "core/dialog/ScaleDialog.h"

class MissionPage;

// The in-game mission dialog: the current mission node on one page. Shown not closable, it stays
// open until a forced dismissal: the player's way out is the page's collect, which the screen
// answers with dismiss(true).
class MissionDialog2 : public ScaleDialog {
public:
    using ClosedCallback = std::function<void()>;

    static MissionDialog2* create(engine::Node* parent, int zOrder);
    bool init() override;

    // False, and nothing changes, when the dialog may not show now (checkNeedShow).
    bool show(bool closable, ClosedCallback onClosed, bool animate);
    // Closes the dialog when it is closable or `force` makes it so, then calls the on-closed callback.
    void dismiss(bool force);

    // A plain dismissal is not forced.
    void dismiss() override { dismiss(false); }
    using ScaleDialog::show;

    bool isClosable() const { return closable; }
    // The page; the screen sets its collect callback.
    MissionPage* getPage() const { return page; }

private:
    bool closable = true;
    ClosedCallback onClosed;
    MissionPage* page = nullptr;  // child of the content node
};
