// The generic dialogs on a running scene, driven by virtual time: buttons are pressed through their
// handlers, the animations run by stepping the clock.
#include "core/data/UserData.h"
#include "core/dialog/generic/AwardDialog.h"
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/dialog/generic/SuccessDialog.h"
#include "core/text/TextSprite.h"
#include "platform/director/Director.h"
#include "platform/labels/Label.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives every test a fresh scene as the dialogs' parent and replaces the manager's static hooks
// with recorders. The order of entries in events therefore shows which action ran and when.
class GeneralDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* director = engine::Director::getInstance();
        director->reset();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        // A frame of zero length lets the director take up the scene without advancing any
        // animation.
        director->mainLoop(0.0f);
        GeneralDialogManager::setParent(scene);
        // The dialog list is static, so leftovers from earlier tests are dropped before anything
        // is raised.
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::reLogin = [this] { events.push_back("relogin"); };
        GeneralDialogManager::quit = [this] { events.push_back("quit"); };
        GeneralDialogManager::backToWorld = [this] { events.push_back("world"); };
        GeneralDialogManager::collectingGold = [this](const engine::Vec2&) { events.push_back("fly gold"); };
        GeneralDialogManager::collectingDiamond = [this](const engine::Vec2&) { events.push_back("fly chips"); };
        // The balances are static too, and success dialogs add to them; the payment checks rely on
        // a start from zero.
        UserData::gold = 0;
        UserData::diamond = 0;
    }

    void TearDown() override {
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::setParent(nullptr);
        // The hooks captured this fixture, which is about to be destroyed, so they must not
        // outlive it.
        GeneralDialogManager::reLogin = nullptr;
        GeneralDialogManager::quit = nullptr;
        GeneralDialogManager::backToWorld = nullptr;
        GeneralDialogManager::collectingGold = nullptr;
        GeneralDialogManager::collectingDiamond = nullptr;
        engine::Director::getInstance()->reset();
    }

    // Virtual seconds in frames of 1/60 s.
    static void advance(float seconds) {
        // Adding a half rounds to the nearest whole frame, so 0.25 s is 15 frames and float error
        // cannot drop one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
    }

    // The dialog raised most recently, or null when the list is empty or its last entry is of
    // another dialog type.
    GeneralDialog* last() const {
        return GeneralDialogManager::dialogs().empty()
                   ? nullptr
                   : dynamic_cast<GeneralDialog*>(GeneralDialogManager::dialogs().back());
    }

    GeneralDialogManager::Callback record(const std::string& name) {
        // The name is captured by value because the callback runs long after the argument has
        // gone.
        return [this, name](engine::Ref*) { events.push_back(name); };
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> events;
};

using B = GeneralDialog::Button;

TEST_F(GeneralDialogTest, ModesShowTheirTitleAndButtons) {
    struct Shown {
        B button;
        float x;
    };
    // A way to raise a dialog, with the title picture and the exact set of buttons it must then
    // show.
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* title;
        std::vector<Shown> buttons;
    };
    // A lone button sits in the middle at x 0 and a pair at -130 and 130. The retry type changes
    // only the right-hand button: 0 closes, 1 logs in again, 2 quits and 3 returns to the world.
    const Case cases[] = {
        {"message", [] { GeneralDialogManager::showMessage("m", nullptr, nullptr); },
         "general_dialog_title_message.png", {{B::OK, 0}}},
        {"confirm", [] { GeneralDialogManager::showConfirm("c", nullptr, nullptr); },
         "general_dialog_title_confirm.png", {{B::OK, -130}, {B::CLOSE, 130}}},
        {"quit", [] { GeneralDialogManager::showQuit(); }, "general_dialog_title_quit.png",
         {{B::QUIT_BUTTON, -130}, {B::CLOSE, 130}}},
        {"retry 0", [] { GeneralDialogManager::showRetry("r", nullptr, 0); }, "general_dialog_title_message.png",
         {{B::RETRY, -130}, {B::CLOSE, 130}}},
        {"retry 1", [] { GeneralDialogManager::showRetry("r", nullptr, 1); }, "general_dialog_title_message.png",
         {{B::RETRY, -130}, {B::RELOGIN, 130}}},
        {"retry 2", [] { GeneralDialogManager::showRetry("r", nullptr, 2); }, "general_dialog_title_message.png",
         {{B::RETRY, -130}, {B::QUIT_BUTTON, 130}}},
        {"retry 3", [] { GeneralDialogManager::showRetry("r", nullptr, 3); }, "general_dialog_title_message.png",
         {{B::RETRY, -130}, {B::TO_WORLD, 130}}},
    };
    // Dialogs are not closed between cases, so they pile up and last() picks the one just raised.
    for (const Case& c : cases) {
        c.raise();
        GeneralDialog* dialog = last();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->getParent(), scene) << c.name;
        EXPECT_EQ(dialog->getLocalZOrder(), 999) << c.name;
        EXPECT_EQ(dialog->getTitle()->getSourceName(), c.title) << c.name;
        // Counting all visible buttons catches an extra one, which the loop over the expected
        // buttons would miss.
        int visible = 0;
        for (int b = 0; b < GeneralDialog::BUTTON_COUNT; ++b) {
            visible += dialog->getButton(static_cast<B>(b))->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(visible, static_cast<int>(c.buttons.size())) << c.name;
        for (const Shown& s : c.buttons) {
            EXPECT_TRUE(dialog->getButton(s.button)->isVisible()) << c.name << " button " << s.button;
            EXPECT_FLOAT_EQ(dialog->getButton(s.button)->getPosition().x, s.x) << c.name;
            EXPECT_FLOAT_EQ(dialog->getButton(s.button)->getPosition().y, -90) << c.name;
        }
    }
}

