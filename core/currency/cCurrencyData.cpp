#include "core/currency/cCurrencyData.h"

#include "core/utils/NumberFormat.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Deepest nesting read; the saved form needs three levels.
constexpr int MAX_NESTING = 16;

struct ActiveTuning
{
    double m_Multiplier;
    float m_fMultiplier;
    double m_Lower;
    double m_Higher;
};

ActiveTuning GetActiveTuning()
{
    static const cCurrencyTier::Tuning defaults;
    const cCurrencyTier::Tuning* tuning = cCurrencyTier::GetTuning();
    const cCurrencyTier::Tuning& t = tuning != nullptr ? *tuning : defaults;
    return ActiveTuning{static_cast<double>(t.m_TierMultiplier), static_cast<float>(t.m_TierMultiplier),
                        static_cast<double>(t.m_TierRange.lower), static_cast<double>(t.m_TierRange.higher)};
}

// The saved text of a mantissa: the shortest digits that read back unchanged, always with a decimal
// point or an exponent ("3.0", "812.5", "1E+15"), as the game's saves have always been written.
void AppendMantissa(std::string& out, double value)
{
    if (!std::isfinite(value))
    {
        // JSON has no text for these, and an unreadable save would lose the whole balance.
        Log::Error("cCurrencyData: a mantissa that is not a finite number is saved as 0");
        out += "0.0";
        return;
    }
    char text[NumberFormat::BUFFER_SIZE];
    const std::string_view written(text, static_cast<std::size_t>(NumberFormat::RoundTrip(text, value, ".")));
    out += written;
    if (written.find_first_of(".E") == std::string_view::npos)
    {
        out += ".0";
    }
}

void AppendAmount(std::string& out, const cCurrencyTier& amount)
{
    out += "{\"m_Tier\":";
    out += std::to_string(amount.m_Tier);
    out += ",\"m_Currency\":";
    AppendMantissa(out, amount.m_Currency);
    out += '}';
}

// Reads one amount object; a missing member keeps its zero. False with a reason on a wrong type.
bool ReadAmount(const nlohmann::json& value, cCurrencyTier& amount, std::string& reason)
{
    if (!value.is_object())
    {
        reason = "an amount is not an object";
        return false;
    }
    if (const auto tier = value.find("m_Tier"); tier != value.end())
    {
        if (!tier->is_number_integer())
        {
            reason = "m_Tier is not a whole number";
            return false;
        }
        // Any tier a whole int can hold is taken (a total's tier costs nothing); bucket tiers are checked
        // against their places by the caller, and the number of buckets is limited there.
        const bool tooLarge =
            tier->is_number_unsigned() &&
            tier->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        const std::int64_t read = tooLarge ? -1 : tier->get<std::int64_t>();
        if (read < 0 || read > std::numeric_limits<int>::max())
        {
            reason = "m_Tier is out of range";
            return false;
        }
        amount.m_Tier = static_cast<int>(read);
    }
    if (const auto currency = value.find("m_Currency"); currency != value.end())
    {
        if (!currency->is_number())
        {
            reason = "m_Currency is not a number";
            return false;
        }
        const double read = currency->get<double>();
        if (!std::isfinite(read))
        {
            reason = "m_Currency is not a finite number";
            return false;
        }
        amount.m_Currency = read;
    }
    return true;
}

bool ReadBalance(std::string_view text, cCurrencyData& out, std::string& reason)
{
    if (text.size() > cCurrencyData::MAX_TEXT_LENGTH)
    {
        reason = "longer than " + std::to_string(cCurrencyData::MAX_TEXT_LENGTH) + " characters";
        return false;
    }
    if (!Json::WithinDepth(text, MAX_NESTING))
    {
        reason = "nested too deeply";
        return false;
    }
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded())
    {
        reason = "not JSON";
        return false;
    }
    if (!document.is_object())
    {
        reason = "not a JSON object";
        return false;
    }
    if (const auto tiers = document.find("m_CurrencyTiers"); tiers != document.end())
    {
        if (!tiers->is_array())
        {
            reason = "m_CurrencyTiers is not a list";
            return false;
        }
        if (tiers->size() > static_cast<std::size_t>(cCurrencyData::MAX_TIERS))
        {
            reason = "more than " + std::to_string(cCurrencyData::MAX_TIERS) + " tiers";
            return false;
        }
        out.m_CurrencyTiers.reserve(tiers->size());
        for (const auto& element : *tiers)
        {
            cCurrencyTier bucket;
            if (!ReadAmount(element, bucket, reason))
            {
                return false;
            }
            const int index = static_cast<int>(out.m_CurrencyTiers.size());
            if (bucket.m_Tier != index)
            {
                // The buckets count by their place in the list; a wrong tier number cannot stand, but the
                // coins in the bucket are the player's.
                Log::Warning("cCurrencyData: the bucket at index {} says tier {}; it is read as tier {}",
                             index, bucket.m_Tier, index);
                bucket.m_Tier = index;
            }
            out.m_CurrencyTiers.push_back(bucket);
        }
    }
    if (const auto total = document.find("m_TotalBalance"); total != document.end())
    {
        if (!ReadAmount(*total, out.m_TotalBalance, reason))
        {
            return false;
        }
    }
    return true;
}
} // namespace

