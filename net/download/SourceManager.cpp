/*
 * Compares the packages found on disk with those the server offers and turns the difference into
 * downloads. Reading the local versions fills one pair of maps and reading the reply fills the
 * other; the scenes to fetch are derived at the end of the second step, so the disk has to be read
 * first. Sale packages are fetched by a sequence object that moves from one completion callback to
 * the next. After each package its record is read from disk again, so the maps follow the folders
 * and not the reported result.
 */
#include "net/download/SourceManager.h"

#include <cstdio>
#include <utility>

#include "core/log/logx.h"
#include "net/NetworkData.h"
#include "net/dao/lumenvale_types.h"
#include "net/download/AppVersion.h"
#include "net/download/SalesDownloader.h"
#include "net/download/SourceUtil.h"
#include "net/download/UnzipTool.h"
#include "platform/files/FileUtils.h"

std::string SourceManager::downloadRoot;
std::string SourceManager::gameSourceRoot;
std::string SourceManager::facebookRoot;
std::string SourceManager::salesRoot;
std::string SourceManager::worldRoot;

std::map<int, ResVersion> SourceManager::latestScenesVersion;
std::map<std::string, ResVersion> SourceManager::latestSalesVersion;
std::map<int, ResVersion> SourceManager::localScenesVersion;
std::map<std::string, ResVersion> SourceManager::localSalesVersion;
std::map<int, bool> SourceManager::scenesNeedUpdate;
std::vector<ResVersion> SourceManager::salesNeedUpdate;

namespace {

// The highest id kept under the game root; 10000 and above go to the world root.
constexpr int kLastGameId = 9999;
constexpr const char* kRecordFile = "version.json";
constexpr const char* kSalePicture = "sale_bg.png";

// The types of "resources" entries that are scene or world packages, and those that are sale packages.
bool isSceneType(const std::string& type) {
    return type == "scene" || type == "champ" || type == "world" || type == "rided";
}
bool isSaleType(const std::string& type) { return type == "daily" || type == "special"; }

// Folders this code makes itself while unpacking start with a dot; they are never packages.
bool isPackageFolder(const std::string& folder) {
    // The folder ends with "/", so the search starts one character before it: in "game/05SRC/" (11
    // characters) it starts at index 9, finds the slash at 4 and tests the "0" at 5. The path
    // needs at least two characters, which getSubDirs guarantees.
    size_t slash = folder.find_last_of('/', folder.size() - 2);
    return folder.compare(slash + 1, 1, ".") != 0;
}

}  // namespace

bool SourceManager::GlobalInitial() {
    auto* files = engine::FileUtils::getInstance();
    // A root set by the host is kept. The empty case must be settled first, because back() on the
    // next line needs a character to read.
    if (downloadRoot.empty()) downloadRoot = files->getWritablePath() + "download/";
    if (downloadRoot.back() != '/') downloadRoot += '/';
    gameSourceRoot = downloadRoot + "game/";
    facebookRoot = downloadRoot + "facebook/";
    salesRoot = downloadRoot + "sales/";
    worldRoot = downloadRoot + "world/";

    if (!files->createDirectory(downloadRoot)) return false;
    files->addSearchPath(downloadRoot);
    for (const std::string* folder : {&gameSourceRoot, &facebookRoot, &salesRoot, &worldRoot}) {
        if (!files->createDirectory(*folder)) return false;
    }
    // A package whose install was cut short by a kill comes back before anything reads the folders.
    for (const std::string* folder : {&gameSourceRoot, &salesRoot, &worldRoot}) UnzipTool::restoreInterrupted(*folder);
    return true;
}

std::string SourceManager::sceneFolderName(int id) {
    char name[32];
    // Two digits are a minimum, not a limit. An int takes at most 11 characters, so with "SRC" and
    // the terminator no more than 15 of the 32 are used.
    std::snprintf(name, sizeof(name), "%02dSRC", id);
    return name;
}

std::string SourceManager::sceneFolder(int id) {
    return (id > kLastGameId ? worldRoot : gameSourceRoot) + sceneFolderName(id) + "/";
}

std::string SourceManager::saleFolder(const std::string& name) { return salesRoot + name + "/"; }

