// Bonus rounds against the test server: the circus game from the curtain to the machine, the end
// exchange, the refused scripts, the failures of the two requests and the player's balances.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bonus/circus/CircusBonusBalloon.h"
#include "bonus/over/CircusBonusOver.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/text/TextSprite.h"
#include "core/utils/Utils.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"
#include "tests/bonus/support/BonusServerFixture.h"

namespace {

using lvtest::Script;
namespace t = engine::testing;

// Three trains: a siren after two taps, a shoot-all after a clown, a siren after one tap.
const Script kPlayed{
    {100, 200, -2, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    {50, -3, -1, 10, 20, 0, 30, 1, 1, 1, 1, 1},
    {7, -2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};
// Train 0 pays 300 before its siren. Train 1 pays 50, then its shoot-all pays 10 + 20 + 0 + 30 and
// five balloons of 1, which is 65. Train 2 pays 7 before its siren, so the total is 422.
constexpr int kPlayedScore = 100 + 200 + 50 + (10 + 20 + 30 + 5) + 7;

// Searching backwards from position 0 can only match at the start of a line, so this is a prefix
// test. Whatever the log writes after the file name is ignored.
bool audioPlayed(const std::vector<std::string>& lines, const std::string& file) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind("effect.play " + file, 0) == 0; });
}

class ThreadedBonusServerTest : public lvtest::BonusServerFixture {
protected:
    // Taps every 0.5 s until the game has asked the server to end the round (or went).
    void playOut(CircusBonusView* view, double limit = 90) {
        // The limit is measured on the director's clock and keeps a stuck game from looping
        // forever. Running out of time is not reported here; callers notice it because the click
        // count has not risen.
        const double end = engine::Director::getInstance()->getTotalTime() + limit;
        // The comparison with findCircus() has to come first: once the view has left the scene,
        // the short circuit keeps its pointer from being followed.
        auto playing = [&] {
            return findCircus() == view && !view->isReturned() && clicks() == clicksBefore &&
                   engine::Director::getInstance()->getTotalTime() < end;
        };
        while (playing()) {
            tapNext(view);
            // The condition is checked before every frame and not just between taps, so stepping
            // stops as soon as the click is out and callers can watch what follows it.
            for (int frame = 0; frame < 30 && playing(); ++frame) t::stepFrames(1);
        }
    }
    // Tests set this before calling playOut. Left at 0 after an earlier click, it would make
    // playOut return without a single tap.
    std::size_t clicksBefore = 0;
};

// The round is worth 4321 on the server while its balloons add up to 422. Keeping the two apart
// shows which number goes to the dialog and which to the balance.
TEST_F(ThreadedBonusServerTest, TheCircusPlaysItsScriptAndReturnsToTheMachineWithTheWinCounted) {
    openRound(kPlayed, 4321);
    const double goldBefore = serverGold();
    clicksBefore = clicks();
    BonusFactory::load(0);
    t::stepFrames(1);
    CircusBonusView* view = findCircus();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), machineScene) << "the curtain closes over the machine";
    EXPECT_EQ(GeneralDialogManager::getParent(), view);

    // The round was already loaded above to look at the curtain, so false asks the helper to carry
    // on with that one instead of loading another.
    view = startCircus(false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), machineScene);
    // Train 0 rests 25 to the left of the centre, the others wait off screen one gap apart.
    const float centre = ScreenAdapter::detail::s_center.x;
    // With gaps of 920 the trains stand at 25 left of the centre, 895 right of it and 1,815 right
    // of it.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(view->train(k)->getPositionX(), centre - 25 + 920.0f * k) << k;

    playOut(view);
    ASSERT_EQ(clicks(), clicksBefore + 1);
    const gamecmd::dao::SimpleRequest click = lastRecord("bonus/click");
    // Comparing the described text covers the whole request at once. The amount in it is the
    // round's 4321 and not the 422 collected.
    EXPECT_EQ(gamecmd::describe(click), gamecmd::describe(gamecmd::simpleRequest(0, "END", 0, 0, 0, 4321)));
    ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
    EXPECT_EQ(UserData::bonusWin, 4321) << "the server's amount is paid";
    t::stepSeconds(1.1);
    EXPECT_EQ(view->dialog()->labelText(), "422") << "the dialog shows the balloons' own total";
    EXPECT_EQ(view->score(), kPlayedScore);
    EXPECT_FALSE(view->isReturned());
    // Together with the 1.1 s above, the dialog has now been up for 2.8 s and the game is still
    // there. The return that follows needs no tap.
    t::stepSeconds(1.7);
    EXPECT_FALSE(view->isReturned());
    ASSERT_TRUE(nettest::stepUntil([&] { return view->isReturned(); }));
    EXPECT_EQ(UserData::totalWin, 4321);
    // The game's scene has left the stack by now, but the fade is itself the running scene. It
    // ends between 0.7 s and 0.85 s after the return.
    t::stepSeconds(0.7);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), machineScene) << "still fading";
    t::stepSeconds(0.15);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    EXPECT_EQ(findCircus(), nullptr);
    EXPECT_EQ(GeneralDialogManager::getParent(), machine);
    EXPECT_DOUBLE_EQ(serverGold(), goldBefore + 4321);
}

