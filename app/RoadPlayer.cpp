#include "app/RoadPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "app/EgyptPlayer.h"
#include "app/RoadObserver.h"
#include "bonus/BonusOver.h"
#include "bonus/casino/CasinoBonusView.h"
#include "bonus/egypt/EgyptBonusView.h"
#include "bonus/over/CasinoBonusOver.h"
#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/dialog/DialogDelegate.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/navigation/GameManager.h"
#include "core/topbar/TopPanel.h"
#include "core/text/TextSprite.h"
#include "machine/catalog/SceneType.h"
#include "machine/control/AbstractCasinoControl.h"
#include "machine/control/AbstractControl.h"
#include "machine/control/GameBaseControl.h"
#include "machine/view/GameBaseView.h"
#include "platform/director/Director.h"
#include "platform/events/Event.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/base/RefPtr.h"
#include "platform/labels/Label.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "screens/tournament/ChampionEntryDialog.h"
#include "testserver/TestServer.h"
#include "testserver/Venues.h"

namespace {

using Action = RoadStep::Action;

double now() { return engine::Director::getInstance()->getTotalTime(); }

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

// The controller's own flag: no spin, presentation or pending auto spin keeps the machine.
bool machineIdle(GameBaseControl* machine) {
    if (auto* reels = dynamic_cast<AbstractControl*>(machine)) return reels->idle;
    if (auto* cards = dynamic_cast<AbstractCasinoControl*>(machine)) return cards->idle;
    return machine->view->buttonEnabled;
}

// At rest after a spin: idle, or waiting on the auto spin's timer for the next one.
bool machineRests(GameBaseControl* machine) {
    return machineIdle(machine) || machine->isScheduled(GameBaseControl::kAutoSpinKey);
}

// A press of a button as its menu gives one: selected, then, on release, activated.
void release(engine::MenuItem* button) {
    button->unselected();
    button->activate();
}

bool pressable(const engine::MenuItem* button) { return button->isVisibleOnScreen() && button->isEnabled(); }

std::string whereWeAre() {
    const std::string scene = RoadObserver::runningSceneName();
    return scene.empty() ? "no scene runs" : "the scene is " + scene;
}

// The node a tap means: a dialog's button by its transcript name, a path below the running scene or
// its root, or the front-most visible node of that name.
engine::Node* tapTarget(const std::string& what) {
    if (engine::Node* button = RoadObserver::dialogButton(what)) return button;
    if (engine::Node* found = engine::testing::findNode(what)) return found;
    if (engine::Node* root = RoadObserver::sceneRoot()) {
        if (engine::Node* found = engine::testing::findNode(what, root)) return found;
    }
    engine::Node* frontMost = nullptr;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->visitInDrawOrder([&](engine::Node* node) {
            if (node->getName() == what && node->isVisibleOnScreen()) frontMost = node;
        });
    }
    return frontMost;
}

// In a venue: its machine, or a bonus game over it (which stays the place until the player moves on).
bool inVenue() {
    return GameManager::_placeType == GameManager::PlaceKind::GAME_SCENE ||
           GameManager::_placeType == GameManager::PlaceKind::BONUS_GAME;
}

// A request failed twice: its retry dialog waits for the player.
bool retryDialogShown() {
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        auto* general = dynamic_cast<GeneralDialog*>(dialog);
        if (general != nullptr && general->getMode() == GeneralDialog::NETWORK_ERROR && general->isShown()) return true;
    }
    return false;
}

// The spin commands the test server takes, and which venues each spins.
const char* const kSpinCommands[] = {"game/spin", "game/ninja", "champ/spin"};

}  // namespace

RoadPlayer::RoadPlayer(Step step, Sink sink, testserver::TestServer* server)
    : step_(std::move(step)), sink_(std::move(sink)), server_(server) {}

