#include "core/currency/cCurrencyTier.h"

#include "core/utils/NumberFormat.h"
#include "core/utils/cSpeedString.h"
#include "engine/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{
// The values of the currency manager's tuning as handed over, while they are in force.
cCurrencyTier::Tuning s_TuningInForce;

const cCurrencyTier::Tuning DEFAULT_TUNING;

bool IsUsable(const cCurrencyTier::Tuning& tuning)
{
    return tuning.m_TierMultiplier >= 2 && tuning.m_TierRange.higher >= 1;
}

using PowerTable = cCurrencyTier::PowerTable;
constexpr int POWER_COUNT = PowerTable::POWER_COUNT;

// Builds the table for the tuning handed over (the defaults when there is none or it cannot be used).
void Rebuild(PowerTable& table, const cCurrencyTier::Tuning* handed)
{
    table.m_bNormalise = handed != nullptr && IsUsable(*handed);
    const cCurrencyTier::Tuning& tuning = table.m_bNormalise ? *handed : DEFAULT_TUNING;
    table.m_Multiplier = tuning.m_TierMultiplier;
    table.m_Lower = tuning.m_TierRange.lower;
    table.m_Higher = tuning.m_TierRange.higher;
    table.m_iFinitePowers = 0;
    for (int k = 0; k < POWER_COUNT; ++k)
    {
        table.m_Powers[k] = std::pow(table.m_Multiplier, k);
        table.m_UpBounds[k] = table.m_Higher * table.m_Powers[k];
        table.m_DownBounds[k] = table.m_Lower / table.m_Powers[k];
        if (std::isfinite(table.m_Powers[k]) && table.m_iFinitePowers == k)
        {
            table.m_iFinitePowers = k + 1;
        }
    }
    for (int exponent = 0; exponent < PowerTable::EXPONENT_COUNT; ++exponent)
    {
        const double lowest = std::ldexp(1.0, exponent - 1075 + 52);
        int steps = 1;
        while (steps < POWER_COUNT - 1 && lowest >= table.m_UpBounds[steps])
        {
            ++steps;
        }
        table.m_UpSearchStarts[exponent] = static_cast<std::uint8_t>(steps);
    }
    for (int distance = -PowerTable::DISTANCE_REACH; distance <= PowerTable::DISTANCE_REACH; ++distance)
    {
        const int row = distance + PowerTable::DISTANCE_REACH;
        table.m_LeftFactors[row] = distance > 0 ? table.m_Powers[distance] : 1.0;
        table.m_RightFactors[row] = distance < 0 ? table.m_Powers[-distance] : 1.0;
    }
    // Kept a little below higher × M, so that one division surely lands below higher.
    table.m_OneStepBound = table.m_UpBounds[1] * (1 - 0x1p-50);
    table.m_bStepStaysInBand = table.m_Higher / table.m_Multiplier >= table.m_Lower;
    table.m_bQuickNormalise = table.m_bNormalise && table.m_bStepStaysInBand && table.m_Lower > 0;
    table.m_iLowerBits = std::bit_cast<std::uint64_t>(table.m_Lower);
    table.m_iBandBits =
        table.m_bQuickNormalise ? std::bit_cast<std::uint64_t>(table.m_Higher) - table.m_iLowerBits : 0;
    table.m_iOneStepBits =
        table.m_bQuickNormalise ? std::bit_cast<std::uint64_t>(table.m_OneStepBound) - table.m_iLowerBits : 0;
    const double lowest = std::numeric_limits<double>::lowest();
    const double infinity = std::numeric_limits<double>::infinity();
    for (int k = 0; k < POWER_COUNT; ++k)
    {
        // The same margin as the step-by-step road's check for fewer steps.
        const double fromTwoSteps = k < 2 ? table.m_Higher : table.m_UpBounds[k - 1] * (1 + 1e-14);
        table.m_StepLowBounds[k] = !table.m_bQuickNormalise ? infinity : k == 0 ? lowest : fromTwoSteps;
        table.m_StepFloors[k] = k == 0 ? lowest : table.m_Lower;
    }
    table.m_bBuilt = true;
}

