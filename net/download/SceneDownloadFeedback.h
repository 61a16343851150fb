#pragma once

#include <string>

// The report of one scene package download, sent as "feedback" type 10.
class SceneDownloadFeedback {
public:
    int scene = 0;
    int level = 0;
    // 1 for a first install, 0 for an update.
    int download = 0;
    // 1 when the download is about to start, 0 when it has finished.
    int trydownload = 0;

    // {"scene":..,"level":..,"download":..,"trydownload":..}
    std::string toJson() const;
};
