#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"

namespace HeadlessDump
{
namespace
{
// An amount as its display text, tier and mantissa.
nlohmann::ordered_json AmountJson(const cCurrencyTier& amount, const std::string& text)
{
    return {{"text", text}, {"tier", amount.m_Tier}, {"mantissa", amount.m_Currency}};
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
                   for (int i = 0; i < cCurrencyManager::CURRENCY_COUNT; ++i)
                   {
                       const auto currency = static_cast<eCurrencies>(i);
                       nlohmann::ordered_json entry = AmountJson(currencies->GetCurrency(currency),
                                                                 currencies->GetCurrencyText(currency));
                       entry["lifetime"] = AmountJson(currencies->GetTotalCurrency(currency),
                                                      currencies->GetTotalCurrencyText(currency));
                       all[cCurrencyManager::CurrencyName(currency)] = std::move(entry);
                   }
                   out["currencies"] = std::move(all);
                   const cCurrencyTier* pending = currencies->GetOfflineEarning();
                   out["pendingOffline"] = pending == nullptr
                                               ? nlohmann::ordered_json(nullptr)
                                               : AmountJson(*pending, pending->GenerateText(false));
               });
}
} // namespace HeadlessDump
