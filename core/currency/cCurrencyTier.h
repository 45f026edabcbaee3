#pragma once
// Big-number amounts of coins and likes. An amount is a mantissa and a tier, worth
// mantissa × M^tier, where M (the tier multiplier) and the band a normalised mantissa lies in come
// from the currency manager's tuning. Rules:
// - Operators never change their operands: each returns a new, normalised amount. Only Set and
//   CalculateTier change an amount in place.
// - Normalisation happens only while the currency manager has handed over its tuning (SetTuning);
//   amounts made before that stay as they were made. Arithmetic without tuning uses the defaults
//   (M = 1000, mantissas from 1 to 1000).
// - A mantissa moves k tiers by one division or multiplication by M^k (from a table), not k steps of
//   M: one rounding instead of k, and the same cost for any distance.
// - Comparisons bring both mantissas to the lower of the two tiers. There is no operator==: two
//   amounts of the same value may differ in tier and mantissa; compare with CompareTo.
// - Main thread only, like the rest of the game's state.
// - Display texts cut the mantissa to two decimals and add the tier's name ("", "K", "M", "B", "T",
//   "AA", "AB", ... "ZZ", "BAA", ...), with the device language's decimal separator.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

class cSpeedString;

class cCurrencyTier
{
public:
    // The band of a normalised mantissa: [lower, higher).
    struct Range
    {
        int lower = 1;
        int higher = 1000;
    };
    // The big-number constants (editor data of the currency manager).
    struct Tuning
    {
        int m_TierMultiplier = 1000;
        Range m_TierRange;
    };

    // The currency manager hands its tuning here when it is created and null when it goes. The values
    // are copied when handed over (the pointer need not stay valid): hand them over again after
    // changing them. Tuning with a multiplier below 2 or an upper bound below 1 cannot be used (it
    // would never settle): it is logged and treated as none.
    static void SetTuning(const Tuning* tuning);
    // The values in force (as last handed over), or null when there is no usable tuning.
    static const Tuning* GetTuning();

    int m_Tier = 0;
    double m_Currency = 0.0;

    // (0, 0.0).
    cCurrencyTier() = default;
    // Stores both, normalising when calculateTier is set.
    cCurrencyTier(int tier, double currency, bool calculateTier);

    void Set(int tier, double currency, bool calculateTier);

    // Brings the mantissa into the tuning's band by moving the tier (never below 0). Does nothing
    // without tuning, or for a mantissa that is not a finite number.
    static void CalculateTier(int& tier, double& currency);

    // The mantissa expressed at another tier (divided by M^k to move k tiers up, multiplied by M^k to
    // move k tiers down).
    static double BringToTier(double currency, int fromTier, int toTier);

    // The operators run inline, as amounts are added, compared and multiplied in every frame: the
    // common cases (tiers within the table's reach, at most one step of normalisation) without a call;
    // the others out of line, with the same results.
    cCurrencyTier operator*(float f) const
    {
        return Normalised<eSteps::OFTEN_UP>(m_Tier, m_Currency * static_cast<double>(f));
    }
    cCurrencyTier operator/(float d) const
    {
        return Normalised<eSteps::OFTEN_UP>(m_Tier, m_Currency / static_cast<double>(d));
    }
    // Both brought to the higher tier, mantissas added.
    cCurrencyTier operator+(const cCurrencyTier& other) const
    {
        AtTopTier operands;
        return ToTopTier(other, operands)
                   ? Normalised<eSteps::RARELY_UP>(operands.m_iTier, operands.m_Left + operands.m_Right)
                   : SumFar(other);
    }
    cCurrencyTier operator-(const cCurrencyTier& other) const
    {
        AtTopTier operands;
        return ToTopTier(other, operands)
                   ? Normalised<eSteps::RARELY_UP>(operands.m_iTier, operands.m_Left - operands.m_Right)
                   : DifferenceFar(other);
    }
    // The ratio of the two values as a plain number (at tier 0, then normalised).
    cCurrencyTier operator/(const cCurrencyTier& other) const
    {
        const PowerTable& table = s_Table;
        const std::int64_t distance = static_cast<std::int64_t>(m_Tier) - other.m_Tier;
        const auto row = static_cast<std::uint64_t>(distance + PowerTable::DISTANCE_REACH);
        if (row >= PowerTable::DISTANCE_COUNT) [[unlikely]]
        {
            return QuotientFar(other);
        }
        // The same two divisions on either road, so that which tier is the higher (for mixed tiers a
        // coin toss) only picks their divisors:
        // - this tier the higher (or the same): this mantissa times M^k over the other's (the quotient
        //   at tier 0), then over M^steps. The steps are known before the quotient is: k when this
        //   mantissa is not below the other's, else one fewer, which is what normalised mantissas give;
        //   the result is checked below.
        // - this tier the lower: this mantissa over M^k (at the other's tier), then over the other's
        //   mantissa, staying at tier 0.
        const bool lower = distance < 0;
        const bool smaller = m_Currency < other.m_Currency;
        const int steps = lower ? 0 : static_cast<int>(distance) - (((distance > 0) & smaller) ? 1 : 0);
        const double first =
            m_Currency * table.m_LeftFactors[row] / Pick(lower, table.m_RightFactors[row], other.m_Currency);
        const double mantissa = first / Pick(lower, other.m_Currency, table.m_Powers[steps]);
        // Settled when it is what the step-by-step normalisation gives: the quotient between the bounds
        // of these steps (clear of the lower one, so that no rounded bound hides fewer steps) and the
        // mantissa in the band (anything finite below higher at tier 0). A lower tier's first result is
        // held to the same bounds as a quotient at tier 0, which only ever sends more cases the long way.
        // Everything else, and tuning that does not normalise quickly, goes the step-by-step road.
        const bool settled = (first >= table.m_StepLowBounds[steps]) & (first < table.m_UpBounds[steps]) &
                             (mantissa < table.m_Higher) & (mantissa >= table.m_StepFloors[steps]);
        if (!settled) [[unlikely]]
        {
            return QuotientFar(other);
        }
        return Raw(steps, mantissa);
    }

