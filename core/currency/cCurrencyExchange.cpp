/*
 * Holds an offer of coins with the likes they buy, and swaps the two through the currency manager.
 * Minimum and Maximum set the offer and rewrite its text; Exchange spends the offer as it was set,
 * without working it out again.
 */
#include "core/currency/cCurrencyExchange.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

void cCurrencyExchange::OnAwake()
{
    Main::CurrencyExchange = this;
}

void cCurrencyExchange::OnEnable()
{
    Minimum();
}

void cCurrencyExchange::Minimum()
{
    m_Coins = cCurrencyTier();
    m_Tokens = cCurrencyTier();
    Refresh();
}

void cCurrencyExchange::Maximum()
{
    // A copy of the balance as it is now: the offer must not grow with later earnings.
    m_Coins = Main::CurrencyManager != nullptr
                  ? Main::CurrencyManager->GetCurrency(cCurrencyManager::eCurrencies::COINS)
                  : cCurrencyTier();
    // 50000 coins make an offer of 5 likes.
    m_Tokens = m_Coins / EXCHANGE_RATE;
    Refresh();
}

void cCurrencyExchange::Refresh()
{
    if (m_CostText != nullptr)
    {
        m_CostText->SetText(m_Coins.GenerateText(false) + " = " + m_Tokens.GenerateText(false));
    }
}

void cCurrencyExchange::Exchange()
{
    cCurrencyManager* currencies = Main::CurrencyManager;
    // Written as a negation so that an amount that is not a number is refused too.
    if (currencies == nullptr || !(m_Tokens.m_Currency >= 1.0))
    {
        return;
    }
    // The debit comes first: likes are credited only after it succeeds.
    if (!currencies->RemoveCurrency(cCurrencyManager::eCurrencies::COINS, m_Coins))
    {
        Log::Warning("cCurrencyExchange: the offered coins are no longer there; nothing is exchanged");
        // Offers the balance as it now stands.
        Maximum();
        return;
    }
    currencies->AddCurrency(cCurrencyManager::eCurrencies::LIKES, m_Tokens);
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
    }
}
