/*
 * Turns the running game into a transcript: poll() reads the scene graph, the dialogs and the
 * machine's views, and hands the sink a line where something differs from what was last reported.
 * Each poll method compares the screen with its own remembered state, so a missed reset shows up
 * as a lost or repeated line. The scene is polled before the rest, because a change of scene
 * affects what follows in the same call. The query methods read the screen without touching that
 * memory.
 */
#include "app/RoadObserver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bonus/BonusData.h"
#include "core/dialog/DialogDelegate.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/mission/MissionDialog2.h"
#include "core/mission/MissionVipAddNode.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/control/GameBaseControl.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel1.h"
#include "machine/reel/Wheel2.h"
#include "machine/show/NinjaShowImpl.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "machine/view/FreeSpinBox.h"
#include "machine/view/GameBaseView.h"
#include "net/ErrorDialog.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/director/Director.h"
#include "platform/labels/Label.h"
#include "platform/labels/LabelAtlas.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "screens/AquariumSpecialWin.h"
#include "screens/BigWinDialog.h"
#include "screens/Card.h"
#include "screens/CasinoViewImpl.h"
#include "screens/FruitSpecialWinDialog.h"
#include "screens/JackpotDialog.h"
#include "screens/LevelUpDialog.h"
#include "screens/MegaWinDialog.h"
#include "screens/tournament/ChampionEndDialog.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/ChampionViewImpl.h"
#include "screens/tournament/RankingUser.h"

namespace {

struct ButtonName {
    GeneralDialog::Button button;
    const char* name;
};
// describeDialog lists the buttons in this order and dialogButton matches these names exactly, so
// editing the table changes both the transcript and the lookups.
const ButtonName kButtons[] = {
    {GeneralDialog::OK, "OK"},         {GeneralDialog::RETRY, "Retry"},
    {GeneralDialog::CLOSE, "Close"},   {GeneralDialog::RELOGIN, "Log in again"},
    {GeneralDialog::QUIT_BUTTON, "Quit"}, {GeneralDialog::TO_WORLD, "Back to the world map"},
};

// The status line of the start-up scene, when it runs.
const engine::Label* statusLabel() {
    engine::Node* root = RoadObserver::sceneRoot();
    // The label is found by node names alone, so renaming the root or the label would end the
    // status lines without an error.
    if (root == nullptr || root->getName() != "AppLoading") return nullptr;
    return dynamic_cast<const engine::Label*>(root->getChildByName("status"));
}

// The shown flag is not enough: a dialog detached from the tree counts as closed.
bool isOpen(DialogDelegate* dialog) { return dialog->isShown() && dialog->getParent() != nullptr; }

// Keeps a report on one transcript line, and lets textVisible find a phrase that a label breaks
// over two lines.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// Whether the node belongs to the scene that runs now.
bool onRunningScene(const engine::Node* node) {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Walks up through the parents. With no running scene the answer is false, since the loop ends
    // before a null node could be compared with the null scene.
    for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (n == scene) return true;
    }
    return false;
}

// The visible, enabled menu items inside a dialog, by their names or, failing that, their texts.
std::string buttonsOf(engine::Node* dialog) {
    std::string names;
    dialog->visitInDrawOrder([&names](engine::Node* node) {
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        if (item == nullptr || !item->isVisibleOnScreen() || !item->isEnabled()) return;
        std::string name = item->getName();
        if (name.empty()) {
            // The first non-empty text in draw order names the item; the name.empty() test keeps
            // later labels from replacing it. An item with neither name nor text is listed as "a
            // button".
            item->visitInDrawOrder([&name](engine::Node* inner) {
                if (auto text = RoadObserver::textOf(inner); name.empty() && text && !text->empty()) name = *text;
            });
        }
        names += (names.empty() ? "" : " | ") + (name.empty() ? std::string("a button") : oneLine(name));
    });
    return "[" + names + "]";
}

// What a cell shows: a symbol cell's symbol; another node by its name or, failing that, its tag.
std::string cellSymbol(const engine::Node* cell) {
    // The symbol test comes first, so a symbol cell that also has a node name is still told by its
    // number.
    if (const auto* item = dynamic_cast<const ItemImpl*>(cell)) return std::to_string(item->symbol);
    if (!cell->getName().empty()) return cell->getName();
    return cell->getTag() == engine::Node::INVALID_TAG ? "?" : std::to_string(cell->getTag());
}