    // Inline, as comparisons run in every price check and sort: the mantissa of the higher tier is
    // multiplied up to the other's tier (the same as bringing the left one to the right one's tier,
    // with an exact product where the quotient would be rounded).
    bool operator<(const cCurrencyTier& other) const
    {
        double left = 0;
        double right = 0;
        return AtCommonTier(other, left, right) ? left < right : CompareFar(*this, other, eComparison::LESS);
    }
    bool operator>(const cCurrencyTier& other) const
    {
        double left = 0;
        double right = 0;
        return AtCommonTier(other, left, right) ? left > right
                                                : CompareFar(*this, other, eComparison::GREATER);
    }
    bool operator<=(const cCurrencyTier& other) const
    {
        double left = 0;
        double right = 0;
        return AtCommonTier(other, left, right) ? left <= right
                                                : CompareFar(*this, other, eComparison::LESS_EQUAL);
    }
    bool operator>=(const cCurrencyTier& other) const
    {
        double left = 0;
        double right = 0;
        return AtCommonTier(other, left, right) ? left >= right
                                                : CompareFar(*this, other, eComparison::GREATER_EQUAL);
    }

    // 1 when other < this, -1 when other > this, else 0.
    int CompareTo(const cCurrencyTier& other) const;

    // Display text: with decimals ("1.50K", "12.3M", "123B") from tier 1 up or when
    // lowestTierIsDecimal is set, else a whole number at tier 0 ("1000").
    std::string GenerateText(bool lowestTierIsDecimal) const;
    static std::string GenerateText(int tier, double currency, bool lowestTierIsDecimal);
    // The same text in place of what `out` held, in its own room: a text that is kept and shown again
    // (a balance's) is rewritten on every change without a string made and dropped each time.
    void GenerateText(std::string& out, bool lowestTierIsDecimal) const;
    // The same text appended to a builder, allocating nothing once the builder has grown.
    void GenerateText(cSpeedString& out, bool lowestTierIsDecimal) const;
    static void GenerateText(cSpeedString& out, int tier, double currency, bool lowestTierIsDecimal);

    // The tier's suffix: "", "K", "M", "B", "T" for tiers 0 to 4, then two or more letters counting
    // from "AA" at tier 5 ("" for a negative tier).
    static std::string GetTierName(int tier);
    static void AppendTierName(cSpeedString& out, int tier);

    template <class V> void Visit(V& v)
    {
        v("m_Tier", m_Tier);
        v("m_Currency", m_Currency);
    }

    // The table of the tuning in force that the operators read: M^k and the band's bounds at every
    // distance, so that moving a mantissa k tiers is one division or multiplication, and normalising
    // counts its steps with comparisons. SetTuning builds it again; it is first built from the default
    // tuning at start, before any other file's static initialiser runs (cCurrencyTier.cpp), as the
    // comparisons read its factor rows without asking whether it is built.
    struct PowerTable
    {
        static constexpr int POWER_COUNT = 128;

