// The waiting spinner and the bridge from a failed request to the retry dialog.
#include "core/dialog/generic/GeneralDialog.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "net/Connection.h"
#include "net/ErrorDialog.h"
#include "net/NetworkHelper.h"
#include "net/ProtoQueue.h"
#include "net/Protocol.h"
#include "platform/director/Director.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "support/EngineStep.h"
#include "support/RecordingHandler.h"
#include "support/ScriptedTransfer.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace {

class ErrorDialogTest : public ::testing::Test {
protected:
    // The engine has to start first, because the dialog manager takes the running scene as its
    // parent.
    void SetUp() override {
        nettest::startEngine();
        GeneralDialogManager::setParent(nettest::runningScene());
        GeneralDialogManager::updateDialog();
    }
    // The spinner and the dialogs are cleared away while the engine still runs; stopping it comes
    // last.
    void TearDown() override {
        ErrorDialog::destroyInstance();
        GeneralDialogManager::updateDialog();
        GeneralDialogManager::setParent(nullptr);
        nettest::stopEngine();
    }

    // The last dialog in the manager's list, or null if the list is empty or that dialog is of
    // another type.
    static GeneralDialog* retryDialog() {
        const auto& list = GeneralDialogManager::dialogs();
        return list.empty() ? nullptr : dynamic_cast<GeneralDialog*>(list.back());
    }
};

TEST_F(ErrorDialogTest, SpinnerCoversTheRunningSceneUntilSwitchedOff) {
    ErrorDialog* spinner = ErrorDialog::getInstance();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner, ErrorDialog::getInstance());

    spinner->time_out(true);
    // Switching on twice must act like once: a single switch-off below is enough to end it.
    spinner->time_out(true);
    EXPECT_EQ(spinner->getParent(), nettest::runningScene());
    EXPECT_EQ(spinner->getLocalZOrder(), 1000);
    EXPECT_TRUE(spinner->isShown());
    EXPECT_TRUE(spinner->getSpinner()->isVisible());
    const float before = spinner->getSpinner()->getRotation();
    engine::testing::stepSeconds(0.5);
    // Half a second at that speed is -120 degrees; the tolerance of 2 leaves room for the size of
    // the frame steps.
    EXPECT_NEAR(spinner->getSpinner()->getRotation() - before, -120.0f, 2.0f) << "-240 degrees a second";

    spinner->time_out(false);
    EXPECT_FALSE(spinner->isSpinning());
    // The turning image disappears at once, while the spinner itself stays on the scene until its
    // animation is over.
    EXPECT_FALSE(spinner->getSpinner()->isVisible());
    engine::testing::stepSeconds(0.5);
    EXPECT_EQ(spinner->getParent(), nullptr) << "gone once its closing animation has ended";
    // Switching off a spinner that is already gone changes nothing.
    spinner->time_out(false);
    EXPECT_EQ(spinner->getParent(), nullptr);
}

TEST_F(ErrorDialogTest, AfterASceneChangeTheSpinnerShowsOnTheNewScene) {
    ErrorDialog* spinner = ErrorDialog::getInstance();
    spinner->time_out(true);
    engine::testing::stepSeconds(0.5);

    auto* next = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(next);
    // Gives the director frames in which to carry out the replacement before the checks.
    engine::testing::stepFrames(2);
    EXPECT_NE(spinner->getParent(), next);
    EXPECT_FALSE(spinner->isSpinning()) << "the old scene took the spinner with it";

    // The same instance is used again: a scene change takes it off the screen but does not destroy
    // it, and the next switch-on attaches it to the scene running then.
    spinner->time_out(true);
    EXPECT_EQ(spinner->getParent(), next);
    EXPECT_EQ(spinner->getLocalZOrder(), 1000);
    EXPECT_TRUE(spinner->isShown());
}

// The second button depends on the mode, except for status 823, where modes 0 and 2 both give
// RELOGIN. For the other statuses, mode 2 gives QUIT_BUTTON and mode 0 gives CLOSE.
TEST_F(ErrorDialogTest, ShowErrorOpensRetryAndStatus823AlwaysOffersLogInAgain) {
    struct Case {
        ErrorType error;
        int mode;
        GeneralDialog::Button second;
    };
    const Case cases[] = {
        {{7, 823}, 0, GeneralDialog::RELOGIN},
        {{7, 823}, 2, GeneralDialog::RELOGIN},
        {{0, 404}, 2, GeneralDialog::QUIT_BUTTON},
        {{28, -1}, 0, GeneralDialog::CLOSE},
    };
    for (const Case& c : cases) {
        // No request is passed, since this test looks at the dialog and does not press Retry.
        NetworkHelper::showError(nullptr, c.error, c.mode);
        GeneralDialog* dialog = retryDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getMode(), GeneralDialog::NETWORK_ERROR);
        EXPECT_EQ(dialog->getText(), c.error.toString());
        EXPECT_TRUE(dialog->getButton(c.second)->isVisible()) << c.error.httpCode << " mode " << c.mode;
    }
}

TEST_F(ErrorDialogTest, RetryResendsTheRequestUnlessItWasCancelled) {
    auto transfer = boost::make_shared<nettest::ScriptedTransfer>();
    auto connection = boost::make_shared<net::Connection>("test", nullptr, 1);
    connection->set_transfer(transfer);
    nettest::HandlerLog log;
    // Two failures use up the first try and the automatic second one, so the hook is called once.
    // The third transfer has no script and succeeds.
    transfer->script("confirm", {nettest::ScriptedTransfer::fails(0, 500), nettest::ScriptedTransfer::fails(0, 500)});
    int callbacks = 0;
    auto p = nettest::RecordingHandler::send("confirm", connection.get(), [&](int, void*) { ++callbacks; }, nullptr, &log);
    while (connection->work_once()) {
        nettest::stepEngine();
    }
    ASSERT_EQ(log.errors.size(), 1u);

    NetworkHelper::showError(p, log.errors[0], 0);
    engine::testing::stepSeconds(0.5);
    retryDialog()->onClickOkButton(nullptr);
    // The click queues the request straight away, before any worker turn.
    EXPECT_EQ(connection->queue().sendSize(), 1u);
    while (connection->work_once()) {
        nettest::stepEngine();
    }
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(transfer->carried().back().serial, p->serial);

    // Cancelled meanwhile (a change of place): Retry sends nothing.
    NetworkHelper::showError(p, log.errors[0], 0);
    // Cancelled after the dialog has opened, so the check has to happen at the click and not when
    // the dialog is made.
    p->cancel();
    engine::testing::stepSeconds(0.5);
    retryDialog()->onClickOkButton(nullptr);
    EXPECT_EQ(connection->queue().sendSize(), 0u);
    log.failed.clear();
}

// Both connections are checked against the same timeouts, so a change to the defaults of just one
// of them shows up here.
TEST(NetworkHelper, TwoConnectionsWithTheirDefaults) {
    struct Case {
        net::Connection* connection;
        const char* name;
    };
    for (const Case& c : {Case{NetworkHelper::Impl.get(), "slot connection"},
                          Case{NetworkHelper::BgClient.get(), "slot background connection"}}) {
        EXPECT_EQ(c.connection->name(), c.name);
        EXPECT_EQ(c.connection->readTimeout(), 60);
        EXPECT_EQ(c.connection->connectTimeout(), 30);
        EXPECT_FALSE(c.connection->keepAlive());
    }
}

}  // namespace
