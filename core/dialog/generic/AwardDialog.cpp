/*
 * Shows an award of coins, chips or both and pays it out on request. set stores the amounts and
 * lays out pictures and text, the OK button only calls the stored callback, and collect pays
 * through GeneralDialogManager. Neither payment nor dismissal follows from a tap by itself; the
 * callback has to bring them about. When the closing animation ends, the close callback is handed
 * to the manager.
 */
#include "core/dialog/generic/AwardDialog.h"

#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/text/FontManager.h"
#include "core/utils/Utils.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

namespace {

constexpr float kPictureY = -43.0f;
constexpr float kPictureApart = 103.0f;

// The text's one "%s" filled with the amounts phrase.
std::string fill(const std::string& text, const std::string& phrase) {
    // Plain replacement of the first match, not formatting, so other percent signs stay as they
    // are. "You got %s" with "5 Chips." gives "You got 5 Chips.", and a text without the mark
    // comes back unchanged.
    const auto at = text.find("%s");
    if (at == std::string::npos) {
        return text;
    }
    return text.substr(0, at) + phrase + text.substr(at + 2);
}

TextSprite* makeCounter(engine::Sprite* picture, int amount) {
    TextSprite* number = FontManager::createTopLvNum();
    if (number == nullptr) {
        return nullptr;
    }
    number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    number->setPosition(83.0f, 23.0f);
    number->setString(std::to_string(amount));
    // As a child of the picture, the counter is hidden, shown and moved with it.
    picture->addChild(number, 10);
    return number;
}

}  // namespace

AwardDialog* AwardDialog::create(engine::Node* parent, int zOrder) { return createDialog<AwardDialog>(parent, zOrder); }

bool AwardDialog::init() {
    if (!ScaleDialog::init()) {
        return false;
    }
    auto* background = engine::Sprite::createWithSpriteFrameName("award_bg.png");
    auto* menu = engine::Menu::create();
    auto* normal = engine::Sprite::createWithSpriteFrameName("award_ok_normal.png");
    auto* pressed = engine::Sprite::createWithSpriteFrameName("award_ok_push.png");
    coinPicture_ = engine::Sprite::createWithSpriteFrameName("award_goldcoin.png");
    chipPicture_ = engine::Sprite::createWithSpriteFrameName("award_pinkcoin.png");
    label_ = engine::Label::createWithSystemFont("", "Arial", 18.0f, engine::Size(390.0f, 0.0f),
                                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // Checked before any of them is used; a false result makes createDialog delete the dialog and
    // return null.
    if (background == nullptr || menu == nullptr || normal == nullptr || pressed == nullptr ||
        coinPicture_ == nullptr || chipPicture_ == nullptr || label_ == nullptr) {
        return false;
    }
    // Background and button stay still while the content scales.
    addChild(background, -10);
    setContentSize(background->getContentSize());
    auto* ok = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) { clickOkayCallback(sender); });
    ok->setPosition(0.0f, -190.0f);
    menu->addChild(ok);
    menu->setPosition(0.0f, 0.0f);
    // Order -10 puts the background above the mask at -100 and below the content; the button at
    // 200 lies over both.
    addChild(menu, 200);

    for (engine::Sprite* picture : {coinPicture_, chipPicture_}) {
        picture->setVisible(false);
        contentNode->addChild(picture, 0);
    }
    label_->setTextColor(engine::Color4B(239, 220, 128, 255));
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(0.0f, 95.0f);
    contentNode->addChild(label_, 10);
    coinNumber_ = makeCounter(coinPicture_, 0);
    chipNumber_ = makeCounter(chipPicture_, 0);
    return coinNumber_ != nullptr && chipNumber_ != nullptr;
}

void AwardDialog::set(const std::string& text, int coins, int chips) {
    coins_ = coins;
    chips_ = chips;
    coinNumber_->setString(std::to_string(coins));
    chipNumber_->setString(std::to_string(chips));
    char phrase[96];
    // Each branch sets the visibility of both pictures, so set can be called again with other
    // amounts. The last branch also takes the case where neither amount reaches 1, so 0 and 0
    // reads "0 Coins."
    if (coins >= 1 && chips >= 1) {
        coinPicture_->setPosition(-kPictureApart, kPictureY);
        chipPicture_->setPosition(kPictureApart, kPictureY);
        coinPicture_->setVisible(true);
        chipPicture_->setVisible(true);
        std::snprintf(phrase, sizeof phrase, "%d Coins and %d Chips.", coins, chips);
    } else if (chips >= 1) {
        coinPicture_->setVisible(false);
        chipPicture_->setPosition(0.0f, kPictureY);
        chipPicture_->setVisible(true);
        std::snprintf(phrase, sizeof phrase, "%d Chips.", chips);
    } else {
        chipPicture_->setVisible(false);
        coinPicture_->setPosition(0.0f, kPictureY);
        coinPicture_->setVisible(true);
        std::snprintf(phrase, sizeof phrase, "%d Coins.", coins);
    }
    label_->setString(fill(text, phrase));
}

void AwardDialog::setCallbacks(Callback ok, Callback close) {
    okCallback_ = std::move(ok);
    closeCallback_ = std::move(close);
}

void AwardDialog::collect() { collect(coins_, chips_); }

// An amount below 1 pays nothing. The position passed on is the counter's anchor, its centre, in
// world coordinates. Each call pays, so call it once per award.
void AwardDialog::collect(int coins, int chips) {
    if (coins >= 1) GeneralDialogManager::payGold(coins, coinNumber_->convertToWorldSpaceAR(engine::Vec2::ZERO));
    // The chips paid are the stored ones; `chips` only says whether to pay.
    if (chips >= 1) GeneralDialogManager::payDiamond(chips_, chipNumber_->convertToWorldSpaceAR(engine::Vec2::ZERO));
}

void AwardDialog::clickOkayCallback(engine::Ref* /*sender*/) {
    if (okCallback_) {
        okCallback_(this);
    }
}

void AwardDialog::onDismissActionFinished() {
    // The base call removes the dialog from its parent, which may drop the last reference, while
    // closeCallback_ is still needed afterwards.
    retain();
    ScaleDialog::onDismissActionFinished();
    GeneralDialogManager::closed(this, closeCallback_);
    release();
}
