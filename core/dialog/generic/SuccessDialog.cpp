/*
 * Shows what a purchase or claim brought and pays it out once. set builds the sentence and stores
 * the amounts; when the opening animation ends, the dialog becomes ready and a timer starts. A tap
 * or the timer, whichever comes first, clears the ready flag, pays through GeneralDialogManager
 * and starts the dismissal. The end of that animation reports back to the manager, which runs the
 * close callback and drops its reference.
 */
#include "core/dialog/generic/SuccessDialog.h"

#include "core/actions/DelayCallFunc.h"
#include "core/dialog/generic/GeneralDialogManager.h"
#include "core/utils/Utils.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"

#include <vector>

namespace {

std::string fillOne(const std::string& format, const std::string& value) {
    const auto at = format.find("%s");
    return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

// "%s" after "%s" filled in order.
std::string fillAll(std::string format, const std::vector<std::string>& values) {
    std::string out;
    for (const std::string& value : values) {
        // Only the rest of the format is searched, so a "%s" inside a value already inserted is
        // never filled.
        const auto at = format.find("%s");
        if (at == std::string::npos) {
            break;
        }
        out += format.substr(0, at) + value;
        format = format.substr(at + 2);
    }
    return out + format;
}

std::vector<std::string> phrases(int coins, int chips, int vipPoints) {
    struct Amount {
        int value;
        const char* unit;
    };
    std::vector<std::string> out;
    for (const Amount& a : {Amount{coins, " coins"}, Amount{chips, " chips"}, Amount{vipPoints, " vip points"}}) {
        // Amounts of zero or less get no phrase. Coins and vip points without chips therefore give
        // two parts, joined by "and" in set.
        if (a.value > 0) {
            out.push_back(Utils::formatNumber(a.value) + a.unit);
        }
    }
    return out;
}

}  // namespace

SuccessDialog* SuccessDialog::create(engine::Node* parent, int zOrder) {
    return createDialog<SuccessDialog>(parent, zOrder);
}

bool SuccessDialog::init() {
    if (!ScaleDialog::init()) {
        return false;
    }
    auto* background = engine::Sprite::createWithSpriteFrameName("general_buy_success.png");
    label_ = engine::Label::createWithSystemFont("", "Arial", 24.0f, engine::Size(280.0f, 0.0f),
                                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (background == nullptr || label_ == nullptr) {
        return false;
    }
    addChild(background, -10);
    // The dialog takes the size of its background here, before the tap area copies that size
    // below.
    setContentSize(background->getContentSize());
    label_->setTextColor(engine::Color4B(239, 220, 128, 255));
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setPosition(70.0f, 5.0f);
    contentNode->addChild(label_, 10);
    // A tap that ends on the dialog collects at once: an invisible item as large as the dialog.
    auto* tapArea = engine::MenuItem::create([this](engine::Ref*) {
        if (isReady()) {
            collectAndClose();
        }
    });
    auto* menu = engine::Menu::create();
    if (tapArea == nullptr || menu == nullptr) {
        return false;
    }
    tapArea->setContentSize(getContentSize());
    tapArea->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tapArea->setPosition(0.0f, 0.0f);
    menu->addChild(tapArea);
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 100);
    return true;
}

void SuccessDialog::set(const std::string& text, int coins, int chips, int vipPoints) {
    coins_ = coins;
    chips_ = chips;
    const std::vector<std::string> parts = phrases(coins, chips, vipPoints);
    switch (parts.size()) {
        case 0:
            // With nothing to list, the text is shown as it is, and a "%s" in it would stay
            // visible.
            label_->setString(text);
            break;
        case 1:
            label_->setString(fillOne(text, parts[0]));
            break;
        case 2:
            label_->setString(fillOne(text, fillAll("%s and %s", parts)));
            break;
        default:
            label_->setString(fillOne(text, fillAll("%s, %s and %s", parts)));
            break;
    }
}

void SuccessDialog::setCallbacks(Callback close) { closeCallback_ = std::move(close); }

void SuccessDialog::onShowActionFinished() {
    ScaleDialog::onShowActionFinished();
    setReady(true);
    runAction(DelayCallFunc::create(AUTO_COLLECT_DELAY, [this] {
        if (isReady()) {
            collectAndClose();
        }
    }));
}

void SuccessDialog::collectAndClose() {
    // Cleared before paying, so the other trigger finds the dialog not ready: after a tap at 1 s,
    // the timer at 2.5 s does nothing.
    setReady(false);
    collect(coins_, chips_);
    dismiss();
}

void SuccessDialog::collect(int coins, int chips) {
    // The flights start at the label, so its world position is read before the dismissal begins.
    const engine::Vec2 from = label_->convertToWorldSpaceAR(engine::Vec2::ZERO);
    if (coins > 0) GeneralDialogManager::payGold(coins, from);
    // The chips paid are the stored ones; `chips` only says whether to pay.
    if (chips > 0) GeneralDialogManager::payDiamond(chips_, from);
}

void SuccessDialog::onDismissActionFinished() {
    // closed drops the list's reference, which may be the last one. This extra reference keeps the
    // dialog and its closeCallback_ member valid until the method is done.
    retain();
    ScaleDialog::onDismissActionFinished();
    GeneralDialogManager::closed(this, closeCallback_);
    release();
}
