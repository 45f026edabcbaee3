/*
 * Pays a signed number of likes into the currency manager, or takes them out.
 */
#include "floor/pickups/PickupRules.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"

void PickupRules::CreditLikes(int likes)
{
    cCurrencyManager* currencies = Main::CurrencyManager;
    if (currencies == nullptr || likes == 0)
    {
        return;
    }
    // The amount is always positive and the sign picks the call: -3 removes 3.
    const cCurrencyTier amount(0, static_cast<double>(likes > 0 ? likes : -likes), true);
    if (likes > 0)
    {
        currencies->AddCurrency(cCurrencyManager::eCurrencies::LIKES, amount);
    }
    else
    {
        currencies->RemoveCurrency(cCurrencyManager::eCurrencies::LIKES, amount);
    }
}
