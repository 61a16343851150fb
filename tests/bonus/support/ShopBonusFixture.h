#pragma once

// A shop bonus round (venues 13 and 15) against the test server: the round held open in the venue
// the player is in, the game's view found on the running scene, and the checks every round ends on.

#include <string>

#include "platform/log/SystemLog.h"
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
    template <class View>
    static View* findView() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        View* found = nullptr;
        if (scene) {
            scene->visitInDrawOrder([&](engine::Node* n) {
                if (!found) found = dynamic_cast<View*>(n);
            });
        }
        return found;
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
    // A played round, once the machine runs again: the server's win paid and counted on both sides.
    void expectPaid(std::int32_t toWin, double goldBefore) {
        EXPECT_EQ(UserData::bonusWin, toWin);
        EXPECT_EQ(UserData::totalWin, toWin);
        EXPECT_DOUBLE_EQ(serverGold(), goldBefore + toWin);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), machineScene);
    }
};

}  // namespace lvtest
