#include "bonus/BonusFactory.h"

#include "bonus/arcade/ArcadeBonusView.h"
#include "bonus/blackmarket/BlackmarketBonusView.h"
#include "bonus/carnie/CarnieBonusView.h"
#include "bonus/casino/CasinoBonusView.h"
#include "bonus/champion/Champion00BonusView.h"
#include "bonus/circus/CircusBonusView.h"
#include "bonus/cruise/CruiseShipBonusView.h"
#include "bonus/garden/GardenBonusView.h"
#include "bonus/gymnasium/GymnasiumBonusView.h"
#include "bonus/nightclub/NightClubBonusView.h"
#include "bonus/ninja/NinjaBonusView.h"
#include "bonus/supermarket/SupermarketBonusView.h"

#include "core/log/logx.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransitionScene.h"

namespace {

// Stands in for a bonus game that is not built yet: says so and goes back to the machine.
class PendingBonusGame : public engine::Node {
public:
    static PendingBonusGame* create(int bonusId) {
        auto* game = new PendingBonusGame();
        game->bonusId_ = bonusId;
        return engine::made(game);
    }
    bool init() override {
        if (!Node::init()) return false;
        setName("PendingBonusGame");
        return true;
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        if (leaving_) return;
        leaving_ = true;
        logx::warn("the bonus game %d is not available yet", bonusId_);
        engine::Director::getInstance()->popSceneWithTransition<engine::TransitionFade>(BonusFactory::kReturnFade);
    }

private:
    int bonusId_ = 0;
    bool leaving_ = false;
};

// The games built so far, by bonus id; the others keep the stand-in.
struct BuiltGame {
    int bonusId;
    void (*run)();
};
constexpr BuiltGame kBuiltGames[] = {
    {0, [] { CircusBonusView::Run(); }},
    {1, [] { ArcadeBonusView::Run(); }},
    {4, [] { NightClubBonusView::Run(); }},
    {5, [] { GymnasiumBonusView::Run(); }},
    {6, [] { CasinoBonusView::Run(); }},
    {9, [] { NinjaBonusView::Run(); }},
    {11, [] { CruiseShipBonusView::Run(); }},
    {12, [] { CarnieBonusView::Run(); }},
    {13, [] { SupermarketBonusView::Run(); }},
    {14, [] { GardenBonusView::Run(); }},
    {15, [] { BlackmarketBonusView::Run(); }},
    {1000, [] { Champion00BonusView::runFor(1000); }},
    {1001, [] { Champion00BonusView::runFor(1001); }},
};

}  // namespace

bool BonusFactory::isBonusId(int bonusId) { return (bonusId >= 0 && bonusId <= 15) || bonusId == 1000 || bonusId == 1001; }

void BonusFactory::load(int bonusId) {
    if (!isBonusId(bonusId)) {
        logx::warn("error bonusId while create bonus loading object, bonusId:%d", bonusId);
        return;
    }
    for (const BuiltGame& built : kBuiltGames) {
        if (built.bonusId != bonusId) continue;
        built.run();
        return;
    }
    PendingBonusGame* game = PendingBonusGame::create(bonusId);
    if (!game) return;
    auto* scene = engine::Scene::create();
    scene->addChild(game);
    engine::Director::getInstance()->pushScene(scene);
}