const cCurrencyTier& cCurrencyData::Add(const cCurrencyTier& amount)
{
    int tier = amount.m_Tier;
    double currency = amount.m_Currency;
    if (!std::isfinite(currency))
    {
        // One broken amount would otherwise spoil the balance for good.
        Log::Error("cCurrencyData: cannot add an amount that is not a finite number");
        return m_TotalBalance;
    }
    if (tier < 0)
    {
        currency = cCurrencyTier::BringToTier(currency, tier, 0);
        tier = 0;
    }
    if (tier >= MAX_TIERS)
    {
        Log::Error("cCurrencyData: cannot add an amount at tier {} (the highest is {})", tier, MAX_TIERS - 1);
        return m_TotalBalance;
    }
    EnsureTier(tier);
    m_CurrencyTiers[static_cast<std::size_t>(tier)].m_Currency += currency;
    return Recalculate();
}

const cCurrencyTier& cCurrencyData::Remove(const cCurrencyTier& amount)
{
    if (!HasCurrency(amount))
    {
        return m_TotalBalance;
    }
    int tier = amount.m_Tier;
    double currency = amount.m_Currency;
    if (!std::isfinite(currency))
    {
        Log::Error("cCurrencyData: cannot remove an amount that is not a finite number");
        return m_TotalBalance;
    }
    // An amount above the last bucket (a tiny one, or a negative one) is taken from the last bucket,
    // rather than growing the list for it.
    const int last = std::max(static_cast<int>(m_CurrencyTiers.size()) - 1, 0);
    if (tier < 0 || tier > last)
    {
        const int target = tier < 0 ? 0 : last;
        currency = cCurrencyTier::BringToTier(currency, tier, target);
        tier = target;
    }
    EnsureTier(tier);
    m_CurrencyTiers[static_cast<std::size_t>(tier)].m_Currency -= currency;
    return Recalculate();
}

cCurrencyData::sCoverage cCurrencyData::Coverage() const
{
    const int highest = GetHighestTier();
    return {highest, GetTotalCurrencyAtTier(highest)};
}

int cCurrencyData::GetHighestTier() const
{
    for (int i = static_cast<int>(m_CurrencyTiers.size()) - 1; i >= 0; --i)
    {
        if (m_CurrencyTiers[static_cast<std::size_t>(i)].m_Currency > 0)
        {
            return i;
        }
    }
    return 0;
}

double cCurrencyData::GetTotalCurrencyAtTier(int tier) const
{
    const int count = static_cast<int>(m_CurrencyTiers.size());
    double total =
        tier >= 0 && tier < count ? m_CurrencyTiers[static_cast<std::size_t>(tier)].m_Currency : 0.0;
    for (int i = 0; i < count; ++i)
    {
        if (i != tier)
        {
            total +=
                cCurrencyTier::BringToTier(m_CurrencyTiers[static_cast<std::size_t>(i)].m_Currency, i, tier);
        }
    }
    return total;
}

bool cCurrencyData::HasTier(int tier) const
{
    if (tier < 0)
    {
        return false;
    }
    for (const cCurrencyTier& bucket : m_CurrencyTiers)
    {
        if (bucket.m_Tier == tier)
        {
            return true;
        }
    }
    return false;
}

