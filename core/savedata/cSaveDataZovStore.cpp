#include "core/savedata/cSaveDataZovStore.h"

#include "core/savedata/Saturating.h"
#include "platform/store/cZovStoreCatalog.h"

std::int32_t cSaveDataZovStore::AddCurrency(const std::string& currency, std::int32_t amount)
{
    std::int32_t& balance = m_ZovStoreCurrencies[currency];
    balance = Saturating::Add(balance, amount);
    return balance;
}

std::int32_t cSaveDataZovStore::GetCurrency(const std::string& currency) const
{
    const auto found = m_ZovStoreCurrencies.find(currency);
    return found == m_ZovStoreCurrencies.end() ? 0 : found->second;
}

bool cSaveDataZovStore::HaveCurrency(const std::string& currency) const
{
    return m_ZovStoreCurrencies.contains(currency);
}

void cSaveDataZovStore::ResetToDefault()
{
    m_ZovStoreCurrencies.clear();
    ApplyDefaults();
}

void cSaveDataZovStore::ApplyDefaults()
{
    for (const auto& [currency, amount] : cZovStoreCatalog::Currencies())
    {
        m_ZovStoreCurrencies.emplace(currency, amount);
    }
}

void cSaveDataZovStore::FixSaveData()
{
    // The loaded dictionary holds only what the file held; a file without one keeps the new
    // record's, which already has the defaults.
    ApplyDefaults();
}