// Kept out of line and cold: the table is built here once at most, when amounts are worked with
// before any tuning was handed over.
[[gnu::noinline, gnu::cold]] void BuildDefaultTable(PowerTable& table)
{
    Rebuild(table, nullptr);
}

// The comparisons and ratios read the table's factor rows without asking whether it is built, so it
// is built from the default tuning before any other file's static initialiser can make or compare an
// amount (asking for the tuning in force builds it). The other operators still build it on first use
// should an amount be worked with even earlier.
struct DefaultTableAtStart
{
    DefaultTableAtStart() { cCurrencyTier::GetTuning(); }
};
[[gnu::init_priority(101)]] const DefaultTableAtStart s_DefaultTableAtStart;

// M^k for any k >= 0 (infinite once it no longer fits).
inline double Power(const PowerTable& table, std::int64_t k)
{
    return k < POWER_COUNT ? table.m_Powers[k] : std::pow(table.m_Multiplier, static_cast<double>(k));
}

inline double Bring(const PowerTable& table, double currency, int fromTier, int toTier)
{
    if (fromTier == toTier || currency == 0 || !std::isfinite(currency))
    {
        return currency;
    }
    const std::int64_t distance = static_cast<std::int64_t>(toTier) - fromTier;
    return distance > 0 ? currency / Power(table, distance) : currency * Power(table, -distance);
}

// Moves a mantissa of at least higher up: the fewest steps (at most the table's, and never past the
// highest int tier) after which it is below higher.
void NormaliseUp(const PowerTable& table, int& tier, double& currency)
{
    while (currency >= table.m_Higher && tier < std::numeric_limits<int>::max())
    {
        // At most the table's last finite power per turn; the loop takes further turns.
        // (The room above the tier is worked out in 64 bits: below tier 0 it is more than an int holds.)
        const int last =
            static_cast<int>(std::min<std::int64_t>({POWER_COUNT - 1, table.m_iFinitePowers - 1,
                                                     std::int64_t{std::numeric_limits<int>::max()} - tier}));
        // The first steps with currency below their bound: every bound before the start lies at or
        // below the lowest double of the mantissa's binary exponent, so the search can start there
        // (and a bound at most one further on is passed, as M is at least 2).
        const auto exponent = static_cast<int>(std::bit_cast<std::uint64_t>(currency) >> 52) & 0x7ff;
        int steps = std::clamp(static_cast<int>(table.m_UpSearchStarts[exponent]), 1, std::max(last, 1));
        while (steps < last && currency >= table.m_UpBounds[steps])
        {
            ++steps;
        }
        // The bounds are rounded products; the division decides.
        double moved = currency / table.m_Powers[steps];
        while (steps < last && moved >= table.m_Higher)
        {
            moved = currency / table.m_Powers[++steps];
        }
        while (steps > 1 && currency < table.m_UpBounds[steps - 1] * (1 + 1e-14))
        {
            const double fewer = currency / table.m_Powers[steps - 1];
            if (fewer >= table.m_Higher)
            {
                break;
            }
            moved = fewer;
            --steps;
        }
        currency = moved;
        tier += steps;
    }
}

// Moves a mantissa below lower down: the fewest steps after which it is no longer below lower, or
// all the way to tier 0 (several turns when that is further than the table reaches).
void NormaliseDown(const PowerTable& table, int& tier, double& currency)
{
    while (currency < table.m_Lower && tier > 0)
    {
        if (currency <= 0)
        {
            // Zero and negative mantissas never come into the band: they go all the way to tier 0.
            if (currency != 0)
            {
                currency *= Power(table, tier);
            }
            tier = 0;
            return;
        }
        const int last = std::min({POWER_COUNT - 1, table.m_iFinitePowers - 1, tier});
        int steps = 1;
        while (steps < last && currency < table.m_DownBounds[steps])
        {
            ++steps;
        }
        double moved = currency * table.m_Powers[steps];
        while (steps < last && moved < table.m_Lower)
        {
            moved = currency * table.m_Powers[++steps];
        }
        while (steps > 1)
        {
            const double fewer = currency * table.m_Powers[steps - 1];
            if (fewer < table.m_Lower)
            {
                break;
            }
            moved = fewer;
            --steps;
        }
        currency = moved;
        tier -= steps;
    }
}