TEST_F(GeneralDialogTest, OkRunsAtOnceAndCloseWhenTheDialogHasShrunk) {
    GeneralDialogManager::showMessage("hello", record("ok"), record("close"));
    // Lets the opening animation finish before a button is pressed.
    advance(0.4f);
    last()->onClickOkButton(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"ok"}));
    // After 15 frames the dialog is still shrinking; six more frames complete it and release the
    // close callback.
    advance(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"ok"}));
    advance(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"ok", "close"}));
    EXPECT_TRUE(GeneralDialogManager::dialogs().empty()) << "a closed dialog leaves the list";

    events.clear();
    GeneralDialogManager::showConfirm("sure?", record("ok"), record("close"));
    advance(0.4f);
    last()->onClickCloseButton(nullptr);
    advance(0.4f);
    // The close button skips the OK callback entirely, whereas OK above led to both.
    EXPECT_EQ(events, (std::vector<std::string>{"close"}));
}

// For each retry type two dialogs are raised in turn, one answered with retry and one with the
// second button, to show that neither answer triggers the other's action.
TEST_F(GeneralDialogTest, RetryRunsOnlyRetryAndTheSecondButtonOnlyItsAction) {
    struct Case {
        int type;
        B second;
        std::vector<std::string> afterSecond;
    };
    // The last column is what the second button leaves in events. Type 0 merely closes, so its
    // list stays empty.
    const Case cases[] = {
        {0, B::CLOSE, {}},
        {1, B::RELOGIN, {"relogin"}},
        {2, B::QUIT_BUTTON, {"quit"}},
        {3, B::TO_WORLD, {"world"}},
    };
    for (const Case& c : cases) {
        events.clear();
        GeneralDialogManager::showRetry("failed", record("retry"), c.type);
        advance(0.4f);
        last()->onClickOkButton(nullptr);
        advance(0.4f);
        EXPECT_EQ(events, (std::vector<std::string>{"retry"})) << "type " << c.type;

        // The first dialog has closed by now; a new one of the same type is needed to try the
        // other button.
        events.clear();
        GeneralDialogManager::showRetry("failed", record("retry"), c.type);
        advance(0.4f);
        GeneralDialog* dialog = last();
        // The second button's own handler, as a tap on it would run it.
        if (c.second == B::QUIT_BUTTON) {
            dialog->onClickQuitButton(nullptr);
        } else {
            // Close, login and world buttons share this handler, so the action that follows
            // depends on the retry type given when the dialog was raised.
            dialog->onClickCloseButton(nullptr);
        }
        EXPECT_TRUE(events.empty()) << "type " << c.type << " acts only once the dialog has closed";
        advance(0.4f);
        EXPECT_EQ(events, c.afterSecond) << "type " << c.type;
    }
}

TEST_F(GeneralDialogTest, QuitQuestionQuitsAtOnce) {
    GeneralDialogManager::showQuit();
    advance(0.4f);
    last()->onClickQuitButton(nullptr);
    // Here the handler quits immediately, while in a retry dialog of type 2 the same handler waits
    // until the dialog has closed.
    EXPECT_EQ(events, (std::vector<std::string>{"quit"}));
    advance(0.4f);
    // Closing afterwards must not run the quit action a second time.
    EXPECT_EQ(events, (std::vector<std::string>{"quit"}));
}

TEST_F(GeneralDialogTest, QuitQuestionsAreToggledTogether) {
    GeneralDialogManager::showQuit();
    GeneralDialogManager::showQuit();
    // A second quit question is not merged with the first; both are listed, and a single
    // closeQuitDialog call has to close them both.
    EXPECT_EQ(GeneralDialogManager::dialogs().size(), 2u);
    EXPECT_TRUE(GeneralDialogManager::isQuitDialogShow());
    advance(0.4f);
    GeneralDialogManager::closeQuitDialog();
    advance(0.4f);
    EXPECT_FALSE(GeneralDialogManager::isQuitDialogShow());
    EXPECT_TRUE(GeneralDialogManager::dialogs().empty());
}

