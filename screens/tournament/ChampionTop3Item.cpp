#include "screens/tournament/ChampionTop3Item.h"

#include <cmath>

#include "core/data/Constant.h"
#include "core/text/StringsManager.h"
#include "core/utils/Utils.h"
#include "platform/base/Create.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/labels/Label.h"
#include "platform/scene/Sprite.h"
#include "screens/tournament/FacebookAvatarManager.h"

namespace {
constexpr const char* kDefaultAvatar = "ms_person_default.png";
constexpr float kAvatarWidth = 67;
constexpr float kAvatarHeight = 72;
}  // namespace

ChampionTop3Item* ChampionTop3Item::create() { return engine::made(new ChampionTop3Item()); }

ChampionTop3Item::~ChampionTop3Item() { dropAvatarListener(); }

bool ChampionTop3Item::init() {
    if (!Node::init()) return false;
    nameLabel = engine::Label::createWithSystemFont("BH GAME", StringsManager::getInstance()->systemFont(), 20);
    scoreLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "0");
    prizeLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "0");
    avatar = engine::Sprite::createWithSpriteFrameName(kDefaultAvatar);
    if (!nameLabel || !scoreLabel || !prizeLabel || !avatar) return false;
    nameLabel->setName("name");
    nameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    nameLabel->setPosition(engine::Vec2(10, 100));
    addChild(nameLabel);
    avatar->setName("avatar");
    avatar->setPosition(engine::Vec2(33.5f, 36));
    addChild(avatar);
    setAvatar(nullptr);
    scoreLabel->setName("score");
    scoreLabel->setAnchorPoint(engine::Vec2(0, 0));
    scoreLabel->setPosition(engine::Vec2(124, 20));
    addChild(scoreLabel);
    prizeLabel->setName("prize");
    prizeLabel->setPosition(engine::Vec2(129, -2));
    addChild(prizeLabel);
    return true;
}

// A null frame keeps the current picture and only fits it again. The scale is worked out from the
// picture's own size, so any image fills 67 by 72: one of 134 by 144 gets 0.5 on both axes. A zero
// size is skipped to avoid dividing by it.
void ChampionTop3Item::setAvatar(engine::SpriteFrame* frame) {
    if (frame) avatar->setSpriteFrame(frame);
    const engine::Size size = avatar->getContentSize();
    if (size.width > 0 && size.height > 0) {
        avatar->setScaleX(kAvatarWidth / size.width);
        avatar->setScaleY(kAvatarHeight / size.height);
    }
}

// Gives back the reference taken in reset and clears the pointer, so a second call does nothing.
void ChampionTop3Item::dropAvatarListener() {
    if (!avatarListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(avatarListener);
    avatarListener->release();
    avatarListener = nullptr;
}

void ChampionTop3Item::reset(int, std::string name, std::string facebookId, long long prize, double score) {
    nameLabel->setString(name);
    Utils::CheckWordWidth(nameLabel, 204, 1.0f);
    scoreLabel->setString(Utils::formatNumber(std::llround(score)));
    prizeLabel->setString(Utils::formatNumber(prize));
    // Without this a row given a new player would keep the previous one's picture while the new
    // one is awaited.
    avatar->setSpriteFrame(kDefaultAvatar);
    setAvatar(nullptr);
    // The old listener must go before the new lookup, or a late arrival for the previous player
    // would replace this player's picture.
    dropAvatarListener();
    FacebookAvatarManager* avatars = FacebookAvatarManager::getInstance();
    if (facebookId.empty()) {
        setAvatar(avatars->getRandomAvatarFrame(name));
        return;
    }
    if (engine::SpriteFrame* frame = avatars->getAvatarFrame(facebookId)) {
        setAvatar(frame);
        return;
    }
    avatarListener = engine::EventListenerCustom::create(
        FacebookAvatarManager::arrivedEvent(facebookId), [this, facebookId](engine::EventCustom*) {
            setAvatar(FacebookAvatarManager::getInstance()->getAvatarFrame(facebookId));
            dropAvatarListener();
        });
    // The row holds its own reference for as long as avatarListener is set; dropAvatarListener
    // releases it. A fixed priority listener is not tied to a node, hence the explicit removal in
    // the destructor.
    avatarListener->retain();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(avatarListener, 1);
}