void SourceManager::readLocalScenes(const std::string& root) {
    std::vector<std::string> folders;
    SourceUtil::getSubDirs(root, folders);
    for (const std::string& folder : folders) {
        if (!isPackageFolder(folder)) continue;
        const std::string path = folder + kRecordFile;
        ResVersion record;
        int number = 0;
        if (SourceUtil::getResVerson(path, record) && SourceUtil::getResNumber(record.name, number)) {
            // The key is the number in the record's name, not in the folder's. emplace keeps the
            // first entry, so when both roots hold the same number the game root wins, being read
            // first.
            localScenesVersion.emplace(number, record);
        } else {
            logx::error("read file error:%s while read local sale", path.c_str());
        }
    }
}

void SourceManager::readLocalVersion() {
    // Cleared first, because emplace would leave old entries standing and removed packages would
    // still count as installed.
    localScenesVersion.clear();
    readLocalScenes(gameSourceRoot);
    readLocalScenes(worldRoot);

    localSalesVersion.clear();
    std::vector<std::string> folders;
    SourceUtil::getSubDirs(salesRoot, folders);
    auto* files = engine::FileUtils::getInstance();
    for (const std::string& folder : folders) {
        if (!isPackageFolder(folder)) continue;
        ResVersion record;
        if (!SourceUtil::getResVerson(folder + kRecordFile, record)) {
            // A sale package without its picture counts as not installed, so a forced offer of the
            // same version is fetched again.
            logx::error("read file error while read local sale:%s", folder.c_str());
        } else if (!files->isFileExist(folder + kSalePicture)) {
            logx::error("sale:%s sale_bg.png is broken while read local sale", record.name.c_str());
        } else {
            localSalesVersion.emplace(record.name, record);
        }
    }
}

// An offer without forceUpdate is never fetched, even when nothing is installed. Versions are
// compared for difference, not order: a forced "2" replaces an installed "3".
bool SourceManager::needsDownload(const ResVersion& offered, const ResVersion* installed) {
    return offered.forceUpdate && (installed == nullptr || installed->version != offered.version);
}

void SourceManager::readLatestVersion(const AppVersion& reply) {
    for (const ResVersion& record : reply.resources) {
        std::string type;
        SourceUtil::getResType(record.name, type);
        const bool scene = isSceneType(type);
        // Entries of other types are passed over silently, before the name check, so only package
        // names are logged as refused.
        if (!scene && !isSaleType(type)) continue;
        // The name becomes the zip file's name and, for sales, the package folder's.
        if (!SourceUtil::isPlainName(record.name)) {
            logx::error("refused package name:%s", record.toJson().c_str());
            continue;
        }
        int number = 0;
        if (!scene) {
            latestSalesVersion.emplace(record.name, record);
        } else if (SourceUtil::getResNumber(record.name, number)) {
            // The type is not part of the key: "scene-5" and "champ-5" share key 5, and the one
            // entered first stays.
            latestScenesVersion.emplace(number, record);
        } else {
            logx::error("decode resp scene version error:%s", record.toJson().c_str());
        }
    }

    // Rebuilt from both maps. Only ids that need a download get an entry, and checkNeedUpdateScene
    // reads a missing one as false.
    scenesNeedUpdate.clear();
    for (const auto& [id, offered] : latestScenesVersion) {
        auto installed = localScenesVersion.find(id);
        if (needsDownload(offered, installed == localScenesVersion.end() ? nullptr : &installed->second)) {
            scenesNeedUpdate[id] = true;
        }
    }
}

void SourceManager::readLatestVersion() { readLatestVersion(*NetworkData::appVersion); }

bool SourceManager::checkNeedUpdateScene(int id) {
    auto found = scenesNeedUpdate.find(id);
    return found != scenesNeedUpdate.end() && found->second;
}

void SourceManager::readSalesNeedUpdate() {
    // The login reply must have arrived, since the pointer is used unchecked. Special offers come
    // first and the daily offer last, which is also the order of the downloads.
    const auto& logon = *NetworkData::logonResponse;
    std::vector<std::string> names;
    for (const auto& offer : logon.specialOfferList) names.push_back(offer.productName);
    names.push_back(logon.dailyOffer.productName);
    readSalesNeedUpdate(names);
}