RoadPlayer::Result RoadPlayer::play(const RoadScript& road) {
    for (const RoadStep& step : road.steps()) {
        sink_("road: " + step.text);
        const Outcome failed = perform(step);
        if (stopped_) return Result::Stopped;
        if (failed) {
            sink_(RoadScript::failure(step, *failed));
            return Result::Failed;
        }
    }
    return Result::Played;
}

RoadPlayer::Outcome RoadPlayer::perform(const RoadStep& step) {
    switch (step.action) {
        case Action::Enter: return enter(step);
        case Action::Spin: return spin();
        case Action::Auto: return autoSpin(step.number);
        case Action::Tap: return tap(step);
        case Action::Back: return back();
        case Action::Wait: return wait(step.seconds);
        case Action::Scene: return scene(step.argument);
        case Action::Expect: return expect(step.argument);
        case Action::ExpectBalance: return expectBalance();
        case Action::ServerForce: return serverForce(step);
        case Action::ServerClock: return serverClock(step.seconds);
        case Action::Bonus: return bonus(step.last, true);
        case Action::ServerBonus: return serverBonus(step);
        case Action::ServerMission: return serverMission(step.number);
        case Action::ServerFail: return serverFail(step);
    }
    return "this action is not known";
}

bool RoadPlayer::frame() {
    if (!stopped_ && !step_()) stopped_ = true;
    return !stopped_;
}

bool RoadPlayer::stepUntil(const std::function<bool()>& condition, double limit) {
    const double end = now() + limit;
    while (!condition()) {
        if (now() >= end || !frame()) return false;
    }
    return true;
}

