/*
 * Shows one of four outcomes of a tournament round in a single dialog, and claims prizes from the
 * server. init() creates both labels and all four buttons once; show() then picks the texts,
 * scales and visible buttons for the given kind. The kind also decides what a click on Claim
 * requests, and the reply comes back to onClaimCallback(), which adds the gold and closes the
 * dialog. For a single prize, setRoomAndSerialID() must have been called before the click, as the
 * request carries those two numbers.
 */
#include "screens/tournament/ChampionEndDialog.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/data/Constant.h"
#include "core/data/UserData.h"
#include "core/log/logx.h"
#include "core/screen/GraphicsUtil.h"
#include "core/text/StringsManager.h"
#include "core/topbar/TopPanel.h"
#include "core/utils/Utils.h"
#include "machine/catalog/SceneType.h"
#include "net/dao/lumenvale_types.h"
#include "net/handlers/ChampTakeHandler.h"
#include "platform/director/Director.h"
#include "platform/events/EventDispatcher.h"
#include "platform/labels/Label.h"
#include "platform/scene/Menu.h"
#include "platform/scene/MenuItem.h"
#include "platform/scene/Sprite.h"
#include "screens/tournament/TextTableFormat.h"

namespace dao = com::brightharbor::lumenvale::dao::thrift;

namespace {

struct ButtonLook {
    const char* image;
    float x;
};
// Indexed by the Button enum, so the order here must follow it. Claim and Ok can share x = 0
// because no kind shows them together, while History and Playing appear as a pair and stand apart.
constexpr ButtonLook kButtons[] = {{"champion_dialog_history", -150},
                                   {"champion_dialog_playing", 135},
                                   {"champion_dialog_claim", 0},
                                   {"champion_dialog_ok", 0}};
constexpr float kButtonY = -120;
// Fills the upper text until the first show() replaces it.
constexpr int kInitialRoundMinutes = 30;

std::string text(const char* key, const std::vector<textformat::Arg>& args = {}) {
    return textformat::format(StringsManager::getInstance()->getString(key, ""), args);
}

engine::Sprite* frame(const std::string& name) { return engine::Sprite::createWithSpriteFrameName(name); }

}  // namespace

bool ChampionEndDialog::init() {
    if (!ScaleDialog::init()) return false;
    setName("ChampionEndDialog");
    if (auto* bg = frame("champion_dialog_bg.png")) contentNode->addChild(bg);

    // The upper text is centred in a width of 450; the lower one is given no width.
    upperLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "", engine::TextHAlignment::Center, 450);
    lowerLabel = engine::Label::createWithBMFont(Constant::labelFontSmall, "");
    if (!upperLabel || !lowerLabel) return false;
    upperLabel->setName("upper");
    upperLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    upperLabel->setPosition(engine::Vec2(0, 40));
    upperLabel->setString(text("champ_end_content_up", {kInitialRoundMinutes}));
    contentNode->addChild(upperLabel);
    lowerLabel->setName("lower");
    lowerLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    lowerLabel->setPosition(engine::Vec2(0, -20));
    lowerLabel->setScale(0.8f);
    lowerLabel->setColor(engine::Color3B(255, 179, 55));
    contentNode->addChild(lowerLabel);

    auto* menu = engine::Menu::create();
    menu->setName("menu");
    menu->setPosition(engine::Vec2(0, 0));
    for (int tag = 0; tag < 4; ++tag) {
        const std::string base = kButtons[tag].image;
        engine::Sprite* disabled = nullptr;
        // Claim is the one button that gets disabled, while its request is out, so it alone needs
        // a disabled image: its normal one drawn with the gray shader.
        if (tag == Claim) {
            disabled = frame(base + "_up.png");
            if (disabled) disabled->setGLProgram(GraphicsUtil::getGrayShader());
        }
        auto* button = engine::MenuItemSprite::create(frame(base + "_up.png"), frame(base + "_down.png"), disabled,
                                                      [this](engine::Ref* s) { clickBtnCallback(s); });
        if (!button) return false;
        button->setTag(tag);
        // Cuts the common prefix, so "champion_dialog_claim" becomes the node name "claim".
        button->setName(base.substr(std::string("champion_dialog_").size()));
        button->setPosition(engine::Vec2(kButtons[tag].x, kButtonY));
        // The same pair that show() picks for ChampEnd, which is also the initial type.
        button->setVisible(tag == History || tag == Playing);
        buttons[tag] = button;
        menu->addChild(button);
    }
    contentNode->addChild(menu);
    return true;
}

void ChampionEndDialog::setRoomAndSerialID(int room, int serial) {
    roomId = room;
    serialId = serial;
}