// Both mantissas of an addition or subtraction at the higher of the two tiers, when they lie too far
// apart for the table (or the table was only just built): each brought there on its own.
struct Operands
{
    int m_iTier;
    double m_Left;
    double m_Right;
};

Operands ToTopTierFar(const PowerTable& table, const cCurrencyTier& left, const cCurrencyTier& right)
{
    const int top = std::max(left.m_Tier, right.m_Tier);
    const std::int64_t leftSteps = static_cast<std::int64_t>(top) - left.m_Tier;
    const std::int64_t rightSteps = static_cast<std::int64_t>(top) - right.m_Tier;
    if ((leftSteps < table.m_iFinitePowers) & (rightSteps < table.m_iFinitePowers))
    {
        const bool leftMoves = leftSteps > 0;
        const double moving = leftMoves ? left.m_Currency : right.m_Currency;
        const double moved = moving / table.m_Powers[leftSteps + rightSteps];
        return Operands{top, leftMoves ? moved : left.m_Currency, leftMoves ? right.m_Currency : moved};
    }
    return Operands{top, Bring(table, left.m_Currency, left.m_Tier, top),
                    Bring(table, right.m_Currency, right.m_Tier, top)};
}

constexpr std::string_view FIRST_TIER_NAMES[] = {"", "K", "M", "B", "T"};
constexpr int NAMED_TIERS = 5;
constexpr int LETTERS = 26;
// Enough for the letters of the highest int tier.
constexpr int TIER_NAME_SIZE = 16;
constexpr int TEXT_SIZE = NumberFormat::BUFFER_SIZE + TIER_NAME_SIZE;
// The longest text a standard string holds without a heap buffer, and the mantissas whose texts
// surely fit in it.
constexpr int SHORT_TEXT = 15;
constexpr double SHORT_TEXT_MANTISSA = 1e10;

// Writes the tier's suffix; returns its length.
constexpr int SpellTierName(char* out, int tier)
{
    if (tier < NAMED_TIERS)
    {
        if (tier <= 0)
        {
            return 0;
        }
        out[0] = FIRST_TIER_NAMES[tier][0];
        return 1;
    }
    // Tier - 5 in base 26 with the letters A to Z as digits, at least two letters; written from the
    // last letter back.
    const int n = tier - NAMED_TIERS;
    int length = 1;
    for (int rest = n / LETTERS; rest > 0; rest /= LETTERS)
    {
        ++length;
    }
    length = std::max(length, 2);
    int rest = n;
    for (int i = length - 1; i >= 0; --i)
    {
        out[i] = static_cast<char>('A' + rest % LETTERS);
        rest /= LETTERS;
    }
    return length;
}

// The suffixes of the first tiers, made at compile time and padded to eight bytes, so that a display
// text takes its suffix in one copy of fixed size.
constexpr int LISTED_TIERS = 256;

struct ListedTierName
{
    char m_Text[8] = {};
    int m_iLength = 0;
};

struct ListedTierNames
{
    ListedTierName m_Names[LISTED_TIERS];
};

constexpr ListedTierNames ListTierNames()
{
    ListedTierNames names;
    for (int tier = 0; tier < LISTED_TIERS; ++tier)
    {
        names.m_Names[tier].m_iLength = SpellTierName(names.m_Names[tier].m_Text, tier);
    }
    return names;
}

constexpr ListedTierNames LISTED_TIER_NAMES = ListTierNames();

