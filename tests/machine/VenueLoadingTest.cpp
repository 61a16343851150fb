// A venue's loading scene on its own: what it preloads and records for the machine, its art, the
// loading-art release and the music before the machine, and the two factories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/MusicPlayer.h"
#include "machine/catalog/SceneType.h"
#include "machine/loading/ChampLoading.h"
#include "machine/loading/GameBaseLoading.h"
#include "machine/loading/GeneralLoading.h"
#include "machine/loading/LoadingFactory.h"
#include "machine/loading/ResourceUtil.h"
#include "machine/venues/ControlFactory.h"
#include "net/Connection.h"
#include "net/NetworkHelper.h"
#include "platform/audio/BackgroundMusicPlayer.h"
#include "platform/director/Director.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/testing/EngineDriver.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"
#include "tests/machine/support/MachineFixture.h"

namespace {

namespace t = engine::testing;
using Strings = std::vector<std::string>;

// The shared art every machine preloads after its own, as the loading scene's table gives it.
const Strings kSharedImages = {
    "game/all/bonus/bs_center.png",        "game/all/bonus/bs_icon.png",           "game/all/bonus/bs_left.png",
    "game/all/bonus/bs_right.png",         "game/all/bonus/bs_text.png",           "game/all/5lian/5ofakind.png",
    "game/all/freespin/freespin.png",      "game/all/freespin/freespin_number.png", "game/all/freespin/freespinb.png",
    "game/all/bigwin/bigwin1.png",         "game/all/bigwin/bigwinnum.png",        "game/all/jackpot/jackpot1.png",
    "game/all/jackpot/jackpot12.png",      "game/all/megawin/megawin1.png",        "game/all/megawin/megawin12.png",
    "game/all/levelup/levelup.png",        "game/all/levelup/lv.png",              "game/all/levelup/lv_scene.png",
    "game/all/levelup/lv_trip.png",        "game/all/levelup/lv_num.png",          "game/all/specialwin/special_win.png",
    "game/all/specialwin/fruitswin1.png",  "jackpot.png",                          "mission/ms_dialog_bg.png",
    "mission/glow.png",                    "mission/ms_complete_top.png",          "mission/ms_complete_top2.png",
};
// Together with the 27 shared images these four plists form the fixed part of a preload: a machine
// with 12 images and 3 plists of its own and no extras ends up with 39 and 7.
const Strings kSharedPlists = {
    "game/all/bigwin/bigwinnum.plist", "game/all/levelup/levelup.plist", "game/all/levelup/lv_num.plist", "jackpot.plist"};

// Takes the first list by value, so the caller's list stays as it was, and puts the second behind
// it in order. Two nested calls give the order the tests expect: own art, shared art, extras.
Strings joined(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The state under test is static and outlives a test: the two lists in GameBaseLoading, the
// current scene index and the music player. SetUp and TearDown around the base fixture keep one
// venue's leftovers from being read as the next one's result.
class VenueLoadingTest : public lvtest::MachineFixture {
protected:
    // The lists must be empty before a scene runs, because loadingOf takes a non-empty image list
    // as the sign that the scene has filled it. The music player is reset so that currentPath
    // tells of this test's music and not of an earlier one's.
    void SetUp() override {
        MachineFixture::SetUp();
        engine::BackgroundMusicPlayer::resetInstance();
        GameBaseLoading::images.clear();
        GameBaseLoading::plists.clear();
    }
    // Undoes the test in order: requests are cancelled first, the loading state is purged next,
    // and the base fixture goes last because the steps before it still need the engine running.
    void TearDown() override {
        // No worker answers here: the entry requests let their scenes go.
        NetworkHelper::Impl->cancel_all();
        // One frame between the cancel and the purge, so that work the cancel leaves for the next
        // frame is done while the loading state still exists.
        t::stepFrames(1);
        GameBaseLoading::Purge();
        // The index is static; a venue chosen by one test would otherwise still be current in the
        // next.
        SceneType::setCurrentIndex(0);
        MachineFixture::TearDown();
    }
    // The venue's loading scene running, until it has made its lists.
    static GeneralLoading* loadingOf(int venue) {
        // The venue is made current before its scene is created and run, so both the factory's
        // argument and the global index name the same venue.
        SceneType::setCurrentIndex(venue);
        GeneralLoading* loading = LoadingFactory::create(venue);
        if (!loading) return nullptr;
        loading->run();
        // The wait ends at the first frame with a non-empty image list, so leftovers from an
        // earlier venue would end it at once. Callers read both lists right after, which relies on
        // the plists being filled by then too. EXPECT is used because ASSERT needs a function
        // returning void: a timeout is recorded and the scene is still returned.
        EXPECT_TRUE(t::stepUntil([] { return !GameBaseLoading::images.empty(); }));
        return loading;
    }
    // Takes the log lines captured so far and keeps the texts of the warnings in order; lines of
    // other priorities in that batch are dropped. A caller that wants the warnings of one step
    // must empty the capture before it.
    static std::vector<std::string> warnings() {
        std::vector<std::string> lines;
        for (const auto& record : engine::SystemLog::takeCaptured()) {
            if (record.priority == engine::SystemLog::Priority::Warn) lines.push_back(record.text);
        }
        return lines;
    }
};

// Calls the list builder directly, without a scene. Both lists start with one entry of their own,
// which shows that the builder appends and does not replace: venue 3 must end with 1 + 27 = 28
// images and 1 + 4 = 5 plists, venue 2 with two more of each.
TEST_F(VenueLoadingTest, TheSharedListIsAppendedAsItStandsWithTheVenuesExtras) {
    struct Case {
        int venue;
        Strings images, plists;  // after the shared list
    };
    const Case cases[] = {
        {3, {}, {}},
        {6, {}, {}},
        {1000, {"game/all/champion/champion_ranking.png"}, {"game/all/champion/champion_ranking.plist"}},
        {1001, {"game/all/champion/champion_ranking.png"}, {"game/all/champion/champion_ranking.plist"}},
        {2, {"game/all/hasexp/hasexp.png", "game/all/hasexp/xp_num.png"},
         {"game/all/hasexp/hasexp.plist", "game/all/hasexp/xp_num.plist"}},
        {5, {"game/all/hasexp/hasexp.png", "game/all/hasexp/xp_num.png"},
         {"game/all/hasexp/hasexp.plist", "game/all/hasexp/xp_num.plist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.venue);
        Strings images = {"own.png"};
        Strings plists = {"own.plist"};
        ResourceUtil::loadAllOtherImage(images, plists, c.venue);
        // Whole vectors are compared, so a changed order fails as well as a missing or doubled
        // entry.
        EXPECT_EQ(images, joined(joined({"own.png"}, kSharedImages), c.images));
        EXPECT_EQ(plists, joined(joined({"own.plist"}, kSharedPlists), c.plists));
    }
}

// The machine finds what its loading scene preloaded in GameBaseLoading, and releases that.
TEST_F(VenueLoadingTest, TheMachineIsToldWhatTheVenuesLoadingScenePreloaded) {
    struct Case {
        int venue;
        std::size_t images, plists;  // beyond the venue's own and the shared lists
        // Absolute sizes as a check independent of the catalogue's own counts; 0 means that the
        // venue's totals are not compared.
        std::size_t total, totalPlists;
    };
    // For venue 0 the total of 39 images is 12 of its own plus 27 shared, and 7 plists are 3 plus
    // 4.
    const Case cases[] = {
        {0, 0, 0, 39, 7},
        {2, 2, 2, 0, 0},
        {1000, 1, 1, 0, 0},
        {6, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.venue);
        // Needed on each pass, since SetUp runs once for the whole loop: with the previous venue's
        // images still there, loadingOf would return before the new scene had made its lists.
        GameBaseLoading::images.clear();
        GameBaseLoading::plists.clear();
        ASSERT_NE(loadingOf(c.venue), nullptr);
        const SourceTable& own = *SceneType::getType(c.venue)->sourceTable;
        // Guards the range copied next: its end is computed from these two sizes, and an iterator
        // past the end of the list would be undefined behaviour.
        ASSERT_GE(GameBaseLoading::images.size(), own.images.size() + kSharedImages.size());
        const Strings first(GameBaseLoading::images.begin(),
                            GameBaseLoading::images.begin() + static_cast<long>(own.images.size() + kSharedImages.size()));
        EXPECT_EQ(first, joined(own.images, kSharedImages));
        // The extras are checked by number here; their names and their place behind the shared art
        // are pinned by the test of the list builder above.
        EXPECT_EQ(GameBaseLoading::images.size(), own.images.size() + kSharedImages.size() + c.images);
        EXPECT_EQ(GameBaseLoading::plists.size(), own.plists.size() + kSharedPlists.size() + c.plists);
        if (c.total > 0) {
            EXPECT_EQ(GameBaseLoading::images.size(), c.total);
            EXPECT_EQ(GameBaseLoading::plists.size(), c.totalPlists);
        }
    }
}

TEST_F(VenueLoadingTest, TheLoadingArtStandsWhereTheScreenHasItAndGoesBeforeTheMachine) {
    GeneralLoading* loading = loadingOf(0);
    ASSERT_NE(loading, nullptr);
    // The spinner and the bar are expected at design coordinates shifted by this screen offset,
    // while the feedback menu stands at the plain origin.
    const engine::Vec2 offset = ScreenAdapter::detail::s_offset;

    auto* spinner = loading->getChildByName("spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getPosition(), offset + engine::Vec2(493, 115));
    EXPECT_EQ(spinner->getLocalZOrder(), 100);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);

    engine::ProgressTimer* bar = loading->getProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), offset + engine::Vec2(478, 68.5f));
    EXPECT_EQ(bar->getLocalZOrder(), 10);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate of (1, 0) makes the bar grow from its left edge along x, at
    // full height throughout.
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), engine::Vec2(1, 0));