// A reel's visible rows from the top, read from its cells.
std::string describeReel(const Wheel1& reel) {
    std::string text;
    // Orders count from 1 at the bottom, so a reel with three rows is read as 3, 2, 1.
    for (int order = reel.rows(); order >= 1; --order) {
        const ItemImpl* cell = reel.itemAtOrder(order);
        text += (text.empty() ? "" : " ") + (cell == nullptr ? std::string("?") : cellSymbol(cell));
    }
    return text;
}

// A column of the big-icon block's visible rows from the top, read from its cells: a square's corner
// as its symbol and size ("0x3"), a cell the square covers (hidden) as "-".
std::string describeBlockColumn(const Wheel2& block, int column) {
    std::string text;
    // Reads positions cellsPerColumn - 2 down to 3: with 8 cells in a column these are 6, 5, 4 and
    // 3.
    for (int position = block.cellsPerColumn - 2; position >= 3; --position) {
        const ItemImpl* cell = block.cellAt(column, position);
        std::string shown = cell == nullptr ? "?" : !cell->isVisible() ? "-" : cellSymbol(cell);
        if (cell != nullptr && cell->isVisible() && cell->size > 1) shown += "x" + std::to_string(cell->size);
        text += (text.empty() ? "" : " ") + shown;
    }
    return text;
}

// The visible cells of each reel layer, column by column from the left, each column from the top:
// the reels of machines without standard ones.
std::string describeReels(const GameBaseView& view) {
    std::string text;
    for (const engine::Node* layer : view.reelLayers) {
        if (layer == nullptr || !layer->isVisibleOnScreen()) continue;
        std::vector<std::pair<engine::Vec2, std::string>> cells;
        for (const engine::Node* cell : layer->getChildren()) {
            if (cell->isVisible()) cells.emplace_back(cell->getPosition(), cellSymbol(cell));
        }
        // Rounding x lets cells a fraction apart share a column: 99.8 and 100.2 both become 100
        // and are then ordered by height, highest first. Comparing the raw values would split them
        // into two columns.
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
            const float ax = std::round(a.first.x);
            const float bx = std::round(b.first.x);
            return ax != bx ? ax < bx : a.first.y > b.first.y;
        });
        std::string columns;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Must round just as the sort does, or columns would break in the wrong place. Cells
            // at x 100, 100 and 200 are joined by a space and then by " | ".
            const bool newColumn = i == 0 || std::round(cells[i].first.x) != std::round(cells[i - 1].first.x);
            columns += (i == 0 ? "" : newColumn ? " | " : " ") + cells[i].second;
        }
        if (!columns.empty()) text += (text.empty() ? "" : "; ") + columns;
    }
    return text;
}

// An absent or hidden layer counts as 0, whatever its children's own visible flags say.
std::size_t visibleChildren(const engine::Node* layer) {
    if (layer == nullptr || !layer->isVisibleOnScreen()) return 0;
    const auto& children = layer->getChildren();
    return static_cast<std::size_t>(std::count_if(children.begin(), children.end(), [](const engine::Node* n) { return n->isVisible(); }));
}

// A missing, hidden or textless node gives an empty string, so callers can pass a view's label
// without checking it.
std::string shownText(const engine::Node* node) {
    if (node == nullptr || !node->isVisibleOnScreen()) return "";
    return RoadObserver::textOf(node).value_or("");
}

// The screen's celebrations and overlays, by the names the transcript gives them.
std::vector<std::pair<const char*, DialogDelegate*>> overlaysOf(const GameBaseView& view) {
    // The names are also the keys of overlays_, so they must differ from one another: two dialogs
    // under one name would overwrite each other's remembered state. Null dialogs may be listed, as
    // pollOverlays skips them.
    return {{"jackpot", view.jackpotDialog},       {"mega win", view.megaWinDialog},
            {"big win", view.bigWinDialog},         {"fruit special", view.fruitSpecialDialog},
            {"special win", view.specialWinDialog}, {"five of a kind", view.fiveOfAKindDialog},
            {"free spins", view.freeSpinDialog},    {"level up", view.levelUpDialog},
            {"pay table", view.paytableDialog},     {"missions", view.missionDialog}};
}

