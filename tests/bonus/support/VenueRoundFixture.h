#pragma once

// A bonus round of one venue's game against the test server: the machine of that venue, the round
// the server holds open set by the test, the game found on screen and its refusals checked.

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/utils/Utils.h"
#include "platform/audio/AudioLog.h"
#include "platform/log/SystemLog.h"
#include "tests/bonus/support/BonusServerFixture.h"

namespace lvtest {

template <class View>
class VenueRoundFixture : public BonusServerFixture {
protected:
    void SetUp() override {
        BonusServerFixture::SetUp();
        if (HasFatalFailure()) return;
        // The machine of the game's venue: requests carry its scene id.
        UserData::placeId = 20000 + View::kBonusId;
        SceneType::setCurrentIndex(View::kBonusId);
    }

    // The server holds this round open in the game's venue.
    void open(const Script& script, std::int32_t toWin) {
        server.withState([&](testserver::GameState& s) {
            testserver::Account* a = s.find(UserData::uid);
            ASSERT_NE(a, nullptr);
            testserver::PendingBonus bonus;
            bonus.venue = View::kBonusId;
            bonus.toWin = toWin;
            bonus.script = script;
            a->bonus = bonus;
        });
    }

    static View* find() { return BonusServerFixture::findView<View>(); }

    // Starts the game and steps until its curtain has gone (or the game has).
    View* start() {
        BonusFactory::load(View::kBonusId);
        nettest::stepUntil([&] {
            View* v = find();
            return v == nullptr || v->isReturned() || v->getLoading() == nullptr;
        });
        return find();
    }

    // A refused round: back on the machine, no "bonus/click", nothing paid, the refusal logged.
    void expectRefused(const std::string& why) {
        const std::size_t before = clicks();
        const double gold = serverGold();
        UserData::bonusWin = 777;  // an earlier round's win, which the refused round must not credit
        UserData::totalWin = 0;
        engine::SystemLog::takeCaptured();
        BonusFactory::load(View::kBonusId);
        ASSERT_TRUE(nettest::stepUntil([&] { return find() == nullptr || find()->isReturned(); }));
        engine::testing::stepSeconds(2);
        EXPECT_EQ(find(), nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
        EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
        EXPECT_EQ(clicks(), before) << "no bonus/click";
        EXPECT_EQ(UserData::bonusWin, 0);
        EXPECT_EQ(UserData::totalWin, 0) << "nothing paid";
        EXPECT_DOUBLE_EQ(serverGold(), gold);
        const std::string line = "bonus " + std::to_string(View::kBonusId) + ": script refused: " + why;
        bool logged = false;
        for (const auto& r : engine::SystemLog::takeCaptured()) logged = logged || r.text.find(line) != std::string::npos;
        EXPECT_TRUE(logged) << line;
        EXPECT_EQ(GeneralDialogManager::getParent(), machine);
    }

    struct ScriptCase {
        const char* name;
        Script script;
        const char* refusal;  // null: the game plays
    };
    // Each case's round is refused with its `refusal` logged or, with no refusal, plays: the game
    // shows, passes `inPlay`'s checks, and is dropped again for the next case.
    template <class InPlay>
    void expectRefusedOrPlays(const std::vector<ScriptCase>& cases, std::int32_t toWin, InPlay inPlay) {
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(c.name);
            open(c.script, toWin);
            if (c.refusal) {
                expectRefused(c.refusal);
                continue;
            }
            View* view = start();
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(view->isReturned());
            inPlay(view);
            engine::Director::getInstance()->popToRootScene();
            engine::testing::stepFrames(2);
        }
    }
    // The game on top of the machine only: the two scenes a playing round shows.
    static void expectOverTheMachine(View*) { EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u); }

    // The keys of the effects played since the last call, in order.
    static std::vector<std::string> playedKeys() {
        std::map<std::string, std::string> names;
        for (const auto& [name, entry] : MusicPlayer::getInstance()->getSounds()) names[entry.path] = name;
        std::vector<std::string> keys;
        const std::string prefix = "effect.play ";
        for (const std::string& line : engine::AudioLog::take()) {
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string path = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
            keys.push_back(names.count(path) ? names[path] : path);
        }
        return keys;
    }

    // Steps frames of the game's clock until the condition holds, for at most `seconds`.
    static bool stepFor(const std::function<bool()>& condition, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !condition(); ++i) engine::testing::stepFrames(1);
        return condition();
    }
    // How often the audio log plays this effect file.
    static int plays(const std::vector<std::string>& log, const std::string& file) {
        int n = 0;
        for (const std::string& line : log) n += line.rfind("effect.play " + file, 0) == 0 ? 1 : 0;
        return n;
    }
    // Degrees clockwise from the top of a wheel's centre to its segment k's label.
    template <class Plate>
    static double bearing(Plate* plate, int k) {
        const engine::Node* label = plate->label(k);
        const engine::Vec2 at = label->getParent()->convertToWorldSpace(label->getPosition());
        const engine::Vec2 hub = plate->convertToWorldSpace(engine::Vec2(0, 0));
        return std::atan2(at.x - hub.x, at.y - hub.y) * 180.0 / std::numbers::pi;
    }

    // Plays the end of a round the game has locked: "bonus/click", the dialog, the way back.
    void expectPaid(View* view, std::int32_t toWin, double goldBefore) {
        ASSERT_TRUE(nettest::stepUntil([&] { return view->dialog()->isShown(); }));
        EXPECT_EQ(UserData::bonusWin, toWin);
        engine::testing::stepSeconds(1.1);
        EXPECT_EQ(view->dialog()->labelText(), Utils::formatNumber(toWin)) << "the dialog shows the server's amount";
        ASSERT_TRUE(nettest::stepUntil([&] { return view->isReturned(); }));
        engine::testing::stepSeconds(0.9);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
        EXPECT_EQ(find(), nullptr);
        EXPECT_EQ(UserData::totalWin, toWin);
        EXPECT_DOUBLE_EQ(serverGold(), goldBefore + toWin);
    }
};

}  // namespace lvtest
