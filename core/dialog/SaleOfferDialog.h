#pragma once

#include "core/dialog/ScaleDialog.h"

// The sale offers the top bar opens, one kind at a time, without knowing the store feature that
// makes them.
class SaleOfferDialog : public ScaleDialog {
public:
    virtual void showNoviceSale() = 0;
    virtual void showDailySale() = 0;
    virtual void showNewSpecialSale() = 0;
    // For a player short of gold: true when it opened an offer, false when there is none to open.
    virtual bool showSalesAllTypes() = 0;
};
