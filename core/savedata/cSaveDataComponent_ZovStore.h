#pragma once
// The store save component (Main.SaveDataComponentZovStore): the balances of the store currencies,
// and the event that announces every change. The gems account reads and changes the gem balance
// only through here; the store's free grants add to it directly.
//
// A change always runs in this order: the record is changed, then OnCurrencyBalanceChanged is
// raised with the balance after the change and the signed amount, so a listener can trust the
// balance it is given. A delayed announcement carries the balance as it was right after its own
// change, even when later changes landed first.

#include "core/cEvent.h"
#include "core/savedata/cSaveDataComponent.h"
#include "core/savedata/cSaveDataZovStore.h"

#include <cstdint>
#include <string>

class cSaveDataComponent_ZovStore : public cSaveDataComponentOf<cSaveDataZovStore>
{
public:
    using cSaveDataZovStore = ::cSaveDataZovStore;
    using cZovStoreStrInt = ::cZovStoreStrInt;

    // currency id, new balance, amount added.
    inline static cEvent<const std::string&, std::int32_t, std::int32_t> OnCurrencyBalanceChanged;

    // Registers in Main and makes the default record.
    void Awake() override;
    // Gives the loaded record the catalogue currencies it lacks.
    void AfterLoad() override;
    // Back to the default record.
    void BeforeDelete() override;

    // Adds the signed amount, announces the change at once and returns the new balance.
    std::int32_t AddCurrency(const std::string& currency, std::int32_t amount);
    // Adds the amount at once and returns the new balance; the announcement follows after the
    // delay in game seconds (at once when the component cannot run routines, so it is never lost).
    std::int32_t AddCurrencyDelayed(const std::string& currency, std::int32_t amount, float delay);
    // The stored balance, 0 when the currency has no entry.
    std::int32_t GetCurrency(const std::string& currency) const;

    // Empties the event (tests, and a restart in the same process).
    static void ResetEvents() { OnCurrencyBalanceChanged.Clear(); }

private:
    Routine AnnounceLater(std::string currency, std::int32_t balance, std::int32_t amount, float delay);
};
