#pragma once

#include <string>
#include <vector>

#include "core/loading/ILoading.h"

namespace engine {
class ProgressTimer;
}

// The world map's loading scene: loads the lobby's textures and sprite sheets for the stored last
// world, preloads its music and opens the lobby.
class LumenValeLoading : public ILoading {
public:
    // The lobby's resources; initRes fills them, purge empties them.
    static std::vector<std::string> s_images;
    static std::vector<std::string> s_images565;
    static std::vector<std::string> s_images4444;
    static std::vector<std::string> s_plists;
    // Counts the fillings of the lists, so that a lobby that outlives a new start-up (a log-in
    // again replaces it a frame or two after the new road may have listed its art) leaves the new
    // lists alone.
    static int s_listing;

    static LumenValeLoading* create();

    // Lists the lobby's resources for the stored last world; lists still held from an earlier
    // filling are purged first, so each is listed once.
    static void initRes();
    static void initWorldOriginRes();
    static void initWorldOrisis();
    // Removes the listed sprite sheets from the frame cache and empties the lists.
    static void purge();
    // The same, only while the lists are still those of the given filling.
    static void purge(int listing);
    // The lobby music of a world.
    static std::string musicOf(int worldId);

    ~LumenValeLoading() override;
    bool init() override;
    void loadInit() override;
    void loadLeft() override;
    void updateBar() override;
    void loadEnded() override;

    engine::ProgressTimer* getProgressBar() const { return progressBar_; }

private:
    LumenValeLoading() = default;

    engine::ProgressTimer* progressBar_ = nullptr;
};