// A value of zero or more is a coin, -1 a shoot-all, -2 a siren and -3 a clown. Each case taps one
// fresh train and then abandons the round.
TEST_F(ThreadedBonusServerTest, EachKindOfTapDoesWhatItsValueSays) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> taps;
        int score;
        bool menuEnabled;  // the train still takes taps
        int clowns;
    };
    const std::vector<Case> cases{
        {"coins", {120, 0, 35}, 155, true, 0},
        {"a zero shows but pays nothing", {0}, 0, true, 0},
        {"two clowns keep the train", {-3, 40, -3}, 40, true, 2},
        {"a siren ends the round", {-2}, 0, false, 0},
        {"a shoot-all ends the round", {-1}, 0, false, 0},
        {"the third clown ends the game", {-3, -3, -3}, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The taps are followed by a siren and then by nines up to twelve entries, so that the
        // script can end and is accepted. {120, 0, 35} becomes 120, 0, 35, -2 and eight nines.
        std::vector<std::int32_t> round0 = c.taps;
        while (round0.size() < 12) round0.push_back(round0.size() == c.taps.size() ? -2 : 9);
        openRound({round0, kPlayed[1], kPlayed[2]}, 500);
        CircusBonusView* view = startCircus();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->currentTrain()->getMenu()->isEnabled());
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            // Balloons 0, 3 and 6 are tapped, while the values still come in script order, so the
            // place of a balloon does not matter. A case with more than four taps would come back
            // to balloon 0, which is disabled by then.
            engine::MenuItem* item = view->currentTrain()->item(static_cast<int>(i) * 3 % 12);
            ASSERT_TRUE(item->isEnabled());
            t::tapNode(item);
            EXPECT_FALSE(item->isEnabled()) << "a tapped balloon is tapped once";
            t::stepFrames(1);
        }
        // This moment is early enough that a shoot-all has not paid yet: its case still expects 0
        // although ten nines wait in the list.
        t::stepSeconds(0.6);
        EXPECT_EQ(view->score(), c.score);
        // The label stays empty until a coin has been tapped. A first coin of 0 already fills it,
        // and {-3, 40, -3} shows 40 even though it starts with a clown.
        EXPECT_EQ(view->scoreLabel()->getString(), c.taps[0] >= 0 || c.score ? Utils::formatNumber(c.score) : "");
        EXPECT_EQ(view->currentTrain()->getMenu()->isEnabled(), c.menuEnabled);
        EXPECT_EQ(view->clowns(), c.clowns);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(view->clownMarker(i)->isVisible(), i < c.clowns) << i;
        // Leave the round where it is.
        view->returnGame();
        t::stepSeconds(1);
    }
}

