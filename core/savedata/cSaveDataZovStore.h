#pragma once
// The store record: the balance of every store currency. Balances are whole numbers and may be
// negative; a change that would pass the int32 limits stops at the limit instead of wrapping round.
// Every currency of the store catalogue has an entry (ApplyDefaults); currencies that left the
// catalogue keep theirs.

#include "core/savedata/cSaveDataComponent.h"
#include "core/savedata/cZovStoreStrInt.h"

#include <cstdint>
#include <string>

class cSaveDataZovStore : public cSaveDataComponent::cSaveData
{
public:
    static constexpr const char* TYPE_NAME = "cSaveDataComponent_ZovStore+cSaveDataZovStore";

    // A new record holds every catalogue currency with its default.
    cSaveDataZovStore() { ApplyDefaults(); }

    cZovStoreStrInt m_ZovStoreCurrencies;

    template <class V> void Visit(V& v) { v("m_ZovStoreCurrencies", m_ZovStoreCurrencies); }

    // Adds the signed amount (a missing currency counts as 0) and returns the stored balance.
    std::int32_t AddCurrency(const std::string& currency, std::int32_t amount);
    // The stored balance, 0 when the currency has no entry.
    std::int32_t GetCurrency(const std::string& currency) const;
    // Whether the currency has an entry.
    bool HaveCurrency(const std::string& currency) const;

    // An empty dictionary, then the catalogue's defaults.
    void ResetToDefault();
    // Adds each catalogue currency that has no entry, with its default amount; never changes one.
    void ApplyDefaults();
    // After a load: the catalogue's defaults for anything the file did not hold.
    void FixSaveData();
};