// A celebration once its count has ended: the amount, its buttons and the tap label's text.
template <class Celebration>
bool celebrationLook(const DialogDelegate* dialog, std::string& look) {
    // The return value says whether the dialog is of this type, not whether there is something to
    // tell. While the count runs the result is true with an empty look, which keeps overlayLook
    // from falling back to the plain button list.
    const auto* celebration = dynamic_cast<const Celebration*>(dialog);
    if (celebration == nullptr) return false;
    if (celebration->isCountFinished()) {
        const engine::Label* tap = celebration->getTapLabel();
        // The dialog is only read, but the draw-order visit needs a non-const node, hence the
        // cast.
        look = "counted " + celebration->getCounter()->getString() + " " +
               buttonsOf(const_cast<Celebration*>(celebration)) + " tap \"" +
               (tap->isVisibleOnScreen() ? oneLine(tap->getString()) : std::string()) + "\"";
    }
    return true;
}

// The level-up once its buttons are in: the level, the rewards with their VIP share, the new highest
// bet, what it unlocks and the buttons.
std::string levelUpLook(LevelUpDialog& dialog) {
    if (!dialog.waitsForButton()) return "";
    // A counter showing 500 with a visible share labelled 50 gives "500 (50)"; with the share
    // hidden it gives "500".
    auto withShare = [](const TextSprite* counter, const MissionVipAddNode* share) {
        std::string text = counter->getString();
        if (share->isVisible()) text += " (" + share->getLabel()->getString() + ")";
        return text;
    };
    std::string look = "level " + std::to_string(dialog.getLevel()) + ", coins " +
                       withShare(dialog.getGoldCounter(), dialog.getGoldVipRow()) + ", diamonds " +
                       withShare(dialog.getDiamondCounter(), dialog.getDiamondVipRow());
    // The visibility of award 2 decides whether the bet is told; its counter is not read
    // otherwise.
    if (dialog.getAward(2)->isVisible()) look += ", highest bet " + dialog.getBetCounter()->getString();
    // A venue number of 1 or more takes precedence; the missions are named only without one.
    if (dialog.getNewVenue() >= 1) {
        look += ", unlocks venue " + std::to_string(dialog.getNewVenue());
    } else if (dialog.unlocksMissions()) {
        look += ", unlocks the missions";
    }
    return look + " " + buttonsOf(&dialog);
}

// What an open overlay shows after its name; "" while there is nothing more to tell (a count under
// way, a closing).
std::string overlayLook(DialogDelegate* dialog) {
    // Tested before the type-specific looks, so that buttons still present during the closing are
    // not told as news.
    if (const auto* plane = dynamic_cast<const PlaneDialog*>(dialog); plane != nullptr && plane->isDismissing()) return "";
    std::string look;
    // The chain stops at the first type that matches, even when its look is still empty.
    if (celebrationLook<BigWinDialog>(dialog, look) || celebrationLook<MegaWinDialog>(dialog, look) ||
        celebrationLook<JackpotDialog>(dialog, look) || celebrationLook<AquariumSpecialWin>(dialog, look) ||
        celebrationLook<FruitSpecialWinDialog>(dialog, look)) {
        return look;
    }
    if (auto* levelUp = dynamic_cast<LevelUpDialog*>(dialog)) return levelUpLook(*levelUp);
    return buttonsOf(dialog);
}

// pollDialogs reports whatever this list holds, so pollOverlays asks here to avoid telling the
// same dialog twice.
bool listedAsGeneric(const DialogDelegate* dialog) {
    const auto& all = GeneralDialogManager::dialogs();
    return std::find(all.begin(), all.end(), dialog) != all.end();
}

}  // namespace

RoadObserver::RoadObserver(Sink sink) : sink_(std::move(sink)) {}