void SourceManager::readSalesNeedUpdate(const std::vector<std::string>& productNames) {
    salesNeedUpdate.clear();
    for (const std::string& name : productNames) {
        auto offered = latestSalesVersion.find(name);
        // Offers without a URL must be dropped here: SalesSequence::next reads the first URL of a
        // package without checking that there is one.
        if (offered == latestSalesVersion.end() || offered->second.url.empty()) continue;
        auto installed = localSalesVersion.find(name);
        if (needsDownload(offered->second, installed == localSalesVersion.end() ? nullptr : &installed->second)) {
            salesNeedUpdate.push_back(offered->second);
        }
    }
}

bool SourceManager::checkNeedUpdateSales() { return !salesNeedUpdate.empty(); }

void SourceManager::updateSceneVersion(int id) {
    // Erased before the read, so a package whose record no longer reads counts as not installed
    // instead of keeping its old version.
    localScenesVersion.erase(id);
    const std::string path = sceneFolder(id) + kRecordFile;
    ResVersion record;
    if (!SourceUtil::getResVerson(path, record)) {
        logx::error("read file error when update scene version, sceneID:%d, path:%s", id, path.c_str());
        return;
    }
    localScenesVersion[id] = record;
    const ResVersion& offered = latestScenesVersion[id];
    // The mark stays when a forced offer is still not what the disk holds: offered "4" with "3" on
    // disk keeps the scene marked for download.
    if (!offered.forceUpdate || offered.version == record.version) {
        scenesNeedUpdate.erase(id);
    }
    logx::debug("scene:%d version update to:%s", id, record.version.c_str());
}

// Leaves salesNeedUpdate alone; that list changes when readSalesNeedUpdate runs again.
void SourceManager::updateSaleVersion(const std::string& name) {
    localSalesVersion.erase(name);
    const std::string path = saleFolder(name) + kRecordFile;
    ResVersion record;
    if (!SourceUtil::getResVerson(path, record)) {
        logx::error("read file error when update sale version, name:%s, path:%s", name.c_str(), path.c_str());
        return;
    }
    localSalesVersion[record.name] = record;
    logx::debug("sale:%s version update to:%s", record.name.c_str(), record.version.c_str());
}

std::vector<ResVersion> SourceManager::installedPackages() {
    std::vector<ResVersion> list;
    for (const auto& entry : localScenesVersion) list.push_back(entry.second);
    for (const auto& entry : localSalesVersion) list.push_back(entry.second);
    return list;
}

// One run of the sale download sequence. It keeps its own list, position and callbacks, so nothing
// of an older run (a start-up scene that went away with a re-login) reads or moves a newer one.
// Only one package download or unpacking runs in the sales folder at a time, whichever sequence it
// belongs to: a sequence waits for the busy one before it starts a download.
class SourceManager::SalesSequence : public std::enable_shared_from_this<SalesSequence> {
public:
    SalesSequence(std::vector<ResVersion> packages, std::function<void(float)> progress, std::function<void(bool)> done)
        : packages_(std::move(packages)), progress_(std::move(progress)), done_(std::move(done)) {}

    // The next download, or the end of the sequence; a wait when another sequence is busy.
    void next() {
        if (cancelled_) return;
        const int count = static_cast<int>(packages_.size());
        if (index_ >= count) {
            bool all = true;
            for (bool ok : results_) all = all && ok;
            logx::debug("download all sale res succeed:%s", all ? "true" : "false");
            // Moved out before the call: done may start a new sequence, whose cancel() of this one
            // clears done_ and would otherwise destroy the function while it runs.
            auto done = std::exchange(done_, nullptr);
            progress_ = nullptr;
            if (done) done(all);
            return;
        }
        // onFinished releases s_salesBusy before it calls this, so a sequence never waits for its
        // own finished download.
        waiting_ = s_salesBusy != nullptr;
        if (waiting_) return;
        const ResVersion& package = packages_[index_];
        const std::string url = package.url[urlIndex_];
        logx::debug("begin download:%s", url.c_str());
        // Progress holds the sequence weakly, but the result callback holds it strongly, so a
        // replaced sequence lives until its result arrives and can release the sales folder.
        std::weak_ptr<SalesSequence> weak = weak_from_this();
        const int index = index_;
        job_ = std::make_shared<SalesDownloader>(
            [weak, index, count](float percent) {
                // Each package has an equal share whatever its size: the second of four at 50
                // percent gives (100 + 50) / 4 = 37.5.
                if (auto self = weak.lock()) self->onProgress((index * 100.0f + percent) / count);
            },
            [self = shared_from_this(), url](bool ok) { self->onFinished(url, ok); });
        // Set before the transfer starts, because a result that comes back inside download() has
        // to find it set in order to clear it.
        s_salesBusy = shared_from_this();
        // Last: the result may come back inside this call.
        std::shared_ptr<SalesDownloader> job = job_;
        // The local pointer keeps the downloader alive when onFinished resets job_ during this
        // call. Every URL of a package uses the same zip name.
        job->download(url, package.name + ".zip", salesRoot);
    }

