#pragma once
// The panel that turns coins into likes at EXCHANGE_RATE coins per like. Maximum offers the whole
// coin balance as it is at that moment; Exchange takes exactly the coins offered and credits the
// likes they buy, and only when the coins are still there, so no coin earned in between is lost
// and no like is given for coins that were spent in between.

#include "core/currency/cCurrencyTier.h"
#include "core/utils/IAwake.h"
#include "engine/Component.h"

class Text;

class cCurrencyExchange : public Component, public IAwake
{
public:
    static constexpr float EXCHANGE_RATE = 10000.0f;

    Text* m_CostText = nullptr;
    // The coins offered and the likes they buy.
    cCurrencyTier m_Coins;
    cCurrencyTier m_Tokens;

    // The page's creation hook: registers the panel (Main.CurrencyExchange).
    void OnAwake() override;
    // Starts from nothing offered.
    void OnEnable() override;

    // Nothing offered.
    void Minimum();
    // The whole current coin balance offered.
    void Maximum();
    // Takes the offered coins and credits the likes, when at least one like is bought and the
    // coins are still there; then back to the game view.
    void Exchange();
    // The offer as "coins = likes".
    void Refresh();
};