TEST_F(GeneralDialogTest, WithoutAParentDialogsWaitUnshownUntilDropped) {
    GeneralDialogManager::setParent(nullptr);
    GeneralDialogManager::showMessage("nobody sees me", nullptr, nullptr);
    // Asserted rather than expected, because last() would be null for an empty list and is
    // dereferenced next.
    ASSERT_EQ(GeneralDialogManager::dialogs().size(), 1u);
    EXPECT_FALSE(last()->isShown());
    EXPECT_EQ(last()->getParent(), nullptr);
    // Dropping a dialog that was never shown needs no animation; the list is empty at once.
    GeneralDialogManager::updateDialog();
    EXPECT_TRUE(GeneralDialogManager::dialogs().empty());
}

TEST_F(GeneralDialogTest, LongTextShrinksToFitTheBox) {
    GeneralDialogManager::showMessage("short", nullptr, nullptr);
    // Short text keeps the full size of 30, the baseline for the shrunken text below.
    EXPECT_FLOAT_EQ(last()->getLabel()->getSystemFontSize(), 30.0f);
    // 400 letters without a space offer no word boundary to wrap at, which makes this a hard case
    // for fitting.
    GeneralDialogManager::showMessage(std::string(400, 'w'), nullptr, nullptr);
    engine::Label* label = last()->getLabel();
    EXPECT_LT(label->getSystemFontSize(), 30.0f);
    EXPECT_LE(label->getContentSize().height, 151.0f);
}

TEST_F(GeneralDialogTest, AwardNamesWhatItPays) {
    struct Case {
        int coins;
        int chips;
        const char* text;
        bool coinShown;
        bool chipShown;
    };
    // A zero part is left out together with its picture, and " and " appears only between two
    // parts. If both are zero, the coins remain so that the sentence is not empty. The closing
    // full stop is not in the format passed in.
    const Case cases[] = {
        {100, 5, "You got 100 Coins and 5 Chips.", true, true},
        {0, 5, "You got 5 Chips.", false, true},
        {100, 0, "You got 100 Coins.", true, false},
        {0, 0, "You got 0 Coins.", true, false},
    };
    for (const Case& c : cases) {
        AwardDialog* award = GeneralDialogManager::showAward("You got %s", c.coins, c.chips);
        ASSERT_NE(award, nullptr);
        EXPECT_EQ(award->getLabel()->getString(), c.text);
        EXPECT_EQ(award->getCoinPicture()->isVisible(), c.coinShown) << c.text;
        EXPECT_EQ(award->getChipPicture()->isVisible(), c.chipShown) << c.text;
        // The coin number is compared only where the coin picture is shown.
        if (c.coinShown) {
            EXPECT_EQ(award->getCoinNumber()->getString(), std::to_string(c.coins));
        }
    }
}

TEST_F(GeneralDialogTest, SuccessPaysOnceByItselfOrWhenTapped) {
    SuccessDialog* success = GeneralDialogManager::showSuccess("You got %s!", 1000, 0, 5, record("closed"));
    ASSERT_NE(success, nullptr);
    // Thousands are grouped with a comma and the zero chips are skipped. The format brings its own
    // exclamation mark, so no full stop follows.
    EXPECT_EQ(success->getLabel()->getString(), "You got 1,000 coins and 5 vip points!");
    // Opening takes part of this time. Nothing is paid by 2.8 s, and the payment must come by 3.0
    // s without a tap.
    advance(0.4f + 2.4f);
    EXPECT_TRUE(events.empty());
    advance(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"fly gold"}));
    // The balance has already grown when the coins start to fly; the closed callback follows only
    // after the dialog has gone.
    EXPECT_EQ(UserData::gold, 1000);
    advance(0.4f);
    EXPECT_EQ(events, (std::vector<std::string>{"fly gold", "closed"}));
    EXPECT_TRUE(GeneralDialogManager::dialogs().empty());
}

TEST_F(GeneralDialogTest, TapOnSuccessPaysAtOnceAndOnlyOnce) {
    SuccessDialog* success = GeneralDialogManager::showSuccess("Bought %s.", 0, 20, 0, record("closed"));
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getLabel()->getString(), "Bought 20 chips.");
    advance(0.2f);
    engine::testing::tapNode(success);
    EXPECT_TRUE(events.empty()) << "not before the dialog has opened";
    // Brings the clock to 0.5 s, past the opening, so the same tap now counts.
    advance(0.3f);
    engine::testing::tapNode(success);
    EXPECT_EQ(events, (std::vector<std::string>{"fly chips"}));
    EXPECT_EQ(UserData::diamond, 20);
    // Taps again while the dialog is closing, then runs past the moment of automatic payment. A
    // second payment from either would raise the balance to 40.
    engine::testing::tapNode(success);
    advance(3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"fly chips", "closed"}));
    EXPECT_EQ(UserData::diamond, 20);
}

}  // namespace
