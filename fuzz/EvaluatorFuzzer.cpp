// Feeds arbitrary spin replies to the reply check and the evaluator, in any venue and at any bet, and
// plays each checked reply through the venue's presentation (the card table's own on venue 6) on a
// test screen whose dialogs close a frame after they show; in the big-icon venues the block first
// comes to rest on the reply, and in the cascading venue a checked chain of up to four results is
// presented result after result on its own reels.
//
// Input: byte 0 picks the venue (in catalogue order, modulo their count); bit 0 of byte 1 says
// whether the body is a cascade (a "game/ninja" list) or one result; bytes 2-5 are the total bet
// (little-endian int32); the rest is the reply body. A body that does not decode is the codec's
// business (reply_fuzzer) and ends the run.
//
// Findings, besides crashes and sanitizer reports: a checked result that does not fit its venue, a
// second check that still finds something, flags that contradict each other, a big-icon block that
// does not rest on the reply (a cell showing another symbol, a square that does not reach the cell
// it covers or reaches up from below the window), and a presentation that has neither settled the
// balances nor started the next free spin after 600 frames (a cascade: 600 for each result), or that
// settled a cascade elsewhere than at its last result's balance.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/data/UserData.h"
#include "core/navigation/GameManager.h"
#include "core/screen/ScreenAdapter.h"
#include "machine/catalog/SceneType.h"
#include "machine/evaluator/EvaluatorImpl.h"
#include "machine/evaluator/LineWinEntry.h"
#include "machine/evaluator/SpinReplyCheck.h"
#include "machine/reel/ItemImpl.h"
#include "machine/reel/RandomEngine.h"
#include "machine/reel/SpeedEngine.h"
#include "machine/reel/Wheel2.h"
#include "machine/show/BigiconShowImpl.h"
#include "machine/show/CasinoShowImpl.h"
#include "machine/show/ChampionShowImpl.h"
#include "machine/show/HasexpShowImpl.h"
#include "machine/show/NinjaShowImpl.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "machine/spin/NinjaSpinImpl.h"
#include "machine/venues/VenueComposition.h"
#include "net/MessageFactory.h"
#include "net/NetworkData.h"
#include "platform/director/Director.h"
#include "platform/director/GLView.h"
#include "platform/log/SystemLog.h"
#include "platform/scene/Scene.h"
#include "platform/testing/EngineDriver.h"
#include "tests/machine/support/ShowScreen.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeader = 6;
constexpr int kPresentationFrames = 600;
// The server sends chains of up to three; a longer one is checked but not played.
constexpr std::size_t kLongestPresentedChain = 4;
// A button start reaches full speed in 0.7 s and the slowest landing takes under two seconds.
constexpr int kBlockFrames = 240;

void require(bool condition) {
    if (!condition) std::abort();
}

bool owns(const SceneType& venue, int symbol) {
    if (LineWinEntry::cardTable(venue)) return symbol >= 0 && symbol < LineWinEntry::kCards;
    return (symbol >= 0 && symbol < venue.normalItemCount) || (symbol >= 10 && symbol < 10 + venue.specialItemCount);
}

void requireFits(dao::SpinResponse& r, const SceneType& venue) {
    const SlotType& layout = *venue.slotType;
    require(static_cast<int>(r.slot.size()) == layout.reelCount);
    for (std::size_t reel = 0; reel < r.slot.size(); ++reel) {
        require(static_cast<int>(r.slot[reel].size()) == layout.rowsPerReel[reel]);
        for (const int s : r.slot[reel]) require(owns(venue, s));
    }
    for (const auto& e : r.lineWinInfo) {
        require(e.size() >= LineWinEntry::minValues(venue));
        require(e[LineWinEntry::kLine] >= 0 && e[LineWinEntry::kLine] < venue.lines);
        if (!LineWinEntry::cardTable(venue)) {
            require(e[LineWinEntry::kCount] >= 1 && e[LineWinEntry::kCount] <= layout.reelCount);
        }
    }
    // A fitted result has nothing left to fit.
    require(SpinReplyCheck::fit(r).empty());
}

