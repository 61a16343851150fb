/*
 * Picks one of three sale offers, checks that it may open and shows it through the base dialog.
 * The novice offer depends on a deadline in milliseconds, which setLeftTime or the first showing
 * sets. The daily and special offers come from the log-on reply and need their picture to load
 * first. showSalesAllTypes tries novice before special and leaves daily out.
 */
#include "features/shop/SaleDialog.h"

#include "core/data/UserData.h"
#include "core/dialog/TopBarDialog.h"
#include "core/log/logx.h"
#include "core/utils/Utils.h"
#include "net/NetworkData.h"
#include "platform/textures/TextureCache.h"

SaleDialog* SaleDialog::create(engine::Node* parent, int zOrder) { return createDialog<SaleDialog>(parent, zOrder); }

bool SaleDialog::init() {
    if (!ScaleDialog::init()) return false;
    topbardialog::place(this);
    topbardialog::addBackdrop(this, "sale_novice_pack.png");
    topbardialog::addCloseButton(this, engine::Vec2(381, 167));
    return true;
}

void SaleDialog::setLeftTime(long long ms) {
    // Zero leaves the deadline as it is; one still at 0 makes showNoviceSale start the full 72
    // hours.
    if (ms != 0) deadline = Utils::getCurrentTime() + ms;
}

bool SaleDialog::hasPicture(const std::string& productName, const char* offerName) {
    const std::string path = "sales/" + productName + "/sale_bg.png";
    auto* texture = engine::TextureCache::getInstance()->addImage(path);
    // A placeholder counts as missing: the offer is then marked broken and the caller returns
    // before show().
    if (texture && !texture->isPlaceholder()) return true;
    kind = broken;
    logx::error("sales bg broken:%s while show %s offer", path.c_str(), offerName);
    return false;
}

void SaleDialog::showNoviceSale() {
    if (isShown()) return;
    auto& entry = *NetworkData::enterLumenvaleResponse;
    if (deadline == 0) {
        deadline = Utils::getCurrentTime() + kNoviceTime;
        entry.noviceGiftTimeLeft = kNoviceTime;
    }
    if (deadline - Utils::getCurrentTime() <= 0) return;
    kind = novice;
    show();
}

void SaleDialog::showDailySale() {
    if (isShown()) return;
    if (!hasPicture(NetworkData::logonResponse->dailyOffer.productName, "daily")) return;
    kind = daily;
    show();
}

void SaleDialog::showNewSpecialSale() {
    const auto& offers = NetworkData::logonResponse->specialOfferList;
    if (isShown() || UserData::specialSaleNum > 0 || offers.empty()) return;
    offer = offers.front();
    UserData::specialSaleProductID = offer.productID;
    UserData::specialSaleProductName = offer.productName;
    if (!hasPicture(offer.productName, "special")) return;
    kind = special;
    show();
}

bool SaleDialog::showSalesAllTypes() {
    // With the deadline still 0 this test fails, so the novice countdown does not start from here.
    if (NetworkData::enterLumenvaleResponse->noviceGiftTimeLeft > 0 && Utils::getCurrentTime() < deadline) {
        showNoviceSale();
        return true;
    }
    if (UserData::specialSaleNum > 0 || NetworkData::logonResponse->specialOfferList.empty()) return false;
    showNewSpecialSale();
    return true;
}