TEST_F(ThreadedBonusServerTest, AShootAllPaysTheShotBalloonsAboveZeroAndNotTheShotClown) {
    // Round 0: one coin, then the prize over [20, -3, 0, 5] and seven more balloons of 0.
    std::vector<std::int32_t> round0{10, -1, 20, -3, 0, 5, 0, 0, 0, 0, 0, 0};
    openRound({round0, kPlayed[1], kPlayed[2]}, 500);
    CircusBonusView* view = startCircus();
    ASSERT_NE(view, nullptr);
    t::tapNode(view->currentTrain()->item(0));
    t::stepFrames(1);
    t::tapNode(view->currentTrain()->item(5));
    // Two taps leave ten balloons, shot 0.1 s apart, so with the waits around them the whole run
    // takes 2.5 s.
    t::stepSeconds(0.5 + 10 * 0.1 + 0.4 + 0.6);
    EXPECT_EQ(view->score(), 10 + 25);
    EXPECT_EQ(view->clowns(), 0) << "a shot clown is not found";
    // The shot clown shows grey; every balloon of the train is open.
    int greyClowns = 0;
    for (int i = 0; i < 12; ++i) {
        CircusBonusBalloon* b = view->currentTrain()->balloon(i);
        EXPECT_TRUE(b->isShowed()) << i;
        // An icon without a tint has full red, 255, so a lower value marks the greyed clown.
        // Hidden icons are skipped because their colour shows nothing.
        if (b->getIcon()->isVisible() && b->getIcon()->getColor().r < 255) ++greyClowns;
    }
    EXPECT_EQ(greyClowns, 1);
    // After a further 2.8 s the next train must have arrived and be open for taps, at the same
    // resting place the first one had.
    t::stepSeconds(1.2 + 1.6);
    EXPECT_EQ(view->roundIndex(), 1);
    EXPECT_EQ(view->currentTrain(), view->train(1));
    EXPECT_TRUE(view->currentTrain()->getMenu()->isEnabled());
    EXPECT_FLOAT_EQ(view->train(1)->getPositionX(), ScreenAdapter::detail::s_center.x - 25);
}

TEST_F(ThreadedBonusServerTest, EveryTrainCarriesSixBalloonsOfEachColour) {
    openRound(kPlayed, 500);
    CircusBonusView* view = startCircus();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> orders;
    for (int k = 0; k < 3; ++k) {
        int pink = 0;
        std::string order;
        for (int i = 0; i < 12; ++i) {
            const int colour = view->train(k)->balloon(i)->colour();
            pink += colour == 0;
            order += static_cast<char>('0' + colour);
        }
        EXPECT_EQ(pink, 6) << k;
        orders.push_back(order);
    }
    // Two equal orders are let through, and only three alike fail. Six of twelve can be placed in
    // 924 ways, so if all are equally likely, three trains match by chance about once in 850,000
    // runs.
    EXPECT_FALSE(orders[0] == orders[1] && orders[1] == orders[2]) << "drawn per train";
}