    auto* menu = loading->getChildByName("feedbackMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 200);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
    auto* feedback = menu->getChildByName("feedback");
    ASSERT_NE(feedback, nullptr);
    const engine::Size size = feedback->getContentSize();
    // The place follows from the item's own size: an item of 100 x 40 stands at (60, 20), which
    // with a centred anchor leaves 10 units to its left and puts its lower edge on the menu's
    // origin.
    EXPECT_EQ(feedback->getPosition(), engine::Vec2(size.width / 2 + 10, size.height / 2));

    auto* textures = engine::TextureCache::getInstance();
    // The art has to be in the cache at this point, or finding it gone after the last stage would
    // prove nothing about its release.
    EXPECT_NE(textures->getTextureForKey("game/loading_bg.png"), nullptr);
    // The expected music and sound keys come from this catalogue entry, so the test relies on it
    // being the one venue 0 loads.
    const SourceTable& table = *SceneType::CircusTroupe.sourceTable;
    // The bar follows the stages up to the last one.
    ASSERT_TRUE(t::stepUntil([&] { return loading->isResourcesLoaded(); }));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(textures->getTextureForKey("game/loading_bg.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("loading.png"), nullptr);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("loading.plist"));
    EXPECT_EQ(engine::BackgroundMusicPlayer::getInstance()->currentPath(), table.music);
    EXPECT_TRUE(engine::BackgroundMusicPlayer::getInstance()->willPlayBackgroundMusic());
    for (const auto& [key, sound] : table.sounds) EXPECT_TRUE(MusicPlayer::getInstance()->hasEffect(key)) << key;
    // No reply here: the scene waits on screen with its bar full.
    t::stepFrames(5);
    EXPECT_FALSE(loading->isNetworkFinished());
    // The loading node is a child of the scene the director runs and not that scene itself, hence
    // the comparison with its parent.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), loading->getParent());
}

// The loading factory is tried with ids that no venue has as well: 999 and -5 still give a plain
// loading scene and 5000 a tournament one. The pair 999 and 1000 pins where the tournament kind
// begins.
TEST_F(VenueLoadingTest, LoadingFactoryTakesEveryIdAndControlFactoryOnlyItsVenues) {
    const struct {
        int id;
        bool tournament;
    } loadings[] = {{999, false}, {-5, false}, {0, false}, {1000, true}, {1001, true}, {5000, true}};
    for (const auto& c : loadings) {
        SCOPED_TRACE(c.id);
        GeneralLoading* loading = LoadingFactory::create(c.id);
        ASSERT_NE(loading, nullptr);
        // ChampLoading is told apart by its dynamic type, as the factory returns the base pointer
        // for both kinds.
        EXPECT_EQ(dynamic_cast<ChampLoading*>(loading) != nullptr, c.tournament);
    }
    // Drops what was logged up to here, since the loop below demands exactly one warning per id.
    engine::SystemLog::takeCaptured();
    // The ids just outside the catalogue's two ranges, 0 to 15 and 1000 to 1001.
    for (const int id : {16, 1002, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ControlFactory::create(id), nullptr);
        EXPECT_FALSE(ControlFactory::isAssembled(id));
        // Comparing the whole list also shows that isAssembled, called in between, adds no warning
        // of its own.
        EXPECT_EQ(warnings(), Strings{"null control while creating, sceneId:" + std::to_string(id)});
    }
}

}  // namespace