// Right after the launch no scene runs yet; the first scene's root has then already registered
// itself as the parent of the dialogs, and the first frame will show it.
engine::Node* RoadObserver::sceneRoot() {
    auto* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr) return director->getTotalFrames() == 0 ? GeneralDialogManager::getParent() : nullptr;
    // The first named child stands for the screen. Without one the scene itself is returned, so
    // callers get null only when there is no scene to speak of.
    for (engine::Node* child : scene->getChildren()) {
        if (!child->getName().empty()) return child;
    }
    return scene;
}

// The empty optional means that the node is no text node at all, as opposed to a label whose text
// is empty.
std::optional<std::string> RoadObserver::textOf(const engine::Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) return atlas->getString();
    if (const auto* digits = dynamic_cast<const TextSprite*>(node)) return digits->getString();
    return std::nullopt;
}

bool RoadObserver::overlayWaitsForButton(const GameBaseControl* machine) {
    // Both the control and its view may be null, so this can be asked on any screen.
    if (machine == nullptr || machine->view == nullptr) return false;
    const auto* levelUp = dynamic_cast<const LevelUpDialog*>(machine->view->levelUpDialog);
    if (levelUp != nullptr && levelUp->waitsForButton()) return true;
    // The mission dialog holds the presentation until the player collects or closes it.
    const MissionDialog2* mission = machine->view->missionDialog;
    // The dialog counts only while it is at rest: during its opening or closing animation it is
    // not yet, or no longer, waiting for the player.
    return mission != nullptr && mission->isShown() && !mission->isAnimating() && !mission->isDismissing();
}

bool RoadObserver::textVisible(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return false;
    bool found = false;
    scene->visitInDrawOrder([&](engine::Node* node) {
        // The visitor has no way to end the walk, so once the text is found the remaining nodes
        // return here and cannot overwrite the result.
        if (found || !node->isVisibleOnScreen()) return;
        const auto shown = textOf(node);
        found = shown && oneLine(*shown).find(text) != std::string::npos;
    });
    return found;
}

engine::Node* RoadObserver::bonusOnScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    static const std::string suffix = "BonusView";
    for (engine::Node* child : scene->getChildren()) {
        const std::string& name = child->getName();
        // Compares the end of the name: "EgyptBonusView" has 14 characters and the suffix 9, so
        // the comparison starts at 5. The length test must come first, because for a shorter name
        // the unsigned subtraction would wrap round.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return child;
        }
    }
    return nullptr;
}

engine::Node* RoadObserver::dialogButton(const std::string& name) {
    GeneralDialog* newest = nullptr;
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        auto* general = dynamic_cast<GeneralDialog*>(dialog);
        // The last open dialog in the manager's list wins. The button is then looked up on that
        // one alone, with no fallback to a dialog beneath it.
        if (general != nullptr && isOpen(general)) newest = general;
    }
    if (newest == nullptr) return nullptr;
    for (const ButtonName& b : kButtons) {
        engine::MenuItemSprite* item = newest->getButton(b.button);
        // Only visibility is asked here, so a visible button is returned whether or not it is
        // enabled.
        if (name == b.name && item != nullptr && item->isVisible()) return item;
    }
    return nullptr;
}

GameBaseControl* RoadObserver::machineOnScreen() {
    GameBaseControl* machine = GameBaseControl::getInstance();
    // The instance must also hang under the running scene, so a control whose screen is not the
    // current one counts as none. A non-null result has a view, which pollMachine dereferences
    // without a check.
    if (machine == nullptr || machine->view == nullptr || !onRunningScene(machine)) return nullptr;
    return machine;
}

std::string RoadObserver::runningSceneName() {
    engine::Node* root = sceneRoot();
    // An empty name means that there is no root yet, while "Scene" stands for a root without a
    // name; pollScene ignores the first and announces the second.
    if (root == nullptr) return {};
    return root->getName().empty() ? "Scene" : root->getName();
}

// A general dialog gives its text in quotes and its visible buttons in table order, such as "some
// text" [OK | Close]. Other types have no text to read here and share one fixed description.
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
    // Must stay first: it clears statusKnown_ and sets shotWanted_, and both are used further down
    // in the same call.
    pollScene();
    // A screen is captured once it runs.
    if (shotWanted_ && engine::Director::getInstance()->getRunningScene() != nullptr) {
        // Cleared before the capture, so one change of scene gives one picture. Until a scene runs
        // the wish stays set for a later poll.
        shotWanted_ = false;
        screenshot();
    }
    pollStatus();
    pollDialogs();
    pollSpinner();
    pollMachine();
    pollBonus();
    pollTopBar();
}