TEST_F(ThreadedBonusServerTest, ScriptsTheGameCannotFinishAreRefusedBeforeAnyMove) {
    const std::vector<std::int32_t> coins(12, 5);
    struct Case {
        const char* name;
        Script script;
    };
    // Each script here fails for one reason. Twelve coins have no siren, no shoot-all and no third
    // clown to end the round, and the short lists do reach an ending but have too few values left
    // for the other balloons.
    const std::vector<Case> cases{
        {"a short round", {{10, 20, 30}, kPlayed[1], kPlayed[2]}},
        {"a round that never ends", {coins, kPlayed[1], kPlayed[2]}},
        {"a missing round", {kPlayed[0], kPlayed[1]}},
        {"no rounds", {}},
        {"a siren short of its reveals", {{10, -2, 5, 5}, kPlayed[1], kPlayed[2]}},
        {"a third clown short of its reveals", {{-3, -3, -3, 4}, kPlayed[1], kPlayed[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openRound(c.script, 900);
        // An earlier round's win, which a refused entry-time round must not credit again.
        UserData::bonusWin = 777;
        UserData::totalWin = 0;
        clicksBefore = clicks();
        // Both logs are emptied here so that the checks below see only this round and not the
        // lines of the case before.
        engine::SystemLog::takeCaptured();
        engine::AudioLog::take();
        BonusFactory::load(0);
        // The view may be gone altogether or still be on its way out, so either counts as the end.
        // The null check comes first to guard the call on it.
        ASSERT_TRUE(nettest::stepUntil([&] { return findCircus() == nullptr || findCircus()->isReturned(); }));
        t::stepSeconds(2);
        EXPECT_EQ(findCircus(), nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        EXPECT_EQ(clicks(), clicksBefore) << "no bonus/click";
        EXPECT_EQ(UserData::bonusWin, 0);
        EXPECT_EQ(UserData::totalWin, 0) << "nothing paid";
        EXPECT_FALSE(audioPlayed(engine::AudioLog::take(), "game/00SRC/music/bonus_train.mp3")) << "no train moved";
        bool logged = false;
        for (const auto& r : engine::SystemLog::takeCaptured()) {
            // Only the fixed start of the message is matched, since the reason after it may differ
            // from case to case.
            logged = logged || r.text.find("bonus 0: script refused: ") != std::string::npos;
        }
        EXPECT_TRUE(logged);
        EXPECT_EQ(GeneralDialogManager::getParent(), machine);
    }
}

// Unlike a siren in a list of the same length, this script gets past the check at entry. The game
// is given up only when the shoot-all is tapped with two values left for ten balloons.
TEST_F(ThreadedBonusServerTest, AShootAllOverAListOfAnotherLengthEndsTheGameWithoutAClick) {
    openRound({{10, -1, 5, 5}, kPlayed[1], kPlayed[2]}, 900);
    clicksBefore = clicks();
    CircusBonusView* view = startCircus();
    ASSERT_NE(view, nullptr);
    t::tapNode(view->currentTrain()->item(0));
    t::stepFrames(1);
    t::tapNode(view->currentTrain()->item(1));
    t::stepSeconds(0.6);
    EXPECT_TRUE(view->isReturned());
    t::stepSeconds(1);
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(UserData::totalWin, 0);
}

TEST_F(ThreadedBonusServerTest, AnUnconfirmedRoundShowsNoDialogAndPaysNothing) {
    openRound(kPlayed, 4321);
    const double goldBefore = serverGold();
    // The client's balance is set equal to the server's, so a credit on either side would show up
    // against the same number below.
    UserData::gold = goldBefore;
    clicksBefore = clicks();
    CircusBonusView* view = startCircus();
    ASSERT_NE(view, nullptr);
    // The server closes the round before the game reports its end.
    server.withState([](testserver::GameState& s) { s.find(UserData::uid)->bonus.reset(); });
    playOut(view);
    ASSERT_EQ(clicks(), clicksBefore + 1);
    // The end request did go out, as the click count shows, so what is tested is the server's
    // answer. Without a round to close there is nothing to confirm, and the game must leave
    // without paying.
    ASSERT_TRUE(nettest::stepUntil([&] { return findCircus() == nullptr || view->isReturned(); }));
    EXPECT_FALSE(view->dialog()->isShown());
    EXPECT_EQ(UserData::bonusWin, 0);
    EXPECT_EQ(UserData::totalWin, 0);
    t::stepSeconds(1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    EXPECT_DOUBLE_EQ(UserData::gold, goldBefore);
    EXPECT_DOUBLE_EQ(serverGold(), goldBefore);
}

TEST_F(ThreadedBonusServerTest, AFailingEnterOpensTheRetryDialogOverTheCurtainAndRetryGoesOn) {
    openRound(kPlayed, 500);
    // The enter request is answered with HTTP 500, which leaves the game behind its closed curtain
    // with no scene of its own yet.
    server.scenario().fail("bonus/enter", 1, testserver::Fault::httpStatus(500), true);
    BonusFactory::load(0);
    CircusBonusView* view = findCircus();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(nettest::stepUntil([] { return nettest::retryDialog() != nullptr && nettest::retryDialog()->isShown(); }));
    GeneralDialog* retry = nettest::retryDialog();
    EXPECT_EQ(retry->getParent(), view);
    EXPECT_GE(retry->getLocalZOrder(), view->getLoading()->getLocalZOrder());
    t::stepSeconds(2);
    EXPECT_TRUE(view->getLoading()->isDoorsClosed()) << "the curtain waits closed";
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    // The fault has to be lifted before the button is pressed, or the repeated request could fail
    // in the same way.
    server.scenario().clear();
    retry->getButton(GeneralDialog::RETRY)->activate();
    view = startCircus(false);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->currentTrain()->getMenu()->isEnabled()) << "the game goes on";
}

TEST_F(ThreadedBonusServerTest, MusicFollowsTheSwitchesInTheGameAndOnTheWayBack) {
    struct Case {
        bool effects;
        bool music;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.effects ? "effects on" : "effects off") + (c.music ? ", music on" : ", music off"));
        MusicPlayer::EffectEnabled = c.effects;
        MusicPlayer::MusicEnabled = c.music;
        // Music is set up and started at full volume before each case, because the case before may
        // have changed both, and the way back needs something to return to.
        MusicPlayer::m_backgroundMusicPath = "game/00SRC/music/bg.mp3";
        MusicPlayer::getInstance()->setBackgroundMusicVolume(1.0f);
        MusicPlayer::getInstance()->playBackgroundMusic(true);
        openRound(kPlayed, 500);
        CircusBonusView* view = startCircus();
        ASSERT_NE(view, nullptr);
        // The lowering to 0.2 depends on the effects switch, not on the music switch: with effects
        // off the music goes on at 1.0.
        EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getBackgroundMusicVolume(), c.effects ? 0.2f : 1.0f);
        EXPECT_EQ(MusicPlayer::getInstance()->isBackgroundMusicPlaying(), c.music);
        view->returnGame();
        t::stepSeconds(0.2);
        // Read 0.2 s into the return, the volume must lie strictly between 0.2 and 1.0. A jump
        // straight to full volume would fail here, though the check a second later would accept
        // it.
        const float midway = MusicPlayer::getInstance()->getBackgroundMusicVolume();
        if (c.effects) {
            EXPECT_GT(midway, 0.2f);
            EXPECT_LT(midway, 1.0f) << "the volume ramps up";
        } else {
            EXPECT_FLOAT_EQ(midway, 1.0f) << "no ramp";
        }
        t::stepSeconds(1);
        EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getBackgroundMusicVolume(), 1.0f);
    }
}

