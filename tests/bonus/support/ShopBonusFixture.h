#pragma once

// A shop bonus round against the test server: the round held open in the venue the player is in, the
// game started over the machine, and the checks every round ends on.

#include <string>
#include <vector>

#include "core/dialog/generic/GeneralDialogManager.h"
#include "platform/log/SystemLog.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"
#include "tests/bonus/support/BonusServerFixture.h"

namespace lvtest {

class ShopBonusFixture : public BonusServerFixture {
protected:
    // The player is in `venue` and the server holds this round open there.
    void openRoundIn(int venue, const Script& script, std::int32_t toWin) {
        UserData::placeId = 20000 + venue;
        SceneType::setCurrentIndex(venue);
        server.withState([&](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            ASSERT_NE(a, nullptr);
            testserver::PendingBonus bonus;
            bonus.venue = venue;
            bonus.toWin = toWin;
            bonus.script = script;
            a->bonus = bonus;
        });
    }
    // Opens the round, notes the gold and clicks before it, and starts the game over the machine,
    // stepped until the curtain has gone and `ready` holds for the game (or the game did).
    template <class View, class Ready>
    View* startIn(int venue, const Script& script, std::int32_t toWin, Ready ready) {
        openRoundIn(venue, script, toWin);
        goldBefore = serverGold();
        clicksBefore = clicks();
        BonusFactory::load(venue);
        nettest::stepUntil([&] {
            View* v = findView<View>();
            return v == nullptr || v->isReturned() || (v->getLoading() == nullptr && ready(v));
        });
        return findView<View>();
    }
    static bool loggedRefusal(int bonusId) {
        const std::string line = "bonus " + std::to_string(bonusId) + ": script refused: ";
        bool logged = false;
        for (const auto& r : engine::SystemLog::takeCaptured()) logged = logged || r.text.find(line) != std::string::npos;
        return logged;
    }
    // A refused round: back on the machine, no "bonus/click", nothing paid on either side.
    void expectRefused(int bonusId, std::size_t clicksBefore, double goldBefore) {
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        EXPECT_EQ(clicks(), clicksBefore) << "no bonus/click";
        EXPECT_EQ(UserData::bonusWin, 0);
        EXPECT_EQ(UserData::totalWin, 0) << "nothing paid";
        EXPECT_DOUBLE_EQ(serverGold(), goldBefore);
        EXPECT_TRUE(loggedRefusal(bonusId));
        EXPECT_EQ(GeneralDialogManager::getParent(), machine);
    }
    struct ScriptCase {
        const char* name;
        Script script;
        bool plays;
    };
    // Each case's round either plays (the game shows, nothing refused, `inPlay`'s checks hold) and
    // is left, or is refused at build; an earlier round's win stands in `bonusWin` to be cleared.
    template <class View, class Start, class InPlay>
    void expectRefusedOrPlays(int venue, const std::vector<ScriptCase>& cases, Start start, InPlay inPlay) {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.name);
            UserData::bonusWin = 777;
            UserData::totalWin = 0;
            engine::SystemLog::takeCaptured();
            View* view = start(c.script, 900);
            if (c.plays) {
                ASSERT_NE(view, nullptr);
                EXPECT_FALSE(view->isReturned());
                EXPECT_FALSE(loggedRefusal(venue));
                inPlay(view, c);
                view->returnGame();
                engine::testing::stepSeconds(1);
                continue;
            }
            engine::testing::stepSeconds(1);
            EXPECT_EQ(findView<View>(), nullptr);
            expectRefused(venue, clicksBefore, goldBefore);
        }
    }
    template <class View, class Start>
    void expectRefusedOrPlays(int venue, const std::vector<ScriptCase>& cases, Start start) {
        expectRefusedOrPlays<View>(venue, cases, start, [](View*, const ScriptCase&) {});
    }

    // The end of a played round: one "bonus/click" END for the server's win, the dialog showing
    // `shown`, and the machine back with the win paid.
    template <class View>
    void expectEndPaid(int venue, View* view, std::int32_t toWin, const std::string& shown) {
        expectEndClick(venue, toWin);
        if (HasFatalFailure()) return;
        expectDialogThenPaid(view, toWin, shown);
    }
    void expectEndClick(int venue, std::int32_t toWin) {
        ASSERT_TRUE(nettest::stepUntil([&] { return clicks() == clicksBefore + 1; }));
        EXPECT_EQ(gamecmd::describe(lastRecord("bonus/click")),
                  gamecmd::describe(gamecmd::simpleRequest(venue, "END", 0, 0, 0, toWin)));
    }
    template <class View>
    void expectDialogThenPaid(View* view, std::int32_t toWin, const std::string& shown) {
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        engine::testing::stepSeconds(1.1);
        EXPECT_EQ(view->dialog()->labelText(), shown) << "the dialog shows the server's win";
        ASSERT_TRUE(nettest::stepUntil([&] { return findView<View>() == nullptr; }));
        engine::testing::stepSeconds(1);
        expectPaid(toWin, goldBefore);
    }

    // A second round's own files leave the caches with the game; the curtain's shared art, which
    // stays cached after a first round, is counted in before. `inFirst` checks the first round,
    // `play` plays into the second until its `sounds` effects have loaded.
    template <class View, class Start, class First, class Play>
    void expectFilesLeaveWithTheGame(Start start, const Script& first, First inFirst, const Script& second,
                                     std::size_t sounds, Play play) {
        View* firstView = start(first, 500);
        ASSERT_NE(firstView, nullptr);
        inFirst(firstView);
        firstView->returnGame();
        engine::testing::stepSeconds(1);
        auto* textures = engine::TextureCache::getInstance();
        auto* frames = engine::SpriteFrameCache::getInstance();
        const std::size_t texturesBefore = textures->getTextureCount();
        const std::size_t framesBefore = frames->getSpriteFrameCount();
        const std::size_t soundsBefore = MusicPlayer::getInstance()->getSounds().size();
        View* view = start(second, 500);
        ASSERT_NE(view, nullptr);
        play(view);
        EXPECT_EQ(MusicPlayer::getInstance()->getSounds().size(), soundsBefore + sounds);
        view->returnGame();
        engine::testing::stepSeconds(1);
        ASSERT_EQ(findView<View>(), nullptr);
        EXPECT_EQ(textures->getTextureCount(), texturesBefore);
        EXPECT_EQ(frames->getSpriteFrameCount(), framesBefore);
        EXPECT_EQ(MusicPlayer::getInstance()->getSounds().size(), soundsBefore);
    }

    // A played round, once the machine runs again: the server's win paid and counted on both sides.
    void expectPaid(std::int32_t toWin, double goldBefore) {
        EXPECT_EQ(UserData::bonusWin, toWin);
        EXPECT_EQ(UserData::totalWin, toWin);
        EXPECT_DOUBLE_EQ(serverGold(), goldBefore + toWin);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    }

    double goldBefore = 0;
    std::size_t clicksBefore = 0;
};

}  // namespace lvtest
