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

    cCurrencyTier operator*(float f) const;
    cCurrencyTier operator/(float d) const;
    // Both brought to the higher tier, mantissas added.
    cCurrencyTier operator+(const cCurrencyTier& other) const;
    cCurrencyTier operator-(const cCurrencyTier& other) const;
    // The ratio of the two values as a plain number (at tier 0, then normalised).
    cCurrencyTier operator/(const cCurrencyTier& other) const;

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

private:
    // Both mantissas at the lower of the two tiers, from the table of M^k of the tuning in force;
    // false when the tiers lie too far apart for the table (or before it is built).
    bool AtCommonTier(const cCurrencyTier& other, double& left, double& right) const
    {
        const long long up = m_Tier > other.m_Tier ? static_cast<long long>(m_Tier) - other.m_Tier : 0;
        const long long down = other.m_Tier > m_Tier ? static_cast<long long>(other.m_Tier) - m_Tier : 0;
        if ((up >= s_iFinitePowers) | (down >= s_iFinitePowers))
        {
            return false;
        }
        left = m_Currency * s_Powers[up];
        right = other.m_Currency * s_Powers[down];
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

    // M^k of the tuning in force, for k below s_iFinitePowers (0 until the first SetTuning).
    static inline const double* s_Powers = nullptr;
    static inline int s_iFinitePowers = 0;
};