void RoadObserver::pollBonus() {
    engine::Node* view = bonusOnScreen();
    if (view == nullptr) {
        // Forgotten between bonuses, so the next one reports its first score even when it equals
        // the last one's.
        bonusScore_.clear();
        return;
    }
    // A score is reported where its count-up comes to rest.
    const engine::Node* label = nullptr;
    view->visitInDrawOrder([&](engine::Node* n) {
        if (label == nullptr && n->getName() == "scoreLabel") label = n;
    });
    // The count-up is recognised by its action's tag on the view. While it runs nothing is
    // remembered either, so a roll from 100 to 250 gives the single line for 250.
    if (label == nullptr || view->getActionByTag(kBonusCountTag) != nullptr) return;
    // Some games roll the label itself.
    if (label->getActionByTag(kBonusCountTag) != nullptr) return;
    const std::string shown = shownText(label);
    // A hidden or blank label leaves the remembered score alone, so the same score showing again
    // is not told twice.
    if (shown.empty()) return;
    report(bonusScore_, shown, "bonus score: ");
}

// Values 500, 500, 700 after an empty start give two lines. A change to an empty value is a change
// too and prints the prefix alone. Each quantity needs a string of its own as its memory.
void RoadObserver::report(std::string& last, const std::string& now, const std::string& prefix) {
    if (now == last) return;
    last = now;
    sink_(prefix + now);
}

void RoadObserver::pollTopBar() {
    TopPanel* bar = TopPanel::peekInstance();
    // gold_ is kept while the bar is away, so coming back with the same balance prints nothing.
    if (bar == nullptr || !onRunningScene(bar) || !bar->isVisibleOnScreen() || bar->getGoldNumber() == nullptr) return;
    // A rolling counter is reported where it comes to rest.
    if (bar->getGoldNumber()->getNumberOfRunningActions() > 0) return;
    report(gold_, bar->getGoldNumber()->getString(), "gold: ");
}

void RoadObserver::pollMachine() {
    GameBaseControl* machine = machineOnScreen();
    if (machine != machine_) {
        // Entering or leaving a machine starts the memory afresh. The seeds "0" and "closed" are
        // the resting values, so a machine without drawn lines or free spins prints nothing about
        // them on entry. Reels count as already stopped, so only a stop that follows a movement
        // seen here is told.
        machine_ = machine;
        machineState_ = MachineState{};
        machineState_.lines = "0";
        machineState_.freeSpins = "closed";
        reelsStopped_ = true;
        reelsAtRest_.clear();
        cascadeResult_ = 0;
        cardsUp_ = false;
        guessOffered_ = false;
        overlays_.clear();
    }
    // Comes after the reset, so that leaving a machine clears its memory as well.
    if (machine == nullptr) return;
    const GameBaseView& view = *machine->view;
    // Read before the labels, so that a reel stopping in this frame is written ahead of the win
    // and the lines.
    pollReels(machine);

    report(machineState_.win, shownText(view.winLabel), "win: ");
    report(machineState_.lines, std::to_string(visibleChildren(view.lineLayer)), "lines drawn: ");
    const std::string lineBet = shownText(view.lineBetLabel);
    const std::string totalBet = shownText(view.totalBetLabel);
    // With both labels hidden the value is empty instead of a sentence with holes in it; otherwise
    // it reads like "1 a line, 25 in all".
    report(machineState_.bets, lineBet.empty() && totalBet.empty() ? "" : lineBet + " a line, " + totalBet + " in all",
           "bets: ");
    const FreeSpinBox* box = view.freeSpinBox;
    const std::string freeSpins = box != nullptr && box->isShown() ? std::to_string(box->getSpinsLeft()) + " left, win " +
                                                                         TopPanel::balanceText(box->getWin())
                                                                   : "closed";
    report(machineState_.freeSpins, freeSpins, "free spins: ");
    pollOverlays(machine);
    pollTournament(machine);
}