// Writes the tier's suffix; returns its length. `out` must have room for eight bytes.
int WriteTierName(char* out, int tier)
{
    if (tier >= 0 && tier < LISTED_TIERS)
    {
        const ListedTierName& name = LISTED_TIER_NAMES.m_Names[tier];
        std::memcpy(out, name.m_Text, sizeof(name.m_Text));
        return name.m_iLength;
    }
    return tier < 0 ? 0 : SpellTierName(out, tier);
}

// Writes the text of the cut mantissa (with two decimals or whole) into out; returns its length.
int WriteCutMantissa(char* out, double currency, bool withDecimals, std::string_view separator)
{
    // Cut, not rounded, to two decimals: a display never shows more than the player has.
    const double hundredths = std::trunc(currency * 100.0);
    if (std::fabs(hundredths) < 0x1p52)
    {
        // The cut value is the closest double to a whole number of hundredths, so its fixed text is
        // that number's: formatted from the integer, without the exact-decimal rounding. Halves (a
        // whole number of hundredths ending in 50) round away from zero.
        const bool negative = std::signbit(hundredths);
        const auto magnitude = static_cast<std::uint64_t>(std::fabs(hundredths));
        return withDecimals ? NumberFormat::FixedScaled(out, negative, magnitude, 2, separator)
                            : NumberFormat::FixedScaled(out, negative, (magnitude + 50) / 100, 0, separator);
    }
    return NumberFormat::Fixed(out, hundredths / 100.0, withDecimals ? 2 : 0, separator);
}

// Writes the separator; returns its length.
int WriteSeparator(char* out, std::string_view separator)
{
    for (std::size_t i = 0; i < separator.size(); ++i)
    {
        out[i] = separator[i];
    }
    return static_cast<int>(separator.size());
}

// The cut text with decimals of a mantissa from 0 to below 1000, given as whole hundredths: what the
// general rule gives ("1.50", "12.3", "123"), written straight from the digits. Every normalised
// amount takes this road.
int WriteShortMantissa(char* out, unsigned hundredths, std::string_view separator)
{
    if (hundredths >= 10000)
    {
        const unsigned whole = hundredths / 100;
        out[0] = static_cast<char>('0' + whole / 100);
        out[1] = static_cast<char>('0' + whole / 10 % 10);
        out[2] = static_cast<char>('0' + whole % 10);
        return 3;
    }
    int pos = 0;
    if (hundredths >= 1000)
    {
        out[pos++] = static_cast<char>('0' + hundredths / 1000);
    }
    out[pos++] = static_cast<char>('0' + hundredths / 100 % 10);
    pos += WriteSeparator(out + pos, separator);
    out[pos++] = static_cast<char>('0' + hundredths / 10 % 10);
    if (hundredths < 1000)
    {
        out[pos++] = static_cast<char>('0' + hundredths % 10);
    }
    return pos;
}

// The same with a one-byte separator, inline: the road of every display text of a normalised amount.
[[gnu::always_inline]] inline int WriteShortMantissa(char* out, unsigned hundredths, char separator)
{
    if (hundredths >= 10000)
    {
        const unsigned whole = hundredths / 100;
        out[0] = static_cast<char>('0' + whole / 100);
        out[1] = static_cast<char>('0' + whole / 10 % 10);
        out[2] = static_cast<char>('0' + whole % 10);
        return 3;
    }
    int pos = 0;
    out[pos] = static_cast<char>('0' + hundredths / 1000);
    pos += hundredths >= 1000 ? 1 : 0;
    out[pos++] = static_cast<char>('0' + hundredths / 100 % 10);
    out[pos++] = separator;
    out[pos++] = static_cast<char>('0' + hundredths / 10 % 10);
    out[pos] = static_cast<char>('0' + hundredths % 10);
    return pos + (hundredths < 1000 ? 1 : 0);
}

