#pragma once

#include "core/dialog/SaleOfferDialog.h"
#include "net/dao/lumenvale_types.h"

// The sale offers of the top bar: the novice offer, the daily offer and the special offer. So far the
// choice of which offer opens and the opening itself; the offer layouts and buying come with the
// store feature.
class SaleDialog : public SaleOfferDialog {
public:
    enum Kind { novice = 0, daily = 1, special = 2, broken = 3 };
    static constexpr long long kNoviceTime = 259200000;  // 72 hours

    static SaleDialog* create(engine::Node* parent, int zOrder);
    bool init() override;

    void showNoviceSale() override;
    void showDailySale() override;
    void showNewSpecialSale() override;
    bool showSalesAllTypes() override;
    void setLeftTime(long long ms);

    Kind getKind() const { return kind; }
    long long getDeadline() const { return deadline; }

    std::string getDescription() const override { return "SaleDialog"; }

private:
    // The offer's picture under "sales/"; false (and the offer marked broken) when it is missing.
    bool hasPicture(const std::string& productName, const char* offer);

    Kind kind = broken;
    long long deadline = 0;
    com::brightharbor::lumenvale::dao::thrift::ShopItem offer;
};