void requireConsistentFlags(const SceneType& venue) {
    const IEvaluator& e = *EvaluatorImpl::Instance;
    require(e.isExcited == (e.firstExcitedReel != IEvaluator::kNoExcitedReel));
    require(e.firstExcitedReel == IEvaluator::kNoExcitedReel ||
            (e.firstExcitedReel >= 1 && e.firstExcitedReel < venue.slotType->reelCount));
    require(!e.isMegaWin || e.isBigWin);
    require(!e.isBigWin || e.isWin);
    if (UserData::totalBet <= 0) require(!e.isWin);
    if (venue.slotType == &SlotType::A3X3) require(!e.isExcited && !e.isFiveOfAKind);
    int row = -1;
    int reel = -1;
    if (EvaluatorImpl::isNinja(&row, &reel)) {
        require(venue.id == SceneType::Ninja.id);
        require(NetworkData::spinResponse->slot.at(static_cast<std::size_t>(reel)).at(static_cast<std::size_t>(row)) == 10);
    }
    EvaluatorImpl::isExpAdd();
    if (EvaluatorImpl::isFruitSpecial()) require(venue.slotType == &SlotType::A3X3);
}

// One engine for the whole run: a 960 x 640 window, a running scene, and bonus games that push a
// scene of their own, which the presentation's loop pops again at once.
engine::Scene* machineScene() {
    static engine::Scene* scene = [] {
        engine::testing::resetEngine();
        auto* view = engine::GLView::create("fuzz");
        view->setFrameSize(960, 640);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        ScreenAdapter::InitAdaptingResolution();
        auto* running = engine::Scene::create();
        running->retain();
        engine::Director::getInstance()->runWithScene(running);
        engine::testing::stepFrames(1);
        GameManager::scenes.bonusGame = [](int) { engine::Director::getInstance()->pushScene(engine::Scene::create()); };
        return running;
    }();
    return scene;
}

GameBaseSpin* bigiconReels(GameBaseControl* control) { return BigiconSpinImpl::create(control); }

// The big-icon block comes to rest on the checked reply: each cell of its window shows the reply's
// symbol, or lies under the square of a corner in the window below it whose symbol it carries.
void requireBlockRests(const BigiconSpinImpl& spin, const dao::SpinResponse& r) {
    SpeedEngine& motion = *spin.block->engine;
    motion.runWithSpeed(0, 0, 0);
    for (int frame = 0; frame < kBlockFrames && motion.state != SpeedEngine::ReelMotionState::hold; ++frame) {
        engine::testing::stepFrames(1);
    }
    motion.holdOn(0);
    for (int frame = 0; frame < kBlockFrames && !motion.idle; ++frame) engine::testing::stepFrames(1);
    require(motion.idle);
    // A chain without results leaves a reply of nothing, which nothing can rest on.
    if (r.slot.size() != static_cast<std::size_t>(SceneType::_currentPtr->slotType->reelCount)) return;
    const Wheel2& block = *spin.block;
    const RandomEngine& stream = *block.stream;
    constexpr int kBelow = 3;
    const int rows = block.cellsPerColumn - 4;
    for (int c = 0; c < Wheel2::kColumns; ++c) {
        for (int row = 0; row < rows; ++row) {
            const int position = kBelow + row;
            const RandomEngine::Item& item = stream.itemAt(c, position);
            const ItemImpl* cell = block.cellAt(c, position);
            require(cell->symbol == item.symbol && cell->isVisible() == item.drawn);
            if (item.drawn) {
                require(item.symbol == r.slot[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(row)]);
                continue;
            }
            require(item.cornerRow >= kBelow && item.cornerRow <= position);
            const RandomEngine::Item& corner = stream.itemAt(0, item.cornerRow);
            require(corner.drawn && corner.symbol == item.symbol && corner.size > c && corner.size > position - item.cornerRow);
            require(corner.symbol == r.slot[1][static_cast<std::size_t>(item.cornerRow - kBelow)]);
        }
    }
}

GameBaseSpin* ninjaReels(GameBaseControl* control) { return NinjaSpinImpl::create(control); }

