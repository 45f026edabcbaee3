/*
 * Keeps the store currency balances in the save record and raises an event for each amount added,
 * either at once or from a routine after a delay.
 */
#include "core/savedata/cSaveDataComponent_ZovStore.h"

#include "core/Main.h"

#include <utility>

void cSaveDataComponent_ZovStore::Awake()
{
    Main::SaveDataComponentZovStore = this;
    m_SaveData.ResetToDefault();
}

void cSaveDataComponent_ZovStore::AfterLoad()
{
    m_SaveData.FixSaveData();
}

void cSaveDataComponent_ZovStore::BeforeDelete()
{
    m_SaveData.ResetToDefault();
}

std::int32_t cSaveDataComponent_ZovStore::AddCurrency(const std::string& currency, std::int32_t amount)
{
    const std::int32_t balance = m_SaveData.AddCurrency(currency, amount);
    OnCurrencyBalanceChanged.Raise(currency, balance, amount);
    return balance;
}

std::int32_t cSaveDataComponent_ZovStore::AddCurrencyDelayed(const std::string& currency, std::int32_t amount,
                                                             float delay)
{
    const std::int32_t balance = m_SaveData.AddCurrency(currency, amount);
    // The balance has already changed here, so only the announcement can still fail to happen; a
    // routine id of 0 is taken as not started and the event is raised directly.
    if (!IsActiveAndEnabled() || StartRoutine(AnnounceLater(currency, balance, amount, delay)) == 0)
    {
        OnCurrencyBalanceChanged.Raise(currency, balance, amount);
    }
    return balance;
}

std::int32_t cSaveDataComponent_ZovStore::GetCurrency(const std::string& currency) const
{
    return m_SaveData.GetCurrency(currency);
}

// The currency id is taken by value because the coroutine resumes after the caller's string may be
// gone.
Routine cSaveDataComponent_ZovStore::AnnounceLater(std::string currency, std::int32_t balance,
                                                   std::int32_t amount, float delay)
{
    co_await WaitSeconds{delay};
    OnCurrencyBalanceChanged.Raise(currency, balance, amount);
}
