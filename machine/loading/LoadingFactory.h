#pragma once

class GeneralLoading;
class SceneType;

// Turns a venue id into its loading scene, which the caller runs.
class LoadingFactory {
public:
    // Ids below 1000 (negative ones included) give an ordinary venue's loading scene, all others the
    // tournament's; no id is refused. Null only when the scene cannot be made (logged).
    static GeneralLoading* create(int sceneId);
    static GeneralLoading* create(const SceneType& venue);
};