// Writes the display text of an amount; returns its length.
int WriteText(char* out, int tier, double currency, bool lowestTierIsDecimal)
{
    const std::string_view separator = NumberFormat::DecimalSeparator();
    int length = 0;
    if (tier > 0 || lowestTierIsDecimal)
    {
        const double hundredths = std::trunc(currency * 100.0);
        if (hundredths >= 0 && hundredths < 100000 && !std::signbit(hundredths))
        {
            length = WriteShortMantissa(out, static_cast<unsigned>(hundredths), separator);
        }
        else
        {
            length = WriteCutMantissa(out, currency, true, separator);
            // Three characters from 100 up (123.45 shows 123), else four (12.34 shows 12.3).
            const int characters = hundredths >= 10000 ? 3 : 4;
            length =
                NumberFormat::Utf8Prefix(std::string_view(out, static_cast<std::size_t>(length)), characters);
        }
    }
    else
    {
        length = WriteCutMantissa(out, currency, false, separator);
    }
    // (Tier 0 has no suffix; the others follow a cut text of at most four characters.)
    return tier > 0 ? length + WriteTierName(out + length, tier) : length;
}
// The largest whole number whose text WriteCommonText writes, with its hundredths (eight digits).
constexpr double COMMON_WHOLE_HUNDREDTHS = 1e9;
// The mantissas below 1000 that WriteCommonText writes with decimals, as hundredths.
constexpr double COMMON_DECIMAL_HUNDREDTHS = 100000;

// Whether a double lies in [+0, bound): not -0, not negative, not NaN. Doubles without their sign
// bit order like their bit patterns, so this is one comparison of whole numbers.
constexpr bool IsBelowFromPlusZero(double value, double bound)
{
    return std::bit_cast<std::uint64_t>(value) < std::bit_cast<std::uint64_t>(bound);
}

// Writes a whole number of at most eight digits; returns its length.
[[gnu::always_inline]] inline int WriteWhole(char* out, std::uint32_t value)
{
    int digits = 1;
    for (std::uint32_t rest = value / 10; rest > 0; rest /= 10)
    {
        ++digits;
    }
    for (int i = digits - 1; i >= 0; --i)
    {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return digits;
}

// The display text of the amounts a game shows (a one-byte separator; a mantissa from 0 to below
// 1000 with decimals and a tier whose name is listed, or a whole number up to 10^7 at tier 0),
// straight from the digits: what WriteText gives, in at most twelve bytes. `out` must have room for
// sixteen. Returns the length, or -1 for any other amount, which takes WriteText's road.
[[gnu::always_inline]] inline int WriteCommonText(char* out, int tier, double currency,
                                                  bool lowestTierIsDecimal)
{
    const std::string_view separator = NumberFormat::DecimalSeparator();
    // The hundredths are cut by the conversion to a whole number (as by trunc, for the values that
    // get here), with no rounding of a double to a whole double first.
    const double hundredths = currency * 100.0;
    if (separator.size() != 1)
    {
        return -1;
    }
    if (tier > 0 || lowestTierIsDecimal)
    {
        if (!IsBelowFromPlusZero(hundredths, COMMON_DECIMAL_HUNDREDTHS) ||
            static_cast<unsigned>(tier) >= static_cast<unsigned>(LISTED_TIERS))
        {
            return -1;
        }
        // Four characters at most, then a suffix of at most seven letters copied whole.
        const int length = WriteShortMantissa(out, static_cast<unsigned>(hundredths), separator[0]);
        const ListedTierName& name = LISTED_TIER_NAMES.m_Names[tier];
        std::memcpy(out + length, name.m_Text, sizeof(name.m_Text));
        return length + name.m_iLength;
    }
    if (!IsBelowFromPlusZero(hundredths, COMMON_WHOLE_HUNDREDTHS))
    {
        return -1;
    }
    // Rounded to the whole number as WriteCutMantissa does (halves up); tier 0 and below have no
    // suffix.
    return WriteWhole(out, (static_cast<std::uint32_t>(hundredths) + 50) / 100);
}

// The display text of any amount, replacing what the string held. Out of line, so that the common
// road of GenerateText keeps a small frame.
[[gnu::noinline]] void WriteTextInto(std::string& result, int tier, double currency, bool lowestTierIsDecimal)
{
    if (NumberFormat::DecimalSeparator().size() == 1 && std::fabs(currency) < SHORT_TEXT_MANTISSA)
    {
        // Still within the short buffer: with a one-byte separator and a mantissa below 10^10 the text
        // takes at most 14 bytes (a whole number at tier 0, or four characters and a suffix).
        result.resize(SHORT_TEXT);
        result.resize(
            static_cast<std::size_t>(WriteText(result.data(), tier, currency, lowestTierIsDecimal)));
    }
    else
    {
        char text[TEXT_SIZE];
        result.assign(text, static_cast<std::size_t>(WriteText(text, tier, currency, lowestTierIsDecimal)));
    }
}
} // namespace