    // No callback from now on; a running transfer stops, a running unpacking ends as it would.
    void cancel() {
        // The flag goes up before the job is stopped, so a result arriving inside that call takes
        // the cancelled branch. s_salesBusy stays set until onFinished, since an unpacking may
        // still be writing.
        cancelled_ = true;
        progress_ = nullptr;
        done_ = nullptr;
        if (job_) job_->cancel();
    }

    // Starts the download it waits for, once no other sequence is busy.
    void resume() {
        if (waiting_) next();
    }

    const std::vector<bool>& results() const { return results_; }

private:
    void onProgress(float overall) {
        // A retry from the next URL starts its package again from zero. After 37.5 overall, its 25
        // and 30 are held back until it passes the old mark.
        if (cancelled_ || overall <= completed_) return;
        completed_ = overall;
        if (progress_) progress_(overall);
    }

    void onFinished(const std::string& url, bool ok) {
        // Breaks the ring of sequence, job and result callback, which would otherwise keep all
        // three alive.
        job_.reset();
        if (s_salesBusy.get() == this) s_salesBusy.reset();
        const ResVersion& package = packages_[index_];
        if (cancelled_) {
            // The files may have changed all the same; the newest sequence may go on now.
            updateSaleVersion(package.name);
            logx::debug("download:%s cancelled", url.c_str());
            if (s_sales) s_sales->resume();
            return;
        }
        // A failure with a URL left records nothing and tries the same package again. With two
        // URLs, the first failure only moves urlIndex_ to 1; the second records false and goes on
        // to the next package, so one lost package does not stop the rest.
        if (!ok && urlIndex_ + 1 < static_cast<int>(package.url.size())) {
            ++urlIndex_;
        } else {
            results_.push_back(ok);
            ++index_;
            urlIndex_ = 0;
            // Read again after a failure too, as the folder may have changed. The reference was
            // bound before index_ moved, so it still names the finished package.
            updateSaleVersion(package.name);
        }
        logx::debug("download:%s succeed:%s", url.c_str(), ok ? "true" : "false");
        next();
    }

    const std::vector<ResVersion> packages_;
    std::function<void(float)> progress_;
    std::function<void(bool)> done_;
    // Moves together with results_, so it equals the number of results recorded.
    int index_ = 0;
    int urlIndex_ = 0;
    std::vector<bool> results_;
    float completed_ = 0.0f;  // the highest overall percent reported
    bool cancelled_ = false;
    // True while next() has held back for another sequence; resume() acts only then.
    bool waiting_ = false;
    std::shared_ptr<SalesDownloader> job_;
};

std::shared_ptr<SourceManager::SalesSequence> SourceManager::s_sales;
std::shared_ptr<SourceManager::SalesSequence> SourceManager::s_salesBusy;

void SourceManager::downloadAllScales(std::function<void(float)> progress, std::function<void(bool)> done) {
    // Returns before the cancel below, so a call with nothing to fetch leaves a running sequence
    // alone.
    if (salesNeedUpdate.empty()) return;
    if (s_sales) s_sales->cancel();
    // Stored before next() runs, so a cancelled sequence that finishes later resumes this one, and
    // a done callback running inside next() already gets these results from salesResults().
    s_sales = std::make_shared<SalesSequence>(salesNeedUpdate, std::move(progress), std::move(done));
    s_sales->next();
}

std::vector<bool> SourceManager::salesResults() { return s_sales ? s_sales->results() : std::vector<bool>{}; }