        int m_iFinitePowers = 0; // M^k is finite for every k below this
        bool m_bBuilt = false;
        bool m_bNormalise = false;       // the currency manager's tuning is in force
        bool m_bStepStaysInBand = false; // one step up from higher lands at lower or above
        bool m_bQuickNormalise = false;  // normalising, one step stays in the band, and lower is above 0
        double m_Multiplier = 0;
        double m_Lower = 0;
        double m_Higher = 0;
        double m_OneStepBound = 0; // a mantissa in [lower, this) needs at most one step up
        // The bits of lower, and the bits of higher less those: while normalising quickly (lower above
        // 0, higher above lower), a mantissa lies in the band when its bits less lower's are below this.
        std::uint64_t m_iLowerBits = 0;
        std::uint64_t m_iBandBits = 0;
        std::uint64_t m_iOneStepBits = 0;      // the same for [lower, the one-step bound)
        double m_Powers[POWER_COUNT] = {};     // M^k
        double m_UpBounds[POWER_COUNT] = {};   // higher × M^k
        double m_DownBounds[POWER_COUNT] = {}; // lower / M^k
        // By a mantissa's binary exponent (its bits' 11 after the sign): the fewest steps k from 1 with
        // 2^exponent below higher × M^k, where the search for a mantissa's steps up can start.
        static constexpr int EXPONENT_COUNT = 2048;
        std::uint8_t m_UpSearchStarts[EXPONENT_COUNT] = {};
        // Where a quotient moved k steps up from tier 0 is settled without the step-by-step road: the
        // quotient at or above the first bound (higher × M^(k-1), a little above it from two steps on, as
        // the bounds are rounded; anything finite at 0 steps; nothing without quick normalising) and
        // below higher × M^k, the mantissa at or above the second (lower; anything finite at 0 steps).
        double m_StepLowBounds[POWER_COUNT] = {};
        double m_StepFloors[POWER_COUNT] = {};
        // The factors that bring two mantissas to the lower of their tiers, by the left tier minus the
        // right one plus the reach: M^k for the mantissa of the higher tier, 1 for the other. M^k is
        // finite up to k = 33 for every multiplier an int holds ((2^31)^33 = 2^1023), so the rows reach
        // as far for every tuning, and the operators check a distance against a constant rather than
        // read the reach from memory: in a loop of comparisons that is one load in seven fewer.
        static constexpr int DISTANCE_REACH = 33;
        static constexpr int DISTANCE_COUNT = 2 * DISTANCE_REACH + 1;
        double m_LeftFactors[DISTANCE_COUNT] = {};
        double m_RightFactors[DISTANCE_COUNT] = {};
    };

private:
    // How often a result needs a step up: rarely for sums and differences (only when the two mantissas
    // of the same tier add past higher), often for products and quotients.
    enum class eSteps
    {
        RARELY_UP,
        OFTEN_UP,
    };

    // Picks one of two doubles by a condition without a branch.
    static double Pick(bool condition, double whenTrue, double whenFalse)
    {
        const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(condition ? 1 : 0);
        return std::bit_cast<double>((std::bit_cast<std::uint64_t>(whenTrue) & mask) |
                                     (std::bit_cast<std::uint64_t>(whenFalse) & ~mask));
    }

    static cCurrencyTier Raw(int tier, double currency)
    {
        cCurrencyTier amount;
        amount.m_Tier = tier;
        amount.m_Currency = currency;
        return amount;
    }