TEST_F(ThreadedBonusServerTest, TheRoundsFilesLeaveTheCachesWithTheGame) {
    // The curtain's shared art stays cached after a first round.
    openRound(kPlayed, 500);
    ASSERT_NE(startCircus(), nullptr);
    findCircus()->returnGame();
    t::stepSeconds(1);
    ASSERT_EQ(findCircus(), nullptr);
    openRound(kPlayed, 500);
    auto* textures = engine::TextureCache::getInstance();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The counts are taken after one complete round, so the art that stays cached is already in
    // them and must not look like a leak.
    const std::size_t texturesBefore = textures->getTextureCount();
    const std::size_t framesBefore = frames->getSpriteFrameCount();
    const std::size_t soundsBefore = MusicPlayer::getInstance()->getSounds().size();
    CircusBonusView* view = startCircus();
    ASSERT_NE(view, nullptr);
    for (const std::string& file : view->getData().textures) EXPECT_NE(textures->getTextureForKey(file), nullptr) << file;
    // The game adds seven sounds while it is open, and all of them must be gone again once it has
    // left.
    EXPECT_EQ(MusicPlayer::getInstance()->getSounds().size(), soundsBefore + 7);
    view->returnGame();
    t::stepSeconds(1);
    ASSERT_EQ(findCircus(), nullptr);
    EXPECT_EQ(textures->getTextureCount(), texturesBefore);
    EXPECT_EQ(frames->getSpriteFrameCount(), framesBefore);
    EXPECT_EQ(MusicPlayer::getInstance()->getSounds().size(), soundsBefore);
}

// A game whose build step finds its script unplayable before it enters, as the card game does.
class UnplayableView : public BonusView<UnplayableView> {
public:
    static UnplayableView* create() {
        auto* view = new UnplayableView();
        return engine::made(view);
    }
    bool init() override {
        if (!Node::init()) return false;
        // The test looks the view up by this name, because its pointer may no longer be valid once
        // the curtain has removed it.
        setName("UnplayableView");
        data.bonusId = 0;
        // Clearing this flag while loading is how the view turns its round down. The callbacks are
        // set before openCurtain so that they are in place when the curtain needs them.
        data.onLoaded = [this] { data.networkOk = false; };
        data.onOpened = [this] { ++opened; };
        return openCurtain();
    }
    int opened = 0;
};

TEST_F(ThreadedBonusServerTest, AGameRemovedByTheCurtainHandsTheDialogsAndTheMusicBackToTheMachine) {
    openRound(kPlayed, 500);
    MusicPlayer::m_backgroundMusicPath = "game/00SRC/music/bg.mp3";
    MusicPlayer::getInstance()->playBackgroundMusic(true);
    UnplayableView* view = UnplayableView::Run();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(MusicPlayer::getInstance()->isBackgroundMusicPlaying());
    ASSERT_TRUE(nettest::stepUntil([&] {
        bool there = false;
        // The scene is searched by name and the view is not asked, since it is expected to be
        // freed during this wait.
        machineScene->visitInDrawOrder([&](engine::Node* n) { there = there || n->getName() == "UnplayableView"; });
        return !there;
    }));
    EXPECT_EQ(GeneralDialogManager::getParent(), machine);
    EXPECT_TRUE(MusicPlayer::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(MusicPlayer::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    // A dialog raised afterwards opens on the machine, not on the freed view.
    GeneralDialogManager::showMessage("later", nullptr, nullptr);
    t::stepSeconds(1);
    // The list must be known to hold something before back() is called, as back() on an empty one
    // is undefined.
    ASSERT_FALSE(GeneralDialogManager::dialogs().empty());
    EXPECT_EQ(GeneralDialogManager::dialogs().back()->getParent(), machine);
}

}  // namespace
