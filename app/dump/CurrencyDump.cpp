/*
 * Writes the balance and lifetime total of each currency, keyed by currency name, plus the offline
 * earning that is still pending. Amounts go through one helper, so they share a shape that can be
 * read as text or compared as a number. Without the currency manager both keys are null.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
// An amount as its display text, tier and mantissa, and its order of magnitude so that a script can
// compare amounts of different tiers (null for nothing).
nlohmann::ordered_json AmountJson(const cCurrencyTier& amount, const std::string& text)
{
    nlohmann::ordered_json log10 = nullptr;
    // Each tier is a factor of 1000, which adds 3 to the logarithm. Mantissa 2.5 in tier 2 gives
    // about 0.398 + 6 = 6.398, which ranks above 900 in tier 1 at about 2.954 + 3 = 5.954. Zero
    // and negative amounts are kept out because they have no finite logarithm.
    if (amount.m_Currency > 0.0)
        log10 = std::log10(amount.m_Currency) + 3.0 * static_cast<double>(amount.m_Tier);
    return {{"text", text}, {"tier", amount.m_Tier}, {"mantissa", amount.m_Currency}, {"log10", log10}};
}
} // namespace

void RegisterCurrencySection()
{
    AddSection("currency",
               [](nlohmann::ordered_json& out)
               {
                   const cCurrencyManager* currencies = Main::CurrencyManager;
                   if (currencies == nullptr)
                   {
                       out["currencies"] = nullptr;
                       out["pendingOffline"] = nullptr;
                       return;
                   }
                   using eCurrencies = cCurrencyManager::eCurrencies;
                   nlohmann::ordered_json all = nlohmann::ordered_json::object();
                   // Casting the counter to the enum relies on the currencies being numbered from
                   // 0 without gaps up to CURRENCY_COUNT.
                   for (int i = 0; i < cCurrencyManager::CURRENCY_COUNT; ++i)
                   {
                       const auto currency = static_cast<eCurrencies>(i);
                       nlohmann::ordered_json entry = AmountJson(currencies->GetCurrency(currency),
                                                                 currencies->GetCurrencyText(currency));
                       // The lifetime total is nested inside the balance entry in the same shape,
                       // with its own text and log10.
                       entry["lifetime"] = AmountJson(currencies->GetTotalCurrency(currency),
                                                      currencies->GetTotalCurrencyText(currency));
                       all[cCurrencyManager::CurrencyName(currency)] = std::move(entry);
                   }
                   out["currencies"] = std::move(all);
                   // A null pointer means that nothing is pending, which differs from a pending
                   // amount of zero.
                   const cCurrencyTier* pending = currencies->GetOfflineEarning();
                   out["pendingOffline"] = pending == nullptr
                                               ? nlohmann::ordered_json(nullptr)
                                               : AmountJson(*pending, pending->GenerateText(false));
               });
}
} // namespace HeadlessDump