const cCurrencyTier& cCurrencyData::Recalculate()
{
    const ActiveTuning tuning = GetActiveTuning();
    std::vector<cCurrencyTier>& buckets = m_CurrencyTiers;

    // 1. Settle debts. The debt is taken in single precision, as the game always has.
    for (std::size_t i = 0; i < buckets.size(); ++i)
    {
        const double bucket = buckets[i].m_Currency;
        if (!(bucket < 0))
        {
            continue;
        }
        const float debt = std::fabs(static_cast<float>(bucket));
        buckets[i].m_Currency = 0;
        if (debt == 0 || std::isnan(debt))
        {
            continue;
        }
        const float debtAbove = debt / tuning.m_fMultiplier;
        if (i + 1 < buckets.size() && buckets[i + 1].m_Currency >= debtAbove)
        {
            buckets[i + 1].m_Currency -= debtAbove;
            continue;
        }
        const float debtBelow = debt * tuning.m_fMultiplier;
        if (i >= 1 && buckets[i - 1].m_Currency >= debtBelow)
        {
            buckets[i - 1].m_Currency -= debtBelow;
            continue;
        }
        // Neither neighbour covers it: dropping it would let the player keep what they paid with.
        BorrowDebt(static_cast<int>(i), -bucket);
    }

    // 2. Fold small buckets down. Empty buckets stay in the list.
    for (std::size_t j = 0; j + 1 < buckets.size(); ++j)
    {
        if (buckets[j + 1].m_Currency < tuning.m_Lower)
        {
            buckets[j].m_Currency += buckets[j + 1].m_Currency * tuning.m_Multiplier;
            buckets[j + 1].m_Currency = 0;
        }
    }

    // 3. Carry full buckets up (the list may grow while this runs). The whole carry is taken at once
    // (exactly what subtracting `higher` until the bucket is below it gives), so a huge bucket costs no
    // more than a small one.
    for (std::size_t t = 0; t < buckets.size(); ++t)
    {
        const double bucket = buckets[t].m_Currency;
        if (!std::isfinite(bucket))
        {
            Log::Error("cCurrencyData: the bucket of tier {} is not a finite number and is emptied", t);
            buckets[t].m_Currency = 0;
            continue;
        }
        if (!(bucket >= tuning.m_Higher))
        {
            continue;
        }
        const bool isLast = t + 1 >= buckets.size();
        if (isLast && static_cast<int>(t) + 1 >= MAX_TIERS)
        {
            // No tier above the last one that can be saved: the bucket keeps its whole value.
            continue;
        }
        const double rest = std::fmod(bucket, tuning.m_Higher);
        const double carry = bucket - rest;
        buckets[t].m_Currency = rest;
        if (carry > 0)
        {
            if (!isLast)
            {
                buckets[t + 1].m_Currency += carry / tuning.m_Multiplier;
            }
            else
            {
                // Not normalised: the bucket at index t + 1 must hold tier t + 1; a carry too big for it is
                // carried on by the next turn of this loop.
                buckets.emplace_back(static_cast<int>(t) + 1, carry / tuning.m_Multiplier, false);
            }
        }
    }

    // 4. The total, in place.
    const int highest = GetHighestTier();
    m_TotalBalance.Set(highest, GetTotalCurrencyAtTier(highest), true);
    return m_TotalBalance;
}

double cCurrencyData::BorrowDebt(int tier, double debt)
{
    const int count = static_cast<int>(m_CurrencyTiers.size());
    double remaining = debt;
    // Takes what it can from bucket j; true once the debt is paid.
    auto takeFrom = [&](int j)
    {
        double& bucket = m_CurrencyTiers[static_cast<std::size_t>(j)].m_Currency;
        if (!(bucket > 0))
        {
            return false;
        }
        const double need = cCurrencyTier::BringToTier(remaining, tier, j);
        if (bucket >= need)
        {
            bucket -= need;
            remaining = 0;
            return true;
        }
        remaining -= cCurrencyTier::BringToTier(bucket, j, tier);
        bucket = 0;
        return false;
    };
    for (int j = tier + 1; j < count; ++j)
    {
        if (takeFrom(j))
        {
            return 0;
        }
    }
    for (int j = tier - 1; j >= 0; --j)
    {
        if (takeFrom(j))
        {
            return 0;
        }
    }
    // Only a debt larger than the whole balance gets here (a negative Add); the balance is then empty.
    return remaining > 0 ? remaining : 0;
}

void cCurrencyData::EnsureTier(int tier)
{
    while (static_cast<int>(m_CurrencyTiers.size()) <= tier)
    {
        const int next = static_cast<int>(m_CurrencyTiers.size());
        m_CurrencyTiers.emplace_back(next, 0.0, false);
    }
}

std::string cCurrencyData::ToJson() const
{
    std::string out;
    out.reserve(64 + 48 * m_CurrencyTiers.size());
    WriteJson(out);
    return out;
}

void cCurrencyData::WriteJson(std::string& out) const
{
    out.clear();
    out += "{\"m_CurrencyTiers\":[";
    for (std::size_t i = 0; i < m_CurrencyTiers.size(); ++i)
    {
        if (i > 0)
        {
            out += ',';
        }
        AppendAmount(out, m_CurrencyTiers[i]);
    }
    out += "],\"m_TotalBalance\":";
    AppendAmount(out, m_TotalBalance);
    out += '}';
}

bool cCurrencyData::TryFromJson(std::string_view text, cCurrencyData& out)
{
    out = cCurrencyData();
    std::string reason;
    if (ReadBalance(text, out, reason))
    {
        return true;
    }
    Log::Error("cCurrencyData: cannot read the balance text ({}); using an empty balance", reason);
    out = Empty();
    return false;
}

cCurrencyData cCurrencyData::FromJson(std::string_view text)
{
    cCurrencyData balance;
    TryFromJson(text, balance);
    return balance;
}

cCurrencyData cCurrencyData::Empty()
{
    cCurrencyData balance;
    balance.m_CurrencyTiers.emplace_back(0, 0.0, false);
    return balance;
}
