#include "app/RoadObserver.h"

#include <cstdio>
#include <vector>

#include "core/dialog/DialogDelegate.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "net/ErrorDialog.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/director/Director.h"
#include "platform/labels/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"

namespace {

struct ButtonName {
    GeneralDialog::Button button;
    const char* name;
};
const ButtonName kButtons[] = {
    {GeneralDialog::OK, "OK"},         {GeneralDialog::RETRY, "Retry"},
    {GeneralDialog::CLOSE, "Close"},   {GeneralDialog::RELOGIN, "Log in again"},
    {GeneralDialog::QUIT_BUTTON, "Quit"}, {GeneralDialog::TO_WORLD, "Back to the world map"},
};

// The root node of the scene on screen: the first named child of the running scene. Right after the
// launch no scene runs yet; the first scene's root has then already registered itself as the parent
// of the dialogs, and the first frame will show it.
engine::Node* sceneRoot() {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) return director->getTotalFrames() == 0 ? GeneralDialogManager::getParent() : nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (!child->getName().empty()) return child;
    }
    return scene;
}

// The status line of the start-up scene, when it runs.
const engine::Label* statusLabel() {
    engine::Node* root = sceneRoot();
    if (root == nullptr || root->getName() != "AppLoading") return nullptr;
    return dynamic_cast<const engine::Label*>(root->getChildByName("status"));
}

bool isOpen(DialogDelegate* dialog) { return dialog->isShown() && dialog->getParent() != nullptr; }

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

RoadObserver::RoadObserver(Sink sink) : sink_(std::move(sink)) {}

std::string RoadObserver::runningSceneName() {
    engine::Node* root = sceneRoot();
    if (root == nullptr) return {};
    return root->getName().empty() ? "Scene" : root->getName();
}

std::string RoadObserver::describeDialog(DialogDelegate* dialog) {
    auto* general = dynamic_cast<GeneralDialog*>(dialog);
    if (general == nullptr) return "a dialog";
    std::string line = "\"" + oneLine(general->getText()) + "\" [";
    bool first = true;
    for (const ButtonName& b : kButtons) {
        engine::MenuItemSprite* item = general->getButton(b.button);
        if (item == nullptr || !item->isVisible()) continue;
        line += (first ? "" : " | ") + std::string(b.name);
        first = false;
    }
    return line + "]";
}

void RoadObserver::poll() {
    pollScene();
    // A screen is captured once it runs.
    if (shotWanted_ && engine::Director::getInstance()->getRunningScene() != nullptr) {
        shotWanted_ = false;
        screenshot();
    }
    pollStatus();
    pollDialogs();
    pollSpinner();
}

void RoadObserver::pollScene() {
    const std::string name = runningSceneName();
    if (name == scene_ || name.empty()) return;
    scene_ = name;
    statusKnown_ = false;
    sink_("scene: " + name);
    shotWanted_ = !screenshotFolder_.empty();
}

void RoadObserver::screenshot() {
    char file[64];
    std::snprintf(file, sizeof file, "%02d-%s.png", ++shots_, scene_.c_str());
    const std::string path = screenshotFolder_ + "/" + file;
    ++pendingShots_;
    engine::ScreenCapture::captureScreen(
        [this, name = std::string(file)](bool ok, const std::string&) {
            --pendingShots_;
            sink_(ok ? "screenshot: " + name : "screenshot failed: " + name);
        },
        path);
}

void RoadObserver::pollStatus() {
    const engine::Label* label = statusLabel();
    if (label == nullptr) return;
    const std::string text = label->getString();
    if (statusKnown_ && text == status_) return;
    statusKnown_ = true;
    status_ = text;
    sink_("status: \"" + text + "\"");
}

void RoadObserver::pollDialogs() {
    std::set<DialogDelegate*> now;
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        if (isOpen(dialog)) now.insert(dialog);
    }
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        if (now.count(dialog) != 0 && open_.count(dialog) == 0) sink_("dialog: " + describeDialog(dialog));
    }
    for (DialogDelegate* dialog : open_) {
        if (now.count(dialog) == 0) sink_("dialog closed");
    }
    open_ = std::move(now);
    openDialogText_.clear();
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        if (open_.count(dialog) == 0) continue;
        if (auto* general = dynamic_cast<GeneralDialog*>(dialog)) openDialogText_ = general->getText();
    }
}

void RoadObserver::pollSpinner() {
    const bool spinning = ErrorDialog::_sharedInstance != nullptr && ErrorDialog::_sharedInstance->isSpinning();
    if (spinning == spinner_) return;
    spinner_ = spinning;
    sink_(spinning ? "spinner shown" : "spinner hidden");
}
