// The top bar with the dialogs the start-up shell hands it: the shop, settings, sale and VIP dialogs
// of the features and the lobby's video offer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <boost/make_shared.hpp>

#include "core/dialog/DialogDelegate.h"
#include "core/host/HostMethods.h"
#include "core/text/TextSprite.h"
#include "core/topbar/TopPanel.h"
#include "features/shop/SaleDialog.h"
#include "lobby/WatchVideoDialog.h"
#include "net/NetworkData.h"
#include "net/dao/lumenvale_types.h"
#include "platform/host/HeadlessJavaHost.h"
#include "platform/host/JniHelper.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "tests/core/topbar/support/TopBarRequestsFixture.h"
#include "tests/core/topbar/support/TopPanelFixture.h"
#include "tests/net/support/ScriptedTransfer.h"

namespace {

namespace dao = com::brightharbor::lumenvale::dao::thrift;
namespace t = engine::testing;
using lvtest::encoded;
using nettest::ScriptedTransfer;

using TopPanelDialogsTest = lvtest::TopPanelFixture;
using TopPanelVideoOfferTest = lvtest::TopBarRequestsFixture;

// Each of the bar's dialogs is the feature's own, made with the bar; the rating prompt waits for its
// first use.
TEST_F(TopPanelDialogsTest, EachDialogIsMadeByItsFeature) {
    makePanel();
    struct Case {
        DialogDelegate* dialog;
        const char* made;
    };
    // The rating dialog comes straight from its maker, because the bar holds none yet; the other
    // five are read from the bar that makePanel() built.
    const Case cases[] = {
        {panel->getShopDialog(), "ShopDialog"},
        {panel->getSettingDialog(), "SettingDialog"},
        {panel->getSaleDialog(), "SaleDialog"},
        {panel->getVipDialog(), "VipDialog"},
        {panel->getWatchVideoDialog(), "WatchVideoDialog"},
        {TopPanel::dialogMakers.rate(scene, 0), "RateDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        ASSERT_NE(c.dialog, nullptr);
        EXPECT_EQ(c.dialog->getDescription(), c.made);
    }
    // Calling the maker directly above did not store its dialog in the bar, so this still shows
    // that making the bar leaves the rating prompt out.
    EXPECT_EQ(panel->getRateDialog(), nullptr);
}

TEST_F(TopPanelDialogsTest, ButtonsOpenTheirDialogsOnlyWhileEnabled) {
    makePanel();
    struct Case {
        const char* button;
        // A function rather than a value, since the same question is asked twice, before and after
        // the button works.
        std::function<bool()> shown;
    };
    // Two buttons, "shop" and "counters", lead to the same shop dialog, so a change to that
    // dialog's opening touches both.
    const Case cases[] = {
        {"shop", [this] { return panel->getShopDialog()->isShown(); }},
        {"counters", [this] { return panel->getShopDialog()->isShown(); }},
        {"vip", [this] { return panel->getVipDialog()->isShown(); }},
        {"option", [this] { return panel->getSettingDialog()->isShown(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The buttons are searched for below the "menu" child of the bar's first child; another
        // node added in front of that child would break the lookup.
        auto* button = t::findNode(c.button, panel->getChildren().front()->getChildByName("menu"));
        ASSERT_NE(button, nullptr);
        panel->setButtonsEnabled(false);
        t::tapNode(button);
        t::stepFrames(1);
        // While the buttons are disabled a tap must neither open the dialog nor count as a click.
        EXPECT_FALSE(c.shown());
        EXPECT_EQ(clicks(), 0);
        panel->setButtonsEnabled(true);
        t::tapNode(button);
        t::stepSeconds(0.5);
        EXPECT_TRUE(c.shown());
        // Each round expects 0 and then 1 again, so clicks() cannot be a running total over the
        // whole test.
        EXPECT_EQ(clicks(), 1);
        // All three dialogs are dismissed, whichever was opened, so that the next round starts
        // with none shown; "counters" would otherwise find the shop already open from "shop".
        for (auto* dialog : std::initializer_list<DialogDelegate*>{panel->getShopDialog(), panel->getVipDialog(),
                                                                 panel->getSettingDialog()}) {
            dialog->dismiss();
        }
        t::stepSeconds(0.5);
    }
}

TEST_F(TopPanelDialogsTest, TheOptionButtonTakesTheScenesCallback) {
    makePanel();
    int backs = 0;
    // With 2 as the second argument the button takes the lobby picture, and its tap runs the given
    // callback in place of opening the settings.
    panel->setOptionButton([&](engine::Ref*) { ++backs; }, 2);
    EXPECT_NE(panel->getOptionButton()->getNormalImage()->describe().find("panel_lobby_up.png"), std::string::npos);
    t::tapNode(panel->getOptionButton());
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(panel->getSettingDialog()->isShown());
}

// Short of gold, with no video to offer: the novice offer while it runs, else the special offer,
// else the coin shop.
TEST_F(TopPanelDialogsTest, NotEnoughMoneyOffersASaleOrTheShop) {
    makePanel();
    panel->showNotNotEnoughMoney();
    t::stepSeconds(0.5);
    EXPECT_FALSE(panel->isVideoRequestPending());
    EXPECT_TRUE(panel->getShopDialog()->isShown());
    EXPECT_FALSE(panel->getSaleDialog()->isShown());
    // The shop has to be closed before the second half, or the last expectation could not tell a
    // newly opened shop from this one.
    panel->getShopDialog()->dismiss();
    t::stepSeconds(0.5);

    // The novice offer counts as running once the log-in data has time left for it and the sale
    // dialog has been given its own time; both are set before asking again.
    NetworkData::enterLumenvaleResponse->noviceGiftTimeLeft = 1000;
    auto* sale = static_cast<SaleDialog*>(panel->getSaleDialog());
    sale->setLeftTime(60000);
    panel->showNotNotEnoughMoney();
    t::stepSeconds(0.5);
    EXPECT_TRUE(panel->getSaleDialog()->isShown());
    EXPECT_EQ(sale->getKind(), SaleDialog::novice);
    EXPECT_FALSE(panel->getShopDialog()->isShown());
}

// Short of gold with a video to offer: the server is asked first; a gift opens the video offer, none
// falls back to the shop. The pending flag keeps a second ask from going out meanwhile.
TEST_F(TopPanelVideoOfferTest, NotEnoughMoneyAsksForAVideoGiftFirst) {
    struct Case {
        bool gift;
        bool videoShown;
        bool shopShown;
    };
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.gift);
        // The fixture is set up and torn down by hand in each round, besides the calls gtest makes
        // around the test, so the second case does not inherit the panel or dialogs of the first.
        SetUp();
        const auto& vsf = HostMethods::isVideoAvailable;
        // The host's Java side answers the video query with true; together with the videos left
        // set below, this puts the bar on the path that asks the server.
        engine::JniHelper::headlessHost()->answer(vsf.className, vsf.name, vsf.signature, engine::JavaValue(true));
        // Starts at 3 while the reply carries 2, so the later check for 2 proves that the count
        // was taken from the server, with or without a gift.
        NetworkData::logonResponse->selfWatchVideoLeftCount = 3;
        dao::AskOnlineBonusResponse reply;
        reply.__set_hasGift(c.gift);
        reply.__set_awardType(200);
        reply.__set_awardValue(5);
        reply.__set_todaySelfWatchVideoLeft(2);
        transfer->script("onlinebonus", {ScriptedTransfer::reply(encoded(reply))});
        TopPanel* panel = TopPanel::getInstance();
        panel->setParentAndzOrder(scene, 500);
        panel->showNotNotEnoughMoney();
        EXPECT_TRUE(panel->isVideoRequestPending());
        panel->showNotNotEnoughMoney();  // while asking: sales or the shop, no second ask
        // The second call above may have opened the shop. Closing it here means that a shop seen
        // after the reply can only be the fallback for "no gift".
        panel->getShopDialog()->dismiss();
        engine::testing::stepSeconds(0.5);
        deliver();
        engine::testing::stepSeconds(0.5);
        // Two calls were made but one request was carried, which is the effect of the pending
        // flag.
        EXPECT_EQ(transfer->carried().size(), 1u);
        EXPECT_FALSE(panel->isVideoRequestPending());
        EXPECT_EQ(NetworkData::logonResponse->selfWatchVideoLeftCount, 2);
        EXPECT_EQ(panel->getWatchVideoDialog()->isShown(), c.videoShown);
        EXPECT_EQ(panel->getShopDialog()->isShown(), c.shopShown);
        if (c.videoShown) {
            auto* video = static_cast<WatchVideoDialog*>(panel->getWatchVideoDialog());
            EXPECT_TRUE(video->isAvailable());
            // The chip counter shows the reply's award value, 5.
            EXPECT_EQ(video->getChipCounter()->getString(), "5");
        }
        TearDown();
        // A new transfer for the next round, whose count of carried requests must start from zero.
        transfer = boost::make_shared<ScriptedTransfer>();
    }
}

}  // namespace