void cCurrencyTier::SetTuning(const Tuning* tuning)
{
    if (tuning != nullptr && !IsUsable(*tuning))
    {
        Log::Error("cCurrencyTier: a tier multiplier of {} with the range {} to {} cannot be used; amounts "
                   "are not normalised",
                   tuning->m_TierMultiplier, tuning->m_TierRange.lower, tuning->m_TierRange.higher);
    }
    if (tuning != nullptr)
    {
        s_TuningInForce = *tuning;
    }
    Rebuild(s_Table, tuning);
}

const cCurrencyTier::Tuning* cCurrencyTier::GetTuning()
{
    return BuiltTable().m_bNormalise ? &s_TuningInForce : nullptr;
}

const cCurrencyTier::PowerTable& cCurrencyTier::BuiltTable()
{
    if (!s_Table.m_bBuilt)
    {
        BuildDefaultTable(s_Table);
    }
    return s_Table;
}

cCurrencyTier cCurrencyTier::NormalisedFar(int tier, double currency)
{
    const PowerTable& table = BuiltTable();
    // Without tuning nothing is normalised; an endless mantissa would never come into the band.
    if (!table.m_bNormalise || !std::isfinite(currency))
    {
        return Raw(tier, currency);
    }
    // At most one step up, or a negative mantissa (all the way down to tier 0), at any tier and with
    // any tuning that keeps a step in the band.
    const bool inOneStep =
        table.m_bStepStaysInBand && currency >= table.m_Lower && currency < table.m_OneStepBound;
    const bool negative = currency < 0 && table.m_Lower > 0 && tier < table.m_iFinitePowers;
    if ((inOneStep || negative) && tier != std::numeric_limits<int>::max())
    {
        if (negative)
        {
            return Raw(0, currency * table.m_Powers[std::clamp(tier, 0, table.m_iFinitePowers - 1)]);
        }
        const bool up = currency >= table.m_Higher;
        return Raw(tier + (up ? 1 : 0), up ? currency / table.m_Multiplier : currency);
    }
    if (currency >= table.m_Higher)
    {
        NormaliseUp(table, tier, currency);
    }
    if (currency < table.m_Lower)
    {
        NormaliseDown(table, tier, currency);
    }
    return Raw(tier, currency);
}

cCurrencyTier cCurrencyTier::SumFar(const cCurrencyTier& other) const
{
    const Operands operands = ToTopTierFar(BuiltTable(), *this, other);
    return Normalised<eSteps::RARELY_UP>(operands.m_iTier, operands.m_Left + operands.m_Right);
}

cCurrencyTier cCurrencyTier::DifferenceFar(const cCurrencyTier& other) const
{
    const Operands operands = ToTopTierFar(BuiltTable(), *this, other);
    return Normalised<eSteps::RARELY_UP>(operands.m_iTier, operands.m_Left - operands.m_Right);
}