    // The amount of a mantissa and a tier, normalised as CalculateTier does. The common cases inline:
    // a tier the table reaches with a mantissa in the band or at most one step above it, or below zero
    // (a difference that came out negative, which goes all the way down to tier 0). Everything else
    // (no tuning, an endless mantissa, several steps) goes out of line.
    template <eSteps Steps> static cCurrencyTier Normalised(int tier, double currency)
    {
        const PowerTable& table = s_Table;
        const bool inReach = static_cast<unsigned>(tier) < static_cast<unsigned>(table.m_iFinitePowers);
        if constexpr (Steps == eSteps::RARELY_UP)
        {
            // Most sums land in the band already, where nothing moves: one comparison of the bits
            // (from lower up, doubles without their sign bit order like their bit patterns; a negative
            // mantissa's, NaN's and infinity's lie beyond the band's).
            const bool inBand =
                std::bit_cast<std::uint64_t>(currency) - table.m_iLowerBits < table.m_iBandBits;
            if (table.m_bQuickNormalise & inReach & inBand) [[likely]]
            {
                return Raw(tier, currency);
            }
        }
        else
        {
            // Most products land in the band or one step above it: the same comparison of the bits,
            // and the step up picked by a bit mask (see below).
            const bool inOneStep =
                std::bit_cast<std::uint64_t>(currency) - table.m_iLowerBits < table.m_iOneStepBits;
            if (table.m_bQuickNormalise & inReach & inOneStep) [[likely]]
            {
                const bool up = currency >= table.m_Higher;
                return Raw(tier + (up ? 1 : 0), Pick(up, currency / table.m_Multiplier, currency));
            }
        }
        const bool inOneStep = (currency >= table.m_Lower) & (currency < table.m_OneStepBound);
        const bool negative = (currency < 0) & (currency >= -std::numeric_limits<double>::max());
        if (!(table.m_bQuickNormalise & inReach & (inOneStep | negative))) [[unlikely]]
        {
            return NormalisedFar(tier, currency);
        }
        // A product's step up is worked out before the comparison is known and picked by a bit mask:
        // a product steps up about as often as not, so a branch would be guessed wrong. A sum's step
        // up is rare and keeps its branch, which saves the division.
        const bool up = currency >= table.m_Higher;
        double stepped = currency;
        if constexpr (Steps == eSteps::OFTEN_UP)
        {
            stepped = Pick(up, currency / table.m_Multiplier, currency);
        }
        else if (up)
        {
            stepped = currency / table.m_Multiplier;
        }
        // (A negative mantissa never steps up.)
        return Raw(negative ? 0 : tier + (up ? 1 : 0), negative ? currency * table.m_Powers[tier] : stepped);
    }
    // The uncommon cases of a normalisation: several steps up or down.
    static cCurrencyTier NormalisedFar(int tier, double currency);

    // Both mantissas of an addition or subtraction at the higher of the two tiers.
    struct AtTopTier
    {
        int m_iTier = 0;
        double m_Left = 0;
        double m_Right = 0;
    };
    // Only the operand of the lower tier moves (the other would divide by M^0 = 1, which changes
    // nothing): one division. False when the tiers lie too far apart for the table (or before it is
    // built).
    bool ToTopTier(const cCurrencyTier& other, AtTopTier& operands) const
    {
        const std::int64_t distance = static_cast<std::int64_t>(m_Tier) - other.m_Tier;
        const std::int64_t steps = distance < 0 ? -distance : distance;
        if (steps >= s_Table.m_iFinitePowers)
        {
            return false;
        }
        const bool leftMoves = distance < 0;
        const double moved = (leftMoves ? m_Currency : other.m_Currency) / s_Table.m_Powers[steps];
        operands.m_iTier = leftMoves ? other.m_Tier : m_Tier;
        operands.m_Left = leftMoves ? moved : m_Currency;
        operands.m_Right = leftMoves ? other.m_Currency : moved;
        return true;
    }
    // The sum, difference and ratio of amounts whose tiers lie too far apart for the table (or of any
    // amounts before it is built).
    cCurrencyTier SumFar(const cCurrencyTier& other) const;
    cCurrencyTier DifferenceFar(const cCurrencyTier& other) const;
    cCurrencyTier QuotientFar(const cCurrencyTier& other) const;

    // Both mantissas at the lower of the two tiers; false when the tiers lie too far apart for the
    // table's rows.
    // One subtraction gives the row of both factors (M^k for the higher tier's mantissa, 1 for the
    // other, an exact product), so no branch asks which tier is the higher: in a sort that is as good
    // as a coin toss.
    bool AtCommonTier(const cCurrencyTier& other, double& left, double& right) const
    {
        const auto row = static_cast<std::uint64_t>(static_cast<std::int64_t>(m_Tier) - other.m_Tier +
                                                    PowerTable::DISTANCE_REACH);
        if (row >= PowerTable::DISTANCE_COUNT)
        {
            return false;
        }
        left = m_Currency * s_Table.m_LeftFactors[row];
        right = other.m_Currency * s_Table.m_RightFactors[row];
        return true;
    }
    enum class eComparison
    {
        LESS,
        GREATER,
        LESS_EQUAL,
        GREATER_EQUAL,
    };
    // The comparison of amounts whose tiers lie too far apart for the table (or of any amounts before
    // the table is built): the left mantissa brought to the right one's tier.
    static bool CompareFar(const cCurrencyTier& left, const cCurrencyTier& right, eComparison comparison);

    // The table, built on first use when no tuning was handed over yet.
    static const PowerTable& BuiltTable();

    // Amounts are main-thread only, like the rest of the game's state.
    static PowerTable s_Table;
};

// Zero before any code runs; built from the default tuning at start (cCurrencyTier.cpp).
constinit inline cCurrencyTier::PowerTable cCurrencyTier::s_Table;