void RoadObserver::pollTournament(GameBaseControl* machine) {
    auto* screen = dynamic_cast<ChampionViewImpl*>(machine->view);
    // Machines with another kind of view fail the cast and end here, as does a tournament screen
    // without its ranking panel.
    if (screen == nullptr || screen->rankingPanel == nullptr) return;
    ChampionRanking& panel = *screen->rankingPanel;
    // The pool the panel rolls to, with the players.
    report(machineState_.pool,
           TopPanel::balanceText(panel.getPrizePool()) + ", players " + std::to_string(panel.getPlayers()),
           "ranking pool: ");
    std::string rows;
    for (int i = 0; i < ChampionRanking::kRows; ++i) {
        const RankingUser* row = panel.getRow(i);
        if (!row->isVisible()) continue;
        rows += (rows.empty() ? "" : " | ") + row->name;
        // Score and prize are told only while the row shows its rank label or circle; otherwise
        // the row is listed by name alone.
        if (row->getRankLabel()->isVisible() || row->getCircle()->isVisible()) {
            rows += " #" + std::to_string(row->rank) + " " + row->getScoreLabel()->getString() + " " +
                    row->getPrizeLabel()->getString();
        }
        if (row->self) rows += " (me)";
    }
    report(machineState_.rows, rows, "ranking rows: ");
    // Compares the end time, not the seconds left, which would change all the time and print a
    // line for each second. The division drops the rest: 90500 milliseconds left read as 90 s.
    if (panel.getEndTime() != machineState_.roundEnd) {
        machineState_.roundEnd = panel.getEndTime();
        const long long left = (panel.getEndTime() - Utils::getCurrentTime()) / 1000;
        sink_("round ends in " + std::to_string(left) + " s");
    }
    const ChampionEndDialog* end = screen->endDialog;
    std::string look;
    if (end != nullptr && end->isShowing()) {
        static const char* const kKinds[] = {"round ended", "prize", "no prize", "prizes not claimed"};
        static const char* const kButtons[] = {"history", "playing", "claim", "OK"};
        // The dialog's type is the index, so the names must stay in the order of its values. The
        // clamp keeps a value outside 0 to 3 from reading past the array.
        look = kKinds[std::clamp(static_cast<int>(end->getType()), 0, 3)];
        look += " (" + std::to_string(end->getArguments().first) + ", " + std::to_string(end->getArguments().second) + ") [";
        bool first = true;
        for (int tag : end->visibleButtons()) {
            // The tag is the index into the local kButtons, which hides the file's table in this
            // block; its names must follow the tags' values.
            look += (first ? "" : " | ") + std::string(kButtons[tag]);
            // Being part of the look, "(off)" also makes the claim button's later enabling a
            // change that is reported.
            if (tag == ChampionEndDialog::Claim && !end->getButton(ChampionEndDialog::Claim)->isEnabled()) look += " (off)";
            first = false;
        }
        look += "]";
    }
    // Not sent through report(), because an empty look needs its own wording instead of a bare
    // prefix.
    if (look != machineState_.endDialog) {
        sink_(look.empty() ? "end dialog closed" : "end dialog: " + look);
        machineState_.endDialog = look;
    }
}

