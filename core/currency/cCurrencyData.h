#pragma once
// A balance of coins or likes: one bucket per tier (the bucket at index i holds a mantissa of tier i)
// and the normalised total. Rules:
// - Every change (Add, Remove) ends with Recalculate, which settles debts, folds small buckets down,
//   carries full ones up and rebuilds the total. Afterwards every bucket lies in [0, higher).
// - The total is one object for the life of the balance, updated in place: whoever was handed
//   GetCurrency() sees later changes. Callers read it and never change it.
// - Remove takes the whole amount or nothing: when HasCurrency accepts the amount, a debt that the
//   neighbouring buckets cannot cover is borrowed from the nearest buckets further up (then down), so
//   the balance never ends higher than balance - amount, nor negative.
// - The saved form is the compact JSON text
//   {"m_CurrencyTiers":[{"m_Tier":0,"m_Currency":812.5},...],"m_TotalBalance":{...}}
//   with the members in exactly that order and every mantissa written so that it reads back unchanged
//   ("3.0", "812.5", "1E+15"); reading and writing a saved text gives the same text back.
// - A text that cannot be read (not JSON, wrong types, too long) gives an empty balance and a log
//   line, never a crash.

#include "core/currency/cCurrencyTier.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class cCurrencyData
{
public:
    // Longest saved text read; a real balance takes a few hundred characters.
    static constexpr std::size_t MAX_TEXT_LENGTH = 256 * 1024;
    // Most buckets a balance holds (tier 4095 is worth 10^12285 coins).
    static constexpr int MAX_TIERS = 4096;

    std::vector<cCurrencyTier> m_CurrencyTiers;
    cCurrencyTier m_TotalBalance;

    // No buckets, zero total.
    cCurrencyData() = default;

    // Adds the amount into the bucket of its tier (making the buckets up to it) and recalculates.
    // Returns the total.
    const cCurrencyTier& Add(const cCurrencyTier& amount);
    // Takes the amount when HasCurrency accepts it, otherwise changes nothing. Returns the total.
    const cCurrencyTier& Remove(const cCurrencyTier& amount);
    // Whether the balance covers the amount (compared at the balance's highest tier).
    bool HasCurrency(const cCurrencyTier& amount) const { return Coverage().Covers(amount); }
    // The balance read once for comparing it with many amounts (a pass over a price list): the
    // highest tier and the value at it, which HasCurrency would read again for each amount.
    struct sCoverage
    {
        int m_iTier = 0;
        double m_fTotal = 0.0;
        bool Covers(const cCurrencyTier& amount) const
        {
            return m_fTotal >= cCurrencyTier::BringToTier(amount.m_Currency, amount.m_Tier, m_iTier);
        }
    };
    // Valid until the balance next changes.
    sCoverage Coverage() const;

    // The live total.
    const cCurrencyTier& GetCurrency() const { return m_TotalBalance; }
    // The highest index whose bucket is above 0; 0 when none is.
    int GetHighestTier() const;
    // The balance's value expressed at tier t.
    double GetTotalCurrencyAtTier(int tier) const;
    // Whether any bucket has that tier (false for a negative tier).
    bool HasTier(int tier) const;

    // Settles the buckets and rebuilds the total; returns it.
    const cCurrencyTier& Recalculate();

    // The saved text.
    std::string ToJson() const;
    // The saved text into `out`, replacing what it held and keeping its room (a save writes the
    // balances at every save without allocating).
    void WriteJson(std::string& out) const;
    // Reads a saved text. On failure logs why, leaves `out` an empty balance (one zero bucket at
    // tier 0, zero total) and returns false. Members that are missing keep their empty values.
    static bool TryFromJson(std::string_view text, cCurrencyData& out);
    // The balance of a saved text, or an empty balance (with a log line) when it cannot be read.
    static cCurrencyData FromJson(std::string_view text);
    // One zero bucket at tier 0 and a zero total.
    static cCurrencyData Empty();

    template <class V> void Visit(V& v)
    {
        v("m_CurrencyTiers", m_CurrencyTiers);
        v("m_TotalBalance", m_TotalBalance);
    }

private:
    // Makes zero buckets up to the tier.
    void EnsureTier(int tier);
    // Takes a debt (a value at tier `tier`) from the buckets above it, nearest first, then from those
    // below; returns what could not be covered.
    double BorrowDebt(int tier, double debt);
};