// The presentation of the classified reply ends settled or in the next free spin; `r` is the result
// it settles with (a cascade's last).
template <class Show>
void requirePresentationEnds(const dao::SpinResponse& r, GameBaseSpin* (*makeSpin)(GameBaseControl*) = nullptr,
                             int results = 1) {
    engine::Scene* scene = machineScene();
    auto* control = lvtest::RecordingControl::create();
    const lvtest::ShowMachineOf<Show> machine = lvtest::equipForShow<Show>(control, true, makeSpin);
    require(machine.show != nullptr);
    scene->addChild(control);
    if (auto* bigicon = dynamic_cast<BigiconSpinImpl*>(control->spin)) requireBlockRests(*bigicon, r);
    UserData::totalWin = 0;
    UserData::bonusWin = 0;
    machine.show->beginShow();
    auto* director = engine::Director::getInstance();
    const int frames = kPresentationFrames * std::max(results, 1);
    for (int frame = 0; frame < frames && !machine.show->settled() && control->spinsStarted == 0; ++frame) {
        if (director->getRunningScene() != scene) director->popScene();
        engine::testing::stepFrames(1);
    }
    require(machine.show->settled() || control->spinsStarted > 0);
    if (machine.show->settled() && !std::isnan(r.gold)) {
        require(UserData::gold == static_cast<double>(UserData::bonusWin) + r.gold + UserData::addtionGetGold);
    }
    control->removeFromParent();
    engine::testing::stepFrames(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every fitted reply logs an error; the records are dropped instead of printed.
    static const bool quiet = (engine::SystemLog::setCapturing(true), true);
    (void)quiet;
    if (size < kHeader) return 0;
    const auto venues = SceneType::venues();
    SceneType& venue = *venues[data[0] % venues.size()];
    const bool chain = (data[1] & 1) != 0;
    UserData::totalBet = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[2]) | static_cast<std::uint32_t>(data[3]) << 8 |
                                                   static_cast<std::uint32_t>(data[4]) << 16 |
                                                   static_cast<std::uint32_t>(data[5]) << 24);
    const Bytes body(data + kHeader, data + size);
    SceneType::setCurrentIndex(venue.id);

    auto list = boost::make_shared<dao::SpinResponseList>();
    auto reply = boost::make_shared<dao::SpinResponse>();
    if (chain) {
        if (MessageFactory::decode(*list, body, 0) < 0) return 0;
        SpinReplyCheck::fit(*list);
        for (auto& result : list->responseList) requireFits(result, venue);
        // The spin handler refuses a chain without results; the slot then keeps the reply before.
        if (!list->responseList.empty()) *reply = list->responseList.front();
    } else {
        if (MessageFactory::decode(*reply, body, 0) < 0) return 0;
        SpinReplyCheck::fit(*reply);
        requireFits(*reply, venue);
    }
    NetworkData::spinResponse = reply;
    NetworkData::spinResponseList = list;
    EvaluatorImpl::Instance->anlyze();
    requireConsistentFlags(venue);
    const std::size_t results = list->responseList.size();
    const VenueComposition* parts = VenueComposition::find(venue.id);
    const ShowKind show = parts ? parts->show : ShowKind::general;
    if (venue.bigIconType > 0) {
        requirePresentationEnds<lvtest::TracingShowOf<BigiconShowImpl>>(*reply, &bigiconReels);
    } else if (show == ShowKind::ninja && chain && results <= kLongestPresentedChain) {
        // The chain ends at its last result, or at once, on the reply before, when it has none.
        const dao::SpinResponse last = results > 0 ? list->responseList.back() : *reply;
        requirePresentationEnds<lvtest::TracingShowOf<NinjaShowImpl>>(last, &ninjaReels, static_cast<int>(results));
    } else if (show == ShowKind::hasexp) {
        requirePresentationEnds<lvtest::TracingShowOf<HasexpShowImpl>>(*reply);
    } else if (show == ShowKind::champion) {
        requirePresentationEnds<lvtest::TracingShowOf<ChampionShowImpl>>(*reply);
    } else if (LineWinEntry::cardTable(venue)) {
        requirePresentationEnds<lvtest::TracingShowOf<CasinoShowImpl>>(*reply);
    } else {
        requirePresentationEnds<lvtest::TracingShow>(*reply);
    }
    engine::SystemLog::takeCaptured();
    return 0;
}
