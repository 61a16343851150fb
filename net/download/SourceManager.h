#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/download/ResVersion.h"

class AppVersion;

// The download tree, the installed and offered package versions and the packages that need a
// download. Static members only; engine thread only. The disk folders are the truth for what is
// installed: nothing here is persisted.
class SourceManager {
public:
    // The download root (ends with "/"); the host may set it before the launch.
    static std::string downloadRoot;
    static std::string gameSourceRoot;  // downloadRoot + "game/": scene packages
    static std::string facebookRoot;    // downloadRoot + "facebook/": avatar pictures
    static std::string salesRoot;       // downloadRoot + "sales/": sale packages
    static std::string worldRoot;       // downloadRoot + "world/": world packages

    static std::map<int, ResVersion> latestScenesVersion;
    static std::map<std::string, ResVersion> latestSalesVersion;
    static std::map<int, ResVersion> localScenesVersion;
    static std::map<std::string, ResVersion> localSalesVersion;
    static std::map<int, bool> scenesNeedUpdate;
    static std::vector<ResVersion> salesNeedUpdate;

    // Builds the download tree and appends the root to the search paths. False as soon as a folder
    // neither exists nor can be made.
    static bool GlobalInitial();

    // The folder of a scene or world package: "game/05SRC/", or "world/10001SRC/" above 9999.
    static std::string sceneFolder(int id);
    // The name of that folder: "05SRC", "10001SRC".
    static std::string sceneFolderName(int id);
    // The folder of a sale package: salesRoot + name + "/".
    static std::string saleFolder(const std::string& name);

    // Installed packages, from disk.
    static void readLocalVersion();
    // Offered packages, from the latest version reply (NetworkData::appVersion), then the scenes to fetch.
    static void readLatestVersion();
    static void readLatestVersion(const AppVersion& reply);
    static bool checkNeedUpdateScene(int id);

    // Sale packages to fetch for the login reply's special offers and daily offer.
    static void readSalesNeedUpdate();
    // The same for product names in the order they are offered.
    static void readSalesNeedUpdate(const std::vector<std::string>& productNames);
    static bool checkNeedUpdateSales();

    // Re-read one package after its download.
    static void updateSceneVersion(int id);
    static void updateSaleVersion(const std::string& name);

    // What the version request reports: scene and world packages by number, then sale packages by name.
    static std::vector<ResVersion> installedPackages();

    // Fetches every package of salesNeedUpdate, one after another. progress gets the overall percent
    // (never decreasing); done gets true only when every package arrived. With nothing to fetch neither
    // is called. Each call is a sequence of its own, with its own copy of the list: a new one (the
    // start-up road run again by a re-login) cancels the one before, whose callbacks never run again,
    // and fetches only once the old one has let go of the sales folder.
    static void downloadAllScales(std::function<void(float)> progress, std::function<void(bool)> done);
    // One result per finished package of the sequence started last, in list order.
    static std::vector<bool> salesResults();

private:
    class SalesSequence;

    static bool needsDownload(const ResVersion& offered, const ResVersion* installed);
    static void readLocalScenes(const std::string& root);

    // The sequence started last, and the one whose package download or unpacking runs now.
    static std::shared_ptr<SalesSequence> s_sales;
    static std::shared_ptr<SalesSequence> s_salesBusy;
};
