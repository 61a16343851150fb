#include "screens/tournament/RankingUser.h"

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
#include "platform/textures/SpriteFrameCache.h"
#include "screens/tournament/ChampionRanking.h"
#include "screens/tournament/FacebookAvatarManager.h"

namespace {
constexpr const char* kDefaultAvatar = "ms_person_default.png";
constexpr float kNameFit = 60;
constexpr float kNameShown = 50;
}  // namespace

RankingUser* RankingUser::create() { return engine::made(new RankingUser()); }

// The listener's callback captures this row, so it must not stay registered after the row is gone.
RankingUser::~RankingUser() { dropAvatarListener(); }

bool RankingUser::init() {
    if (!Node::init()) return false;
    background = engine::Sprite::createWithSpriteFrameName("ranking_user_normal.png");
    circle = engine::Sprite::createWithSpriteFrameName("ranking_circle_out.png");
    avatar = engine::Sprite::createWithSpriteFrameName(kDefaultAvatar);
    if (!background || !circle || !avatar) return false;
    backgroundImageName = "ranking_user_normal.png";
    circleImageName = "ranking_circle_out.png";
    background->setName("background");
    background->setAnchorPoint(engine::Vec2(0, 0.5f));
    addChild(background);
    circle->setName("circle");
    circle->setPosition(engine::Vec2(100, 66));
    background->addChild(circle);
    avatar->setName("avatar");
    avatar->setPosition(engine::Vec2(36, 58));
    background->addChild(avatar);
    scaleIcon();

    nameLabel = engine::Label::createWithSystemFont("BH GAME", StringsManager::getInstance()->systemFont(), 20);
    scoreLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "0");
    prizeLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "0");
    rankLabel = engine::Label::createWithBMFont(Constant::labelFontNormal, "0");
    if (!nameLabel || !scoreLabel || !prizeLabel || !rankLabel) return false;
    nameLabel->setName("name");
    nameLabel->setScale(0.5f);
    nameLabel->setPosition(engine::Vec2(36, 18));
    background->addChild(nameLabel);
    scoreLabel->setName("score");
    scoreLabel->setScale(0.5f);
    scoreLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    scoreLabel->setPosition(engine::Vec2(100, 28));
    background->addChild(scoreLabel);
    prizeLabel->setName("prize");
    prizeLabel->setScale(0.5f);
    prizeLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    prizeLabel->setPosition(engine::Vec2(104, 17));
    background->addChild(prizeLabel);
    rankLabel->setName("rank");
    const engine::Size c = circle->getContentSize();
    rankLabel->setPosition(engine::Vec2(c.width / 2, c.height / 2));
    // As a child of the circle, the number is hidden whenever the circle is, whatever its own flag
    // says.
    circle->addChild(rankLabel);
    setVisible(false);
    return true;
}

// The ranked flag matters only for the player's own row; neighbours get the same background either
// way.
const char* RankingUser::backgroundImage(bool isSelf, bool ranked) {
    if (isSelf) return ranked ? "ranking_user_me.png" : "ranking_user_out.png";
    return "ranking_user_normal.png";
}

// With 10 paid ranks, rank 2 gets the second medal picture, 7 the normal circle, and 11 one of the
// two "out" circles depending on whose row it is.
const char* RankingUser::circleImage(int r, int paidRanks, bool isSelf) {
    if (r <= 0) return nullptr;
    static const char* const kTop[] = {"ranking_circle_1.png", "ranking_circle_2.png", "ranking_circle_3.png"};
    if (r <= 3) return kTop[r - 1];
    if (r <= paidRanks) return "ranking_circle_normal.png";
    return isSelf ? "ranking_circle_out_me.png" : "ranking_circle_out.png";
}

// Each axis is scaled separately to fill 60 by 66, so a 120 by 132 picture gets 0.5 on both. The
// content size excludes the node's own scale, so repeated calls do not compound. An empty size is
// skipped to avoid dividing by zero.
void RankingUser::scaleIcon() {
    const engine::Size size = avatar->getContentSize();
    if (size.width > 0 && size.height > 0) {
        avatar->setScaleX(_iconWidth / size.width);
        avatar->setScaleY(_iconHeight / size.height);
    }
}

// A null frame keeps the current picture. Frames differ in size, so the scale is worked out again
// after each swap.
void RankingUser::resetIconFrame(engine::SpriteFrame* frame) {
    if (!frame) return;
    avatar->setSpriteFrame(frame);
    scaleIcon();
}

// Releases the reference taken in refresh. A null pointer means nothing is awaited, which makes
// repeated calls harmless.
void RankingUser::dropAvatarListener() {
    if (!avatarListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(avatarListener);
    avatarListener->release();
    avatarListener = nullptr;
}

void RankingUser::refresh() {
    setVisible(hasData);
    if (!hasData) return;
    const bool ranked = rank >= 0;
    // A negative rank means unranked. The player's own row then hides its figures, while a
    // neighbour's row still shows them.
    const bool figures = ranked || !self;
    rankLabel->setVisible(figures);
    scoreLabel->setVisible(figures);
    prizeLabel->setVisible(figures);
    circle->setVisible(figures);
    if (figures) {
        rankLabel->setString(Utils::formatNumber(rank));
        // Rounded to the nearest whole number before it becomes text, so 1234.5 is passed on as
        // 1235.
        scoreLabel->setString(Utils::formatNumDigitWithStr(std::to_string(std::llround(score))));
        prizeLabel->setString(Utils::formatNumDigit(prize));
    }

    nameLabel->setString(name);
    // Measured after the full name is set and with the label's scale applied. A raw width of 150
    // at scale 0.5 is 75, over the limit of 60, so cutString receives 50 / 75, about 0.67.
    const float width = nameLabel->getContentSize().width * nameLabel->getScaleX();
    if (width > kNameFit) nameLabel->setString(Utils::cutString(name, kNameShown / width));

    backgroundImageName = backgroundImage(self, ranked);
    background->setSpriteFrame(backgroundImageName);
    if (const char* c = circleImage(rank, ChampionRanking::awardCount, self)) {
        circleImageName = c;
        circle->setSpriteFrame(circleImageName);
        // Overrides the visibility set above: the top three circles go without a number. A rank of
        // 0 or less skips this block and keeps the previous circle picture.
        rankLabel->setVisible(rank > 3);
    }

    // Put back first, so a reused row does not show its former player's picture while the new one
    // is awaited.
    avatar->setSpriteFrame(kDefaultAvatar);
    scaleIcon();
    // Has to precede a new registration, or the previous id's picture could still land on this
    // row.
    dropAvatarListener();
    FacebookAvatarManager* avatars = FacebookAvatarManager::getInstance();
    if (facebook && !facebookId.empty()) {
        if (engine::SpriteFrame* frame = avatars->getAvatarFrame(facebookId)) {
            resetIconFrame(frame);
            return;
        }
        // Copied for the callback because the row's field may hold another player's id by the time
        // the event fires.
        const std::string id = facebookId;
        avatarListener = engine::EventListenerCustom::create(FacebookAvatarManager::arrivedEvent(id), [this, id](engine::EventCustom*) {
            resetIconFrame(FacebookAvatarManager::getInstance()->getAvatarFrame(id));
            dropAvatarListener();
        });
        // Keeps the pointer valid for dropAvatarListener, which gives this reference back.
        avatarListener->retain();
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(avatarListener, 1);
        return;
    }
    resetIconFrame(avatars->getRandomAvatarFrame(name));
}