void RoadObserver::pollReels(GameBaseControl* machine) {
    // The view's type is tested before the spin's, so a card table never reaches the reel branches
    // below.
    if (dynamic_cast<const CasinoViewImpl*>(machine->view) != nullptr) {
        pollCards(machine);
        return;
    }
    // Standard reels are read one by one as each comes to rest.
    if (const auto* standard = dynamic_cast<const GeneralSpinImpl*>(machine->spin)) {
        // New entries start as at rest and existing ones are kept, so a reel first seen standing
        // is not reported; its line comes when it goes from moving to rest.
        reelsAtRest_.resize(static_cast<std::size_t>(standard->reelCount), true);
        for (int i = 0; i < standard->reelCount; ++i) {
            const Wheel1* reel = standard->wheelAt(i);
            const bool atRest = reel == nullptr || reel->atRest;
            if (atRest && !reelsAtRest_[static_cast<std::size_t>(i)]) sink_("reel " + std::to_string(i) + ": " + describeReel(*reel));
            reelsAtRest_[static_cast<std::size_t>(i)] = atRest;
        }
        // A cascade's later results drop into the reels; each is read as its presentation begins.
        if (const auto* cascade = dynamic_cast<const NinjaShowImpl*>(machine->show)) {
            const bool begun = cascade->running && cascade->state != NinjaShowImpl::kStart;
            // cascadeResult_ is the last chain index told. A smaller index, or index 0 under way,
            // belongs to a new chain, so the memory returns to 0. Index 0 gets no line here,
            // because the reels' own stops have already told that result.
            if (cascade->chainIndex < cascadeResult_ || (cascade->chainIndex == 0 && begun)) cascadeResult_ = 0;
            if (begun && cascade->chainIndex > cascadeResult_) {
                cascadeResult_ = cascade->chainIndex;
                std::string reels;
                for (int i = 0; i < standard->reelCount; ++i) {
                    if (const Wheel1* reel = standard->wheelAt(i)) reels += (i == 0 ? "" : " | ") + describeReel(*reel);
                }
                // The indices count from 0 and the text from 1: chainIndex 1 with chainLast 3
                // reads "cascade result 2 of 4".
                sink_("cascade result " + std::to_string(cascadeResult_ + 1) + " of " +
                      std::to_string(cascade->chainLast + 1) + ": " + reels);
            }
        }
        return;
    }
    // The big-icon machines: reels 0 and 4 as each comes to rest, the block's three columns as it does.
    if (const auto* bigicon = dynamic_cast<const BigiconSpinImpl*>(machine->spin)) {
        // Entries 0 and 1 are the two single wheels and entry 2 is the block, which has one flag
        // for its columns together because they stop as one.
        reelsAtRest_.resize(3, true);
        for (std::size_t i = 0; i < 3; ++i) {
            const bool atRest = i < 2 ? bigicon->wheels[i] == nullptr || bigicon->wheels[i]->atRest
                                      : bigicon->block == nullptr || bigicon->block->engine->idle;
            if (atRest && !reelsAtRest_[i]) {
                if (i < 2) {
                    sink_("reel " + std::to_string(i == 0 ? 0 : 4) + ": " + describeReel(*bigicon->wheels[i]));
                } else {
                    for (int c = 0; c < Wheel2::kColumns; ++c) {
                        // With firstReel at 1, columns 0, 1 and 2 are told as reels 1, 2 and 3,
                        // between the single wheels 0 and 4.
                        sink_("reel " + std::to_string(bigicon->block->firstReel + c) + ": " +
                              describeBlockColumn(*bigicon->block, c));
                    }
                }
            }
            reelsAtRest_[i] = atRest;
        }
        return;
    }
    // Other machines' cells are read once the spin object says that every reel has stopped.
    const bool stopped = machine->spin == nullptr || machine->spin->stopped;
    if (stopped && !reelsStopped_) sink_("reels: " + describeReels(*machine->view));
    reelsStopped_ = stopped;
}

void RoadObserver::pollCards(GameBaseControl* machine) {
    // The static_cast relies on the dynamic_cast that pollReels makes before it calls this;
    // another caller would have to check the view's type first.
    const auto& table = *static_cast<const CasinoViewImpl*>(machine->view);
    // Up once every face shows and has finished turning.
    const bool up = std::all_of(table.cards.begin(), table.cards.end(), [](const Card* card) {
        // The tests run from left to right, so the face is checked for null before it is used.
        // Once they hold for the whole table, the loop below can dereference each face.
        return card != nullptr && card->faceUp && card->face != nullptr && card->face->isVisible() &&
               card->face->getNumberOfRunningActions() == 0;
    });
    if (up && !cardsUp_) {
        // By rows from the top, each card as its rank and suit number.
        std::string rows;
        for (int i = 0; i < CasinoViewImpl::kCards; ++i) {
            const Card& face = *table.cards[static_cast<std::size_t>(i)]->face;
            // With three columns, cards 0, 3 and 6 start a row, and 3 and 6 are preceded by " | ".
            const bool rowStart = i % CasinoViewImpl::kColumns == 0;
            rows += (i == 0 ? "" : rowStart ? " | " : " ") + std::to_string(face.rank) + "/" + std::to_string(face.suitNumber);
        }
        sink_("cards: " + rows);
    }
    // Stored on each poll, so cards going away or turning face down arm the line for the next
    // deal.
    cardsUp_ = up;
    const bool offered = table.guessButton != nullptr && table.guessButton->isVisible();
    if (offered && !guessOffered_) sink_("guess offered");
    guessOffered_ = offered;
}

