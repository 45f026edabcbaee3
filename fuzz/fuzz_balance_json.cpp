// Reads any bytes as a saved coin or like balance. The reader must never crash or hang, a text it
// wrote must read back to the same text, and what the currency manager does next with a read balance
// (recalculate, credit, debit, show) must hold up too.

#include "core/currency/cCurrencyData.h"
#include "engine/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
void ExpectReadsBack(const std::string& text)
{
    cCurrencyData again;
    if (!cCurrencyData::TryFromJson(text, again) || again.ToJson() != text)
    {
        __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const cCurrencyTier::Tuning tuning;
    static const bool ready = []
    {
        Log::SetEcho(false);
        cCurrencyTier::SetTuning(&tuning);
        return true;
    }();
    (void)ready;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cCurrencyData balance;
    if (!cCurrencyData::TryFromJson(text, balance))
    {
        return 0;
    }
    ExpectReadsBack(balance.ToJson());

    balance.Recalculate();
    balance.Add(cCurrencyTier(0, 1, true));
    balance.Remove(cCurrencyTier(1, 1.5, true));
    balance.Remove(balance.GetCurrency());
    (void)balance.GetCurrency().GenerateText(false);
    (void)balance.GetCurrency().GenerateText(true);
    ExpectReadsBack(balance.ToJson());
    return 0;
}
