/*
 * Turns a composition row into a running machine by looking up a maker for each part and attaching
 * the results to the controller. Screen makers come from outside through a shared struct, while
 * spin objects and presentations come from the two maps filled here. Screen makers must be set
 * before a controller is initialised, otherwise assembly stops at the screen. A false result
 * travels back through the controller's init, so its create returns null.
 */
#include "machine/venues/VenueAssembly.h"

#include "core/audio/MusicPlayer.h"
#include "core/log/logx.h"
#include "machine/control/GameBaseControl.h"
#include "machine/control/GameBaseShow.h"
#include "machine/control/GameBaseSpin.h"
#include "machine/show/BigiconShowImpl.h"
#include "machine/show/CasinoShowImpl.h"
#include "machine/show/ChampionShowImpl.h"
#include "machine/show/GeneralShowImpl.h"
#include "machine/show/HasexpShowImpl.h"
#include "machine/show/NinjaShowImpl.h"
#include "machine/spin/BigiconSpinImpl.h"
#include "machine/spin/CasinoSpinImpl.h"
#include "machine/spin/GeneralSpinImpl.h"
#include "machine/spin/NinjaSpinImpl.h"
#include "machine/venues/WidgetSets.h"
#include "machine/view/GameBaseView.h"

namespace {

// The experience venues' words on the experience symbol, and the stacked symbols of venues 13 and 15.
void touchStandardReels(GameBaseSpin& spin, const VenueComposition& venue) {
    // The map hands over the base type, so the cast recovers the class that has these setters;
    // another class is left untouched.
    auto* reels = dynamic_cast<GeneralSpinImpl*>(&spin);
    if (!reels) return;
    if (venue.experience) reels->showExpWord();
    if (venue.stackedSymbols) reels->setMultiIcon(true);
}

// The second world's venues highlight their bonus symbols as the tournament does.
void touchStandardShow(GameBaseShow& show, const VenueComposition& venue) {
    // The row's flag only ever switches the highlight on; a row without it leaves the
    // presentation's own default.
    auto* presentation = dynamic_cast<GeneralShowImpl*>(&show);
    if (presentation && venue.champBonusDisplay) presentation->champBonusDisplay = true;
}

}  // namespace

// Each maker is an empty std::function until it is assigned, which the checks below treat as a
// missing screen.
VenueAssembly::Screens VenueAssembly::screens;
// The second member is optional: null means the venue's flags are not applied to that kind. Only
// the general reels take the experience and stacked-symbol flags here.
std::map<SpinKind, VenueAssembly::SpinPart> VenueAssembly::spins = {
    {SpinKind::general, {&GeneralSpinImpl::create, &touchStandardReels}},
    {SpinKind::ninja, {&NinjaSpinImpl::create, nullptr}},
    {SpinKind::casino, {&CasinoSpinImpl::create, nullptr}},
    {SpinKind::bigicon, {&BigiconSpinImpl::create, nullptr}},
};
// Only the general presentation has a touch, so the bonus highlight flag has an effect just for
// rows whose show is general.
std::map<ShowKind, VenueAssembly::ShowPart> VenueAssembly::shows = {
    {ShowKind::general, {&GeneralShowImpl::create, &touchStandardShow}},
    {ShowKind::bigicon, {&BigiconShowImpl::create, nullptr}},
    {ShowKind::hasexp, {&HasexpShowImpl::create, nullptr}},
    {ShowKind::ninja, {&NinjaShowImpl::create, nullptr}},
    {ShowKind::champion, {&ChampionShowImpl::create, nullptr}},
    {ShowKind::casino, {&CasinoShowImpl::create, nullptr}},
};

// Returns a reference into the shared struct, and the maker behind it may be empty, so callers
// test it before calling.
const VenueAssembly::ScreenMaker& VenueAssembly::screenMaker(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::hollow: return screens.hollow;
        case ScreenKind::garden: return screens.garden;
        case ScreenKind::casino: return screens.casino;
        case ScreenKind::champion: return screens.champion;
        // Leaving the switch instead of returning makes the general screen the fallback after it
        // as well.
        case ScreenKind::general: break;
    }
    return screens.general;
}

// Repeats the lookups of the assembly without making anything. Keep the two in step when a new
// kind of part is added, or venues could pass here and then fail to build.
bool VenueAssembly::hasParts(const VenueComposition& venue) {
    const auto spin = spins.find(venue.spin);
    const auto show = shows.find(venue.show);
    return screenMaker(venue.screen) && spin != spins.end() && spin->second.make && show != shows.end() &&
           show->second.make;
}

bool VenueAssembly::assemble(GameBaseControl& control, int venueId) {
    const VenueComposition* venue = VenueComposition::find(venueId);
    if (!venue) {
        logx::error("no machine is composed for venue %d", venueId);
        return false;
    }
    return assemble(control, *venue);
}

bool VenueAssembly::assemble(GameBaseControl& control, const VenueComposition& venue) {
    // The machine's scene is known by its controller's name.
    control.setName(venue.controller);
    MusicPlayer* music = MusicPlayer::getInstance();
    // Only rows with the flag reset the volume itself; the factor on the next line is reset for
    // every venue.
    if (venue.fullMusicVolume) music->setBackgroundMusicVolume(1);
    music->setBackgroundMusicVolumeFactor(1);

    const ScreenMaker& makeScreen = screenMaker(venue.screen);
    if (!makeScreen) {
        logx::error("the machines were not given the screen of venue %d", venue.id);
        return false;
    }
    // The view is stored on the controller before the spin object is made, because that object
    // reads the screen while it initialises.
    control.view = makeScreen(&control);
    if (!control.view) return false;
    if (venue.experience) control.view->showExpChangeHint();
    control.addChild(control.view);

    // Corrections are offsets from the positions the screen chose, so they must follow its
    // creation and run once per view.
    WidgetSets::apply(*control.view, venue.widgets, venue.payTable);

    const auto spin = spins.find(venue.spin);
    // A kind absent from the map and a kind with an empty maker are handled alike; the end test
    // comes first, as the iterator may not be dereferenced there.
    if (spin == spins.end() || !spin->second.make) {
        logx::error("the spin object of venue %d is not built yet", venue.id);
        return false;
    }
    GameBaseSpin* spinObject = spin->second.make(&control);
    if (!spinObject) return false;
    // Handed over through the setter and not added as a child, unlike the view and the
    // presentation.
    control.setSpin(spinObject);
    if (spin->second.touch) spin->second.touch(*spinObject, venue);

    const auto show = shows.find(venue.show);
    if (show == shows.end() || !show->second.make) {
        logx::error("the presentation of venue %d is not built yet", venue.id);
        return false;
    }
    GameBaseShow* presentation = show->second.make(&control);
    if (!presentation) return false;
    control.show = presentation;
    control.addChild(presentation);
    // Runs after the presentation is stored and added, so a touch may rely on the controller
    // already holding it.
    if (show->second.touch) show->second.touch(*presentation, venue);

    // Comes last so that per-frame updates are requested only for a machine with all its parts.
    control.scheduleUpdate();
    return true;
}
