#pragma once
// Coins and likes. For now only the currency identifiers, which the event hub carries; the balances
// and offline earnings join this class with the core loop.

class cCurrencyManager
{
public:
    enum class eCurrencies
    {
        COINS = 0,
        LIKES = 1,
        COUNT = 2,
    };
};
