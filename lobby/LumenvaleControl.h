#pragma once

#include "platform/scene/Node.h"

// The lobby's scene root: holds the one world view of the stored last world.
class LumenvaleControl : public engine::Node {
public:
    static LumenvaleControl* create();

    // The lobby's resource lists are emptied when the lobby goes, so the next entry lists each once;
    // lists a newer start-up filled meanwhile stay.
    ~LumenvaleControl() override;
    bool init() override;
    void onEnter() override;
    // Wraps the control in a new scene that replaces the running one, without transition.
    void run();

    int getWorldId() const { return worldId_; }
    engine::Node* getView() const { return view_; }

private:
    LumenvaleControl() = default;

    int worldId_ = 0;
    int listing_ = 0;  // the filling of the lobby's lists this lobby was built on
    engine::Node* view_ = nullptr;  // a child, not retained beyond that
};