// What a and b mean depends on the kind. ChampEnd puts a in the upper text; HasPrize puts a in the
// upper and b, formatted, in the lower; NoPrize puts both in the upper; PrizeNotClaim formats a
// for the upper and leaves b out of the texts.
void ChampionEndDialog::show(Type kind, int a, int b) {
    type = kind;
    showing = true;
    argA = a;
    argB = b;
    std::vector<int> visible;
    switch (kind) {
        case ChampEnd:
            upperLabel->setString(text("champ_end_content_up", {a}));
            // The scales are set again for each kind, since the same labels are reused and would
            // otherwise keep those of the kind shown before.
            upperLabel->setScale(1.0f);
            lowerLabel->setString(text("champ_end_content_down"));
            lowerLabel->setScale(0.8f);
            visible = {History, Playing};
            break;
        case HasPrize:
            upperLabel->setString(text("champ_has_prize_content_up", {a}));
            upperLabel->setScale(1.0f);
            lowerLabel->setString(text("champ_has_prize_content_down", {Utils::formatNumber(b)}));
            lowerLabel->setScale(1.2f);
            visible = {Claim};
            break;
        case NoPrize:
            upperLabel->setString(text("champ_no_prize_content_up", {a, b}));
            upperLabel->setScale(0.8f);
            lowerLabel->setString(text("champ_no_prize_content_down"));
            lowerLabel->setScale(0.7f);
            visible = {Ok};
            break;
        case PrizeNotClaim:
            upperLabel->setString(text("champ_not_claim_content_up", {Utils::formatNumber(a)}));
            upperLabel->setScale(1.0f);
            lowerLabel->setString(text("champ_not_claim_content_down"));
            lowerLabel->setScale(1.2f);
            visible = {Claim};
            break;
        default:
            return;
    }
    for (int tag = 0; tag < 4; ++tag) {
        buttons[tag]->setVisible(std::find(visible.begin(), visible.end(), tag) != visible.end());
    }
    // An earlier claim leaves the button disabled, so it is enabled again for this show.
    buttons[Claim]->setEnabled(true);
    ScaleDialog::show();
}

std::vector<int> ChampionEndDialog::visibleButtons() const {
    std::vector<int> out;
    for (int tag = 0; tag < 4; ++tag) {
        if (buttons[tag]->isVisible()) out.push_back(tag);
    }
    return out;
}

void ChampionEndDialog::clickBtnCallback(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    // A sender that is no menu item gets -1, which matches no button and falls through to the
    // plain dismiss() at the end, as Playing and Ok do.
    const int tag = button ? button->getTag() : -1;
    if (tag == History) {
        dismiss();
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kShowHistoryEvent);
        return;
    }
    if (tag == Claim) {
        auto onReply = [this](int status, void* data) { onClaimCallback(status, data); };
        // HasPrize claims the one round named by roomId and serialId. PrizeNotClaim claims all
        // waiting prizes and passes the current scene index instead, so those two fields play no
        // part.
        if (type == HasPrize) {
            ChampTakeHandler::send(roomId, serialId, onReply, this);
        } else if (type == PrizeNotClaim) {
            ChampTakeHandler::takeAll(SceneType::getCurrentIndex(), onReply, this);
        }
        // Prevents a second claim while the first is under way. The dialog stays open here;
        // onClaimCallback() closes it.
        buttons[Claim]->setEnabled(false);
        return;
    }
    dismiss();
}

void ChampionEndDialog::onClaimCallback(int, void* data) {
    const auto* reply = static_cast<const dao::SimpleResponse*>(data);
    // The status is ignored: success means a reply that is present and has succeed set. A null
    // reply is handled as a failure.
    if (reply && reply->succeed) {
        UserData::gold += reply->inum1;
        // A spin presented now settles its balance later: it keeps the claim that way.
        const long long added = static_cast<long long>(UserData::addtionGetGold) + reply->inum1;
        // The sum is made in 64 bits and then limited to the int range: 2147483000 plus a prize of
        // 1000 would pass the maximum, so 2147483647 is stored.
        UserData::addtionGetGold = static_cast<int>(
            std::clamp<long long>(added, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (TopPanel* bar = TopPanel::peekInstance()) bar->updateGold();
    } else {
        logx::error("claim failed");
    }
    // Closes after a failure too, with the gold left unchanged.
    dismiss();
}

void ChampionEndDialog::onDismissActionFinished() {
    ScaleDialog::onDismissActionFinished();
    // Cleared here and not in dismiss(), so isShowing() stays true until the closing action has
    // finished.
    showing = false;
}
