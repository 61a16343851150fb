/*
 * Connects the lower layers to the features above them by filling their static hook tables with
 * factory functions and small lambdas. No dialog, scene or screen is created here; that happens
 * when a hook is called. The lambdas capture nothing and ask for a singleton on each call, so they
 * hold no pointer that could go stale when an instance is destroyed and rebuilt.
 */
#include "core/startup/GameServices.h"

#include "bonus/BonusFactory.h"
#include "core/navigation/GameManager.h"
#include "core/startup/AppLoading.h"
#include "core/topbar/AccountLinker.h"
#include "core/topbar/TopPanel.h"
#include "features/settings/RateDialog.h"
#include "features/settings/SettingDialog.h"
#include "features/shop/Payment.h"
#include "features/shop/SaleDialog.h"
#include "features/shop/ShopDialog.h"
#include "features/shop/VipDialog.h"
#include "features/social/FacebookManager.h"
#include "features/social/GooglePlusManager.h"
#include "lobby/LumenValeLoading.h"
#include "lobby/LumenvaleControl.h"
#include "lobby/OnlineBonusManager.h"
#include "lobby/WatchVideoDialog.h"
#include "machine/loading/GeneralLoading.h"
#include "machine/loading/LoadingFactory.h"
#include "machine/venues/ControlFactory.h"
#include "machine/venues/VenueAssembly.h"
#include "screens/CasinoViewImpl.h"
#include "screens/GardenViewImpl.h"
#include "screens/GeneralViewImpl.h"
#include "screens/HollowViewImpl.h"
#include "screens/ScreenSetup.h"
#include "screens/WinCelebration.h"
#include "screens/tournament/ChampionViewImpl.h"

void registerGameServices() {
    // Designated initializers must follow the order in which the struct declares its members, and
    // a member left out gets its default value. This goes for the other tables below too.
    TopPanel::dialogMakers = {
        .shop = &ShopDialog::create,
        .setting = &SettingDialog::create,
        .sale = &SaleDialog::create,
        .vip = &VipDialog::create,
        .watchVideo = &WatchVideoDialog::create,
        .rate = &RateDialog::create,
    };

    // A factory that returns null opens nothing. For example, `AppLoading::create` gives null when
    // its label or progress bar is missing, and `run` is then skipped.
    GameManager::scenes = {
        .lumenvaleLoading = [] { if (auto* loading = LumenValeLoading::create()) loading->run(); },
        .lumenvale = [] { if (auto* control = LumenvaleControl::create()) control->run(); },
        .appLoading = [] { if (auto* loading = AppLoading::create()) loading->run(); },
        .bonusGame = &BonusFactory::load,
        .venueAssembled = &ControlFactory::isAssembled,
        .venueLoading = [](int venueId) { if (auto* loading = LoadingFactory::create(venueId)) loading->run(); },
    };
    VenueAssembly::screens = {
        .general = &GeneralViewImpl::create,
        .hollow = &HollowViewImpl::create,
        .garden = &GardenViewImpl::create,
        .casino = &CasinoViewImpl::create,
        .champion = &ChampionViewImpl::create,
    };
    GameManager::reLoginSteps = {
        .stopOnlineTime = [] { Payment::getInstance()->stopOnlineTime(); },
        .resetOnlineBonus = [] { OnlineBonusManager::getInstance()->reset(); },
        .logoutFacebook = &FacebookManager::Logout,
        .logoutGooglePlus = &GooglePlusManager::logout,
    };
    GameManager::installDialogActions();

    // The social sign-in and sign-out stay as the social feature leaves them.
    AccountLinker::services.identity = [](bool facebook) {
        // The id and name are read at the time of the call, so the answer follows the current
        // sign-in: true picks the Facebook pair, false the Google Plus pair.
        return facebook ? AccountLinker::Identity{FacebookManager::userId, FacebookManager::userName}
                        : AccountLinker::Identity{GooglePlusManager::userId, GooglePlusManager::userName};
    };
    // Only `identity` and `reLogin` are assigned, one by one. Assigning the whole struct, as is
    // done for the other tables, would reset its remaining members.
    AccountLinker::services.reLogin = &GameManager::reLoginGame;

    // The online-bonus bird follows the player into the machines.
    ScreenSetup::onlineBonus = {
        .setParentAndzOrder = [](engine::Node* parent, int z) { OnlineBonusManager::getInstance()->setParentAndzOrder(parent, z); },
        .resetParentAndzOrder = [] { OnlineBonusManager::getInstance()->resetParentAndzOrder(); },
        .setSceneReady = [](bool ready) { OnlineBonusManager::getInstance()->setSceneReady(ready); },
    };

    // The celebrations' share button shares a screenshot through the social feature.
    CelebrationShare::captureScreenAndShare = &FacebookManager::captureScreenAndShare;
}