void RoadObserver::pollOverlays(GameBaseControl* machine) {
    for (const auto& [name, dialog] : overlaysOf(*machine->view)) {
        // The generic dialogs among them are reported with the others.
        if (dialog == nullptr || listedAsGeneric(dialog)) continue;
        // Three states are kept: no value while the overlay is closed, an empty string once it was
        // announced with nothing to tell, and otherwise the last look told.
        std::optional<std::string>& reported = overlays_[name];
        if (!isOpen(dialog)) {
            if (reported) sink_(std::string("overlay closed: ") + name);
            // Dropping the value makes the next opening count as new, even if it looks the same as
            // this one.
            reported.reset();
            continue;
        }
        const std::string look = overlayLook(dialog);
        if (!reported) {
            sink_(std::string("overlay: ") + name + (look.empty() ? "" : " " + look));
        } else if (!look.empty() && look != *reported) {
            sink_(std::string("overlay: ") + name + " " + look);
        } else {
            // Skips the assignment below, so an empty look does not erase the last one told. When
            // the same look returns after it, no line is repeated.
            continue;
        }
        reported = look;
    }
}

void RoadObserver::pollScene() {
    const std::string name = runningSceneName();
    // An empty name, as between two scenes, keeps the old one, so the same scene coming back is
    // not announced again. Scenes are told apart by name only.
    if (name == scene_ || name.empty()) return;
    scene_ = name;
    // Makes the new scene print its status even when the text equals the last one printed.
    statusKnown_ = false;
    sink_("scene: " + name);
    // Only a wish: poll() takes the picture once a scene is running.
    shotWanted_ = !screenshotFolder_.empty();
}

void RoadObserver::screenshot() {
    char file[64];
    // The number goes up before it is used: with shots_ at 2 and the scene AppLoading the file is
    // "03-AppLoading.png". The leading number sorts the files in the order of capture.
    std::snprintf(file, sizeof file, "%02d-%s.png", ++shots_, scene_.c_str());
    const std::string path = screenshotFolder_ + "/" + file;
    // Raised before the request and lowered in the callback on success and failure alike, so the
    // count is right even if the callback runs at once. The callback uses this object, which must
    // live until then.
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
    // The flag separates "nothing told yet" from "an empty text told", so a first status that is
    // empty is printed too.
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
    // Goes through the manager's list and not the set, which is ordered by address: dialogs that
    // open in the same frame are thus told in list order.
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        if (now.count(dialog) != 0 && open_.count(dialog) == 0) sink_("dialog: " + describeDialog(dialog));
    }
    for (DialogDelegate* dialog : open_) {
        // A pointer in open_ may belong to a dialog that is already deleted, so it is only
        // compared and never dereferenced; that is why this line gives no text.
        if (now.count(dialog) == 0) sink_("dialog closed");
    }
    open_ = std::move(now);
    // Cleared first, so it is empty when no general dialog is open. With several open the last in
    // the list wins, and its line breaks are kept for the reader to replace.
    openDialogText_.clear();
    for (DialogDelegate* dialog : GeneralDialogManager::dialogs()) {
        if (open_.count(dialog) == 0) continue;
        if (auto* general = dynamic_cast<GeneralDialog*>(dialog)) openDialogText_ = general->getText();
    }
}

void RoadObserver::pollSpinner() {
    // A missing instance counts as not spinning, so its removal while the spinner shows is
    // reported as hidden.
    const bool spinning = ErrorDialog::_sharedInstance != nullptr && ErrorDialog::_sharedInstance->isSpinning();
    if (spinning == spinner_) return;
    spinner_ = spinning;
    sink_(spinning ? "spinner shown" : "spinner hidden");
}