cCurrencyTier cCurrencyTier::QuotientFar(const cCurrencyTier& other) const
{
    return Normalised<eSteps::OFTEN_UP>(0, Bring(BuiltTable(), m_Currency, m_Tier, other.m_Tier) /
                                               other.m_Currency);
}

bool cCurrencyTier::CompareFar(const cCurrencyTier& left, const cCurrencyTier& right, eComparison comparison)
{
    const double moved = Bring(BuiltTable(), left.m_Currency, left.m_Tier, right.m_Tier);
    switch (comparison)
    {
    case eComparison::LESS:
        return moved < right.m_Currency;
    case eComparison::GREATER:
        return moved > right.m_Currency;
    case eComparison::LESS_EQUAL:
        return moved <= right.m_Currency;
    case eComparison::GREATER_EQUAL:
        return moved >= right.m_Currency;
    }
    return false;
}

cCurrencyTier::cCurrencyTier(int tier, double currency, bool calculateTier)
{
    Set(tier, currency, calculateTier);
}

void cCurrencyTier::Set(int tier, double currency, bool calculateTier)
{
    m_Tier = tier;
    m_Currency = currency;
    if (calculateTier)
    {
        CalculateTier(m_Tier, m_Currency);
    }
}

void cCurrencyTier::CalculateTier(int& tier, double& currency)
{
    const cCurrencyTier amount = Normalised<eSteps::OFTEN_UP>(tier, currency);
    tier = amount.m_Tier;
    currency = amount.m_Currency;
}

double cCurrencyTier::BringToTier(double currency, int fromTier, int toTier)
{
    return Bring(BuiltTable(), currency, fromTier, toTier);
}

int cCurrencyTier::CompareTo(const cCurrencyTier& other) const
{
    if (other < *this)
    {
        return 1;
    }
    if (other > *this)
    {
        return -1;
    }
    return 0;
}

std::string cCurrencyTier::GenerateText(bool lowestTierIsDecimal) const
{
    return GenerateText(m_Tier, m_Currency, lowestTierIsDecimal);
}

std::string cCurrencyTier::GenerateText(int tier, double currency, bool lowestTierIsDecimal)
{
    // One result object on every road, so that it is built in place rather than moved out; the
    // common texts are written straight into its own short buffer.
    std::string result(SHORT_TEXT, '\0');
    const int length = WriteCommonText(result.data(), tier, currency, lowestTierIsDecimal);
    if (length >= 0) [[likely]]
    {
        result.resize(static_cast<std::size_t>(length));
    }
    else
    {
        WriteTextInto(result, tier, currency, lowestTierIsDecimal);
    }
    return result;
}

void cCurrencyTier::GenerateText(std::string& out, bool lowestTierIsDecimal) const
{
    out.resize(SHORT_TEXT);
    const int length = WriteCommonText(out.data(), m_Tier, m_Currency, lowestTierIsDecimal);
    if (length >= 0) [[likely]]
    {
        out.resize(static_cast<std::size_t>(length));
    }
    else
    {
        WriteTextInto(out, m_Tier, m_Currency, lowestTierIsDecimal);
    }
}

void cCurrencyTier::GenerateText(cSpeedString& out, bool lowestTierIsDecimal) const
{
    GenerateText(out, m_Tier, m_Currency, lowestTierIsDecimal);
}

void cCurrencyTier::GenerateText(cSpeedString& out, int tier, double currency, bool lowestTierIsDecimal)
{
    char text[TEXT_SIZE];
    out.Append(std::string_view(
        text, static_cast<std::size_t>(WriteText(text, tier, currency, lowestTierIsDecimal))));
}

std::string cCurrencyTier::GetTierName(int tier)
{
    char name[TIER_NAME_SIZE];
    return std::string(name, static_cast<std::size_t>(WriteTierName(name, tier)));
}

void cCurrencyTier::AppendTierName(cSpeedString& out, int tier)
{
    char name[TIER_NAME_SIZE];
    out.Append(std::string_view(name, static_cast<std::size_t>(WriteTierName(name, tier))));
}