RoadPlayer::Outcome RoadPlayer::enter(const RoadStep& step) {
    if (step.number == 1000 || step.number == 1001) return enterTournament(step.number);
    // What the venue's building on the world map does; the loading scene and the machine follow.
    GameManager::gotoGameScene(step.number);
    frame();
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::enterTournament(int venue) {
    // What the tournament building will do: the rooms' entry dialog over the world map, whose room
    // button enters once the rooms are fresh.
    engine::Node* root = RoadObserver::sceneRoot();
    if (root == nullptr || RoadObserver::runningSceneName() != RoadObserver::worldMapScene) {
        return "the tournament rooms open on the world map (" + whereWeAre() + ")";
    }
    ChampionEntryDialog* dialog = ChampionEntryDialog::create(root, Constant::dialogzOrder);
    if (dialog == nullptr) return "the tournament entry dialog cannot be made";
    const engine::RefPtr<ChampionEntryDialog> keep(dialog);
    dialog->show();
    if (!stepUntil([dialog] { return dialog->isFresh(); }, kExpectLimit)) {
        return "the tournament rooms did not come within " + seconds(kExpectLimit);
    }
    const int room = venue - ChampionEntryDialog::kFirstRoomTag;
    engine::MenuItemSprite* button = dialog->getEnterButton(room);
    if (!button->isEnabled()) {
        const std::string window = dialog->getLevelLabel(room)->getString();
        return "room " + std::to_string(room) + " does not admit level " + std::to_string(UserData::level) +
               (window.empty() ? "" : " (" + window + ")");
    }
    if (!stepUntil([dialog] { return !dialog->isAnimating(); }, kExpectLimit)) return "the entry dialog did not open";
    sink_("tournament rooms: room " + std::to_string(room) + " entered at level " + std::to_string(UserData::level));
    engine::testing::tapNode(button);
    // Its timers end with it: the room poll stays stopped once the room is entered.
    dialog->reset();
    dialog->removeFromParent();
    frame();
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::tap(const RoadStep& step) {
    engine::Node* target = tapTarget(step.argument);
    if (target == nullptr) return "nothing to tap there (" + whereWeAre() + ")";
    if (!target->isVisibleOnScreen()) return "it is not visible";
    engine::testing::tapNode(target);
    frame();
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::back() {
    engine::testing::typeKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    frame();
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::wait(double s) {
    const double end = now() + s;
    // The clock adds up frame deltas; a hair's slack keeps a whole number of frames whole.
    while (now() < end - 1e-9) {
        if (!frame()) return std::nullopt;
    }
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::scene(const std::string& name) {
    if (stepUntil([&] { return RoadObserver::runningSceneName() == name; }, kSceneLimit)) return std::nullopt;
    return "no scene " + name + " within " + seconds(kSceneLimit) + " (" + whereWeAre() + ")";
}

RoadPlayer::Outcome RoadPlayer::expect(const std::string& text) {
    if (stepUntil([&] { return RoadObserver::textVisible(text); }, kExpectLimit)) return std::nullopt;
    return "no visible text holds it within " + seconds(kExpectLimit) + " (" + whereWeAre() + ")";
}

RoadPlayer::Outcome RoadPlayer::expectBalance() {
    if (server_ == nullptr) return "only the embedded test server's balance can be compared";
    TopPanel* bar = TopPanel::peekInstance();
    if (bar == nullptr || bar->getGoldNumber() == nullptr) return "there is no top bar";
    if (!stepUntil([bar] { return bar->getGoldNumber()->getNumberOfRunningActions() == 0; }, kExpectLimit)) {
        return "the top bar's gold did not come to rest within " + seconds(kExpectLimit);
    }
    const long uid = UserData::uid;
    const auto account = server_->withState([uid](testserver::GameState& state) -> std::optional<double> {
        const testserver::Account* found = state.find(uid);
        return found == nullptr ? std::nullopt : std::optional<double>(found->gold);
    });
    if (!account) return "the server has no account " + std::to_string(uid);
    const double shown = std::round(bar->getGoldShown());
    if (shown != std::round(UserData::gold) || shown != std::round(*account)) {
        return "the top bar shows " + TopPanel::balanceText(shown) + ", the player has " + TopPanel::balanceText(UserData::gold) +
               ", the server " + TopPanel::balanceText(*account);
    }
    sink_("balance: " + TopPanel::balanceText(shown) + " (top bar, player and server)");
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::idleMachine(GameBaseControl*& machine) {
    if (!stepUntil([] { return RoadObserver::machineOnScreen() != nullptr; }, kMachineLimit)) {
        return "no machine on screen (" + whereWeAre() + ")";
    }
    if (!stepUntil([] { return RoadObserver::machineOnScreen() == nullptr || machineIdle(RoadObserver::machineOnScreen()); },
                   kMachineLimit)) {
        return "the machine stayed busy for " + seconds(kMachineLimit);
    }
    machine = RoadObserver::machineOnScreen();
    if (machine == nullptr) return "the machine left the screen (" + whereWeAre() + ")";
    return std::nullopt;
}

bool RoadPlayer::goldForBet() {
    if (UserData::gold >= UserData::totalBet) return true;
    TopPanel::getInstance()->showNotNotEnoughMoney();
    return false;
}

std::string RoadPlayer::whyNoSpin(const char* what) {
    if (UserData::gold < UserData::totalBet) {
        return "too little gold (" + TopPanel::balanceText(UserData::gold) + ") for the bet of " +
               TopPanel::balanceText(UserData::totalBet) + "; the game offers coins";
    }
    return std::string(what) + " started no spin";
}

RoadPlayer::Outcome RoadPlayer::spin() {
    GameBaseControl* machine = nullptr;
    if (auto why = idleMachine(machine)) return why;
    // The screen's spin button, pressed and let go at once; a screen without one gets what its press
    // does: the gold check and the controller's spin.
    if (engine::MenuItem* button = machine->view->spinButton) {
        if (!pressable(button)) return "the spin button is hidden or disabled";
        button->selected();
        release(button);
    } else if (goldForBet()) {
        machine->onSpinStart(0, 0);
    }
    if (machineIdle(machine)) return whyNoSpin("the press");
    // Settled once the machine is idle again; a machine that leaves the screen ends the spin too, and
    // an overlay that waits for the player's button hands the road its next line.
    const bool settled = stepUntil(
        [machine] {
            GameBaseControl* onScreen = RoadObserver::machineOnScreen();
            return onScreen != machine || machineIdle(onScreen) || RoadObserver::overlayWaitsForButton(onScreen) ||
                   RoadObserver::bonusOnScreen() != nullptr || retryDialogShown();
        },
        kSpinLimit);
    if (stopped_) return std::nullopt;
    if (!settled) return "the spin did not settle within " + seconds(kSpinLimit);
    if (retryDialogShown()) {
        // The road's next line presses one of its buttons.
        sink_("spin: the retry dialog waits for a button");
        return std::nullopt;
    }
    if (RoadObserver::bonusOnScreen() != nullptr) {
        sink_("spin: a bonus game starts");
        return std::nullopt;
    }
    if (RoadObserver::machineOnScreen() != machine) return "the machine left the screen mid-spin (" + whereWeAre() + ")";
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::autoSpin(int spins) {
    int settled = 0;
    while (settled < spins) {
        GameBaseControl* machine = RoadObserver::machineOnScreen();
        // A run that an overlay's button only held up goes on (the card table keeps auto spin through
        // a level-up): its spins count on from the one the overlay held.
        const bool goesOn = machine != nullptr && machine->view->autoSpin && !machineIdle(machine);
        if (!goesOn) {
            machine = nullptr;
            if (auto why = idleMachine(machine)) return why;
            if (auto why = holdSpinButton(machine)) return why;
            if (stopped_) return std::nullopt;
        }
        GameBaseView* view = machine->view;
        if (!goesOn && (!view->autoSpin || machineRests(machine))) return whyNoSpin("holding the spin button");

        const int before = settled;
        bool rested = false;
        double spinStart = now();
        for (;;) {
            if (!frame()) return std::nullopt;
            if (RoadObserver::bonusOnScreen() != nullptr) {
                // A drawn bonus game is played as `bonus first` plays it; auto spin goes on after it.
                sink_("auto spin: a bonus game starts after " + std::to_string(settled) + " spins");
                if (auto why = bonus(false, false)) return why;
                if (stopped_) return std::nullopt;
                spinStart = now();
                continue;
            }
            GameBaseControl* onScreen = RoadObserver::machineOnScreen();
            if (onScreen != machine) return "the machine left the screen after " + std::to_string(settled) + " spins";
            if (RoadObserver::overlayWaitsForButton(machine)) {
                // The road's next line presses it; auto spin stays as the game leaves it.
                sink_("auto spin waits for a button after " + std::to_string(settled) + " of " + std::to_string(spins) +
                      " spins");
                return std::nullopt;
            }
            const bool rests = machineRests(machine);
            if (rests && !rested) {
                ++settled;
                spinStart = now();
            }
            rested = rests;
            if (settled == spins) break;
            // The game switched auto spin off itself (a level-up, too little gold): the player holds
            // the button again.
            if (rests && machineIdle(machine) && !view->autoSpin) break;
            if (now() - spinStart > kSpinLimit) {
                return "spin " + std::to_string(settled + 1) + " of " + std::to_string(spins) + " did not settle within " +
                       seconds(kSpinLimit);
            }
        }
        if (settled < spins) {
            if (settled == before) return "auto spin ended before a spin settled";
            sink_("auto spin stopped after " + std::to_string(settled) + " of " + std::to_string(spins) + " spins");
        }
    }
    GameBaseControl* machine = RoadObserver::machineOnScreen();
    if (machine == nullptr) return "the machine left the screen (" + whereWeAre() + ")";
    // The stop button where the screen shows one, else what it does.
    engine::MenuItem* stop = machine->view->autoSpinButton;
    if (stop != nullptr && pressable(stop)) {
        stop->selected();
        release(stop);
    } else {
        machine->view->stopAutoSpin();
    }
    if (!stepUntil([machine] { return RoadObserver::machineOnScreen() != machine || machineIdle(machine); }, kSpinLimit)) {
        return "auto spin did not stop within " + seconds(kSpinLimit);
    }
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::holdSpinButton(GameBaseControl* machine) {
    GameBaseView* view = machine->view;
    engine::MenuItem* button = view->spinButton;
    if (button != nullptr && !pressable(button)) return "the spin button is hidden or disabled";
    // The button's own hold timer switches auto spin on; a screen without the button gets what the
    // hold does, after the gold check of a press.
    if (button != nullptr) button->selected();
    if (button == nullptr && !goldForBet()) return whyNoSpin("holding the spin button");
    wait(kHoldForAuto);
    if (stopped_) return std::nullopt;
    if (RoadObserver::machineOnScreen() != machine) return "the machine left the screen (" + whereWeAre() + ")";
    if (button != nullptr) {
        release(button);
    } else {
        view->autoSpin = true;
        view->autoSpinStart();
    }
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::serverForce(const RoadStep& step) {
    if (server_ == nullptr) return "only the embedded test server takes this";
    if (!inVenue()) return "the player is in no venue";
    const int venueId = SceneType::getCurrentIndex();
    const testserver::Venue* venue = testserver::findVenue(venueId);
    if (venue == nullptr) return "the server has no venue " + std::to_string(venueId);
    for (const char* command : kSpinCommands) {
        if (!testserver::spinsVenue(command, *venue)) continue;
        // After the tries already sent, and after those an earlier line forced.
        int& unforced = nextUnforced_[command];
        const int first = std::max(static_cast<int>(server_->journal().count(command)) + 1, unforced);
        for (int i = 0; i < step.spins; ++i) {
            if (!server_->scenario().force(command, first + i, venueId, step.branch, step.number)) {
                return "venue " + std::to_string(venueId) + " cannot have that branch";
            }
        }
        unforced = first + step.spins;
        const std::string tries = step.spins == 1 ? " try " + std::to_string(first) + " in venue " + std::to_string(venueId) + " is "
                                                  : " tries " + std::to_string(first) + " to " +
                                                        std::to_string(first + step.spins - 1) + " in venue " +
                                                        std::to_string(venueId) + " are ";
        sink_("server: " + std::string(command) + tries + std::string(testserver::forcedName(step.branch)));
        return std::nullopt;
    }
    return "no spin command spins venue " + std::to_string(venueId);
}

namespace {

// The item a player's tap would reach in the bonus game: visible, enabled on an enabled menu, with
// no curtain or dialog over the game to take the touch first. The first or the last in draw order.
engine::MenuItem* liveItem(engine::Node* view, bool last) {
    if (view->getChildByName("BonusLoading") != nullptr) return nullptr;
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        if (dialog->isShown()) return nullptr;
    }
    // The card game's first player takes the win, its last guesses black, each only while it is live.
    if (auto* cards = dynamic_cast<CasinoBonusView*>(view)) {
        engine::MenuItem* item = last ? cards->blackButton() : cards->takeWinButton();
        const bool live = item != nullptr && item->isEnabled() && item->isVisibleOnScreen() && cards->menu()->isEnabled() &&
                          !cards->dialog()->isShown();
        return live ? item : nullptr;
    }
    bool dialogOpen = false;
    engine::MenuItem* found = nullptr;
    view->visitInDrawOrder([&](engine::Node* node) {
        if (auto* over = dynamic_cast<BonusOver*>(node); over != nullptr && over->isShown()) dialogOpen = true;
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        if (item == nullptr || !item->isEnabled() || !item->isVisibleOnScreen()) return;
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        if (menu == nullptr || !menu->isEnabled()) return;
        if (found == nullptr || last) found = item;
    });
    return dialogOpen ? nullptr : found;
}

// Where an item sits below the game's view, as "train0/balloons/balloon3".
std::string pathBelow(const engine::Node* node, const engine::Node* view) {
    std::string path;
    for (; node != nullptr && node != view; node = node->getParent()) {
        const std::string name = node->getName().empty() ? "#" + std::to_string(node->getTag()) : node->getName();
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

}  // namespace

RoadPlayer::Outcome RoadPlayer::bonus(bool last, bool settle) {
    if (!stepUntil([] { return RoadObserver::bonusOnScreen() != nullptr; }, kSceneLimit)) {
        return "no bonus game within " + seconds(kSceneLimit) + " (" + whereWeAre() + ")";
    }
    const std::size_t clicksBefore = server_ != nullptr ? server_->journal().count("bonus/click") : 0;
    std::string result;
    bool shown = false;  // the game's own scene ran
    const double end = now() + kBonusLimit;
    double nextTap = now();
    // The catch game is steered every frame instead.
    EgyptPlayer catcher(sink_);
    // The game has ended once the machine runs again with no game over it.
    while (RoadObserver::bonusOnScreen() != nullptr || RoadObserver::machineOnScreen() == nullptr) {
        if (now() >= end) return "the bonus game did not end within " + seconds(kBonusLimit);
        if (engine::Node* view = RoadObserver::bonusOnScreen()) {
            shown = shown || RoadObserver::runningSceneName() == view->getName();
            view->visitInDrawOrder([&](engine::Node* node) {
                auto* over = dynamic_cast<BonusOver*>(node);
                if (over != nullptr && over->isShown()) result = over->getName() + " " + over->labelText();
            });
            if (auto* egypt = dynamic_cast<EgyptBonusView*>(view)) {
                catcher.steer(egypt);
            } else if (now() >= nextTap - 1e-9) {
                nextTap = now() + kBonusTapPeriod;
                if (engine::MenuItem* item = liveItem(view, last)) {
                    sink_("bonus tap: " + pathBelow(item, view));
                    engine::testing::tapNode(item);
                }
            }
        }
        if (!frame()) return std::nullopt;
    }
    catcher.lift();
    if (!shown) sink_("bonus: refused before the game showed");
    sink_(result.empty() ? "bonus result: none" : "bonus result: " + result);
    if (server_ == nullptr) return std::nullopt;
    if (server_->journal().count("bonus/click") == clicksBefore) {
        sink_("server got no bonus/click");
    } else if (auto entry = server_->journal().last("bonus/click")) {
        com::brightharbor::lumenvale::dao::thrift::SimpleRequest click;
        if (!entry->decode(click)) return "the server's last bonus/click does not decode";
        if (click.msg.empty()) {
            // The card game: one request a press, the last a guess or the take.
            const std::string press = click.inum1 == CasinoBonusView::kTake  ? "take"
                                     : click.inum1 == CasinoBonusView::kRed ? "red"
                                     : click.inum1 == CasinoBonusView::kBlack ? "black"
                                                                              : std::to_string(click.inum1);
            sink_("server got bonus/click: sceneID " + std::to_string(click.sceneID) + ", " + press + " (the round's last)");
        } else {
            char text[96];
            std::snprintf(text, sizeof text, "server got bonus/click: sceneID %d, %s, %.0f", click.sceneID,
                          click.msg.c_str(), click.dnum1);
            sink_(std::string(text) + (result.empty() ? " (not confirmed)" : ""));
        }
    }
    // Under auto spin the next spin follows at once; the road's balance line comes after the run.
    if (!settle) return std::nullopt;
    // The machine settles the round, then every balance agrees.
    if (!stepUntil(
            [] {
                GameBaseControl* machine = RoadObserver::machineOnScreen();
                return machine == nullptr || machineRests(machine) || RoadObserver::overlayWaitsForButton(machine);
            },
            kSpinLimit)) {
        return "the machine did not settle within " + seconds(kSpinLimit) + " after the bonus game";
    }
    if (RoadObserver::overlayWaitsForButton(RoadObserver::machineOnScreen())) {
        // The road's next lines press it; the machine's balance comes after.
        sink_("bonus: the machine waits for a button before it settles");
        return std::nullopt;
    }
    // The win flies into the top bar after the presentation's last step; the check waits for it.
    if (TopPanel* bar = TopPanel::peekInstance(); bar != nullptr && bar->getGoldNumber() != nullptr) {
        stepUntil([bar] {
            return bar->getGoldNumber()->getNumberOfRunningActions() == 0 &&
                   std::round(bar->getGoldShown()) == std::round(UserData::gold);
        }, kExpectLimit);
    }
    return expectBalance();
}

RoadPlayer::Outcome RoadPlayer::serverBonus(const RoadStep& step) {
    if (server_ == nullptr) return "only the embedded test server takes this";
    testserver::FixedBonus fixed;
    fixed.toWin = step.toWin;
    fixed.script = step.script;
    fixed.unconfirmed = step.unconfirmed;
    fixed.times = step.times;
    if (!step.openNow) {
        server_->scenario().nextBonus(fixed);
        sink_("server: the next bonus round pays " + std::to_string(step.toWin) + " over " +
              std::to_string(step.script.size()) + " lists" + (step.unconfirmed ? ", its end unconfirmed" : ""));
        return std::nullopt;
    }
    if (!inVenue()) return "the player is in no venue";
    const int venueId = SceneType::getCurrentIndex();
    const long uid = UserData::uid;
    const bool opened = server_->withState([&](testserver::GameState& state) {
        testserver::Account* account = state.find(uid);
        if (account == nullptr) return false;
        account->bonus = testserver::PendingBonus{venueId, fixed.toWin, fixed.times, fixed.script, fixed.unconfirmed};
        return true;
    });
    if (!opened) return "the server has no account " + std::to_string(uid);
    sink_("server: a bonus round paying " + std::to_string(step.toWin) + " is open in venue " + std::to_string(venueId));
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::serverMission(int spins) {
    if (server_ == nullptr) return "only the embedded test server takes this";
    const long uid = UserData::uid;
    const bool set = server_->withState([&](testserver::GameState& state) {
        testserver::Account* account = state.find(uid);
        if (account == nullptr || account->nodes.empty()) return false;
        auto& node = account->nodes[static_cast<std::size_t>(
            std::clamp<int>(account->currentNode, 0, static_cast<int>(account->nodes.size()) - 1))];
        const auto star = static_cast<std::size_t>(node.currentStar());
        if (star >= node.stars.size()) return false;
        for (auto& task : node.stars[star].tasks) task.count = std::max(0, task.total - spins);
        return true;
    });
    if (!set) return "the server has no mission star in progress for account " + std::to_string(uid);
    sink_("server: the mission star in progress wants " + std::to_string(spins) + " more spins");
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::serverFail(const RoadStep& step) {
    if (server_ == nullptr) return "only the embedded test server takes this";
    const int first = static_cast<int>(server_->journal().count(step.argument)) + 1;
    for (int i = 0; i < step.spins; ++i) server_->scenario().fail(step.argument, first + i, testserver::Fault::httpStatus(500));
    sink_("server: " + step.argument + (step.spins == 1 ? " try " + std::to_string(first) + " fails"
                                                        : " tries " + std::to_string(first) + " to " +
                                                              std::to_string(first + step.spins - 1) + " fail") +
          " with HTTP 500");
    return std::nullopt;
}

RoadPlayer::Outcome RoadPlayer::serverClock(double s) {
    if (server_ == nullptr) return "only the embedded test server takes this";
    const auto ms = static_cast<std::int64_t>(std::llround(s * 1000));
    server_->withState([ms](testserver::GameState& state) { state.advance(ms); });
    sink_("server: clock moved on " + seconds(s));
    return std::nullopt;
}
