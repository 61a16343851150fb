#pragma once

class GameBaseControl;
class SceneType;

// Turns a venue id into its machine controller, which the caller runs.
class ControlFactory {
public:
    // The venue's controller, or null with the warning "null control while creating, sceneId:%d"
    // for an id whose machine is not assembled and for a controller that cannot be built.
    static GameBaseControl* create(int sceneId);
    static GameBaseControl* create(const SceneType& venue);
    // True when the venue has a controller and every part of its machine can be made; navigation
    // enters no other venue.
    static bool isAssembled(int sceneId);
};
