/*
 * Turns numbers into text in a buffer the caller supplies; the public writers return the length
 * and add no terminator. Fixed and FixedScaled both lay out an integer that already includes the
 * decimals and then open a gap for the separator, while RoundTrip arranges the shortest digits
 * that read back as the same value. Fixed gets its integer from ScaledDigits, which rounds in
 * exact integer arithmetic. Separators are cut to MAX_SEPARATOR_LENGTH bytes, which bounds the
 * output. The cached separator is filled by RefreshDecimalSeparator and changes only when that
 * runs again.
 */
#include "core/utils/NumberFormat.h"

#include "engine/Settings.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace NumberFormat
{
namespace
{
using uint128 = unsigned __int128;

constexpr std::string_view DEFAULT_SEPARATOR = ".";
constexpr std::size_t MAX_SEPARATOR_LENGTH = 8;

int WriteText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return static_cast<int>(text.size());
}

int WriteNonFinite(char* out, double value)
{
    // NaN has to be tested first: it compares false with everything, so the line below would print
    // it as Infinity.
    if (std::isnan(value))
    {
        return WriteText(out, "NaN");
    }
    return WriteText(out, value < 0 ? "-Infinity" : "Infinity");
}

// Integer multiplication keeps the power exact, which the rounding in ScaledDigits depends on. 128
// bits hold powers up to 10^38.
uint128 Pow10(int exponent)
{
    uint128 result = 1;
    for (int i = 0; i < exponent; ++i)
    {
        result *= 10;
    }
    return result;
}

// Writes n in decimal, zero padded to at least minDigits digits; returns the digit count.
int WriteDigits(char* out, uint128 n, int minDigits)
{
    // The largest 128-bit number has 39 digits, so 48 leaves room for some padding; minDigits must
    // not exceed the array.
    char reversed[48];
    int length = 0;
    do
    {
        reversed[length++] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    while (length < minDigits)
    {
        reversed[length++] = '0';
    }
    for (int i = 0; i < length; ++i)
    {
        out[i] = reversed[length - 1 - i];
    }
    return length;
}

// The two digits of n start at offset 2n: 42 is at offset 84.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes n in decimal, zero padded to at least minDigits digits (at most 20); returns the digit
// count. The common case, a number that fits in 64 bits, stays out of 128-bit division, and writes
// two digits at a time.
int WriteDigits64(char* out, std::uint64_t n, int minDigits)
{
    char reversed[24];
    char* end = reversed + sizeof(reversed);
    char* p = end;
    // Fills the array from its end, two digits a round: 12345 leaves 45, then 23, and the single 1
    // is written after the loop.
    while (n >= 100)
    {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        *--p = DIGIT_PAIRS[pair + 1];
        *--p = DIGIT_PAIRS[pair];
    }
    if (n >= 10)
    {
        const auto pair = static_cast<std::size_t>(n) * 2;
        *--p = DIGIT_PAIRS[pair + 1];
        *--p = DIGIT_PAIRS[pair];
    }
    else
    {
        *--p = static_cast<char>('0' + n);
    }
    while (end - p < minDigits)
    {
        *--p = '0';
    }
    const int length = static_cast<int>(end - p);
    for (int i = 0; i < length; ++i)
    {
        out[i] = p[i];
    }
    return length;
}

// Entry i is 10^i. 10^19 is the last power that fits in 64 bits.
constexpr std::uint64_t POWERS_OF_TEN[] = {1ull,
                                           10ull,
                                           100ull,
                                           1000ull,
                                           10000ull,
                                           100000ull,
                                           1000000ull,
                                           10000000ull,
                                           100000000ull,
                                           1000000000ull,
                                           10000000000ull,
                                           100000000000ull,
                                           1000000000000ull,
                                           10000000000000ull,
                                           100000000000000ull,
                                           1000000000000000ull,
                                           10000000000000000ull,
                                           100000000000000000ull,
                                           1000000000000000000ull,
                                           10000000000000000000ull};

int CountDigits(std::uint64_t n)
{
    int digits = 1;
    // The test against 20 comes first because it keeps the index inside the table; a 20-digit
    // number stops there. Zero counts as one digit.
    while (digits < 20 && n >= POWERS_OF_TEN[digits])
    {
        ++digits;
    }
    return digits;
}

// Writes exactly `count` digits of n (the lowest ones, zero padded) ending just before `end`.
void WriteDigitsBackward(char* end, std::uint64_t n, int count)
{
    while (count >= 2)
    {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        end -= 2;
        end[0] = DIGIT_PAIRS[pair];
        end[1] = DIGIT_PAIRS[pair + 1];
        count -= 2;
    }
    // An odd count leaves one digit at the front. With n = 123 and count 5 the loop writes 23 and
    // 01, and this adds 0, giving 00123.
    if (count == 1)
    {
        end[-1] = static_cast<char>('0' + n % 10);
    }
}

int WriteScaled(char* out, uint128 n, int minDigits)
{
    // The limit of 20 digits keeps the padding inside the 24-character array of WriteDigits64.
    return n <= UINT64_MAX && minDigits <= 20 ? WriteDigits64(out, static_cast<std::uint64_t>(n), minDigits)
                                              : WriteDigits(out, n, minDigits);
}

// The digits of round(magnitude × 10^decimals), halves away from zero, at least decimals + 1 of them.
// The double is split into its integer mantissa and power of two so that the rounding sees the exact
// binary value: 0.125 is a true half at two decimals, 1.005 (really 1.00499...) is not.
int ScaledDigits(char* out, double magnitude, int decimals)
{
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biasedExponent == 0 && fraction == 0)
    {
        // Zero still needs decimals + 1 digits, so that Fixed finds one for the whole part: 000 at
        // two decimals becomes 0.00.
        return WriteDigits64(out, 0, decimals + 1);
    }
    // magnitude = mantissa × 2^shift exactly.
    const std::uint64_t mantissa = biasedExponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    // 1075 is the exponent bias 1023 plus the 52 fraction bits, since the mantissa is taken as a
    // whole number. Subnormals have no implicit leading bit and share the fixed exponent -1074.
    // For 0.125 the biased exponent is 1020, so the mantissa is 2^52 and the shift -55.
    const int shift = biasedExponent == 0 ? -1074 : biasedExponent - 1075;
    if (shift >= 0)
    {
        if (shift <= 20)
        {
            // At most 2^73 × 10^15 < 2^123: fits.
            return WriteScaled(out, (static_cast<uint128>(mantissa) << shift) * Pow10(decimals),
                               decimals + 1);
        }
        // A whole number too large for 128 bits: the C library prints its exact digits, and a whole
        // number has no halves to round.
        int length = std::snprintf(out, BUFFER_SIZE - MAX_DECIMALS - 16, "%.0f", magnitude);
        length = std::max(length, 0);
        // Appending zeros multiplies by 10^decimals without any arithmetic.
        std::memset(out + length, '0', static_cast<std::size_t>(decimals));
        return length + decimals;
    }
    const int rightShift = -shift;
    // Shifting a 64-bit number by 64 or more is undefined, so values below 2^-11 take the 128-bit
    // way even with few decimals. rightShift is at least 1 here, which keeps rightShift - 1 valid.
    if (decimals <= 3 && rightShift < 64)
    {
        // 2^53 × 10^3 < 2^63: the whole sum in 64 bits.
        const std::uint64_t scaled = mantissa * static_cast<std::uint64_t>(Pow10(decimals));
        std::uint64_t whole = scaled >> rightShift;
        const std::uint64_t remainder = scaled & ((std::uint64_t{1} << rightShift) - 1);
        // Half or more rounds up. 0.125 at two decimals is 2^52 × 100 shifted right by 55, which
        // is 12.5: whole is 12, the remainder is exactly half, and the result 13 is written as
        // 013, read as 0.13.
        if (remainder >= (std::uint64_t{1} << (rightShift - 1)))
        {
            ++whole;
        }
        return WriteDigits64(out, whole, decimals + 1);
    }
    const uint128 scaled = static_cast<uint128>(mantissa) * Pow10(decimals); // below 2^103
    uint128 whole = 0;
    // From 128 on the shift would be undefined, and it is not needed: scaled is below 2^103, so
    // the quotient is far under one half and whole stays 0.
    if (rightShift < 128)
    {
        whole = scaled >> rightShift;
        const uint128 remainder = scaled & ((static_cast<uint128>(1) << rightShift) - 1);
        const uint128 half = static_cast<uint128>(1) << (rightShift - 1);
        if (remainder >= half)
        {
            ++whole;
        }
    }
    return WriteScaled(out, whole, decimals + 1);
}

// Shortest round-trip digits of a finite value from the standard library, as sign, digits and the
// decimal exponent of the first digit.
struct ShortestDigits
{
    bool m_bNegative = false;
    // Digits without the point, which is understood to follow the first one: 1234.5 is held as
    // 12345 with count 5 and exponent 3.
    char m_Digits[40] = {};
    int m_iCount = 0;
    int m_iExponent = 0;
};

// The type of value matters: the float 0.1f yields the single digit 1, while the same number
// widened to double would need many more digits.
template <class T> ShortestDigits GetShortestDigits(T value)
{
    ShortestDigits result;
    char text[64];
    const auto converted = std::to_chars(text, text + sizeof(text), value, std::chars_format::scientific);
    const char* p = text;
    const char* end = converted.ptr;
    if (p < end && *p == '-')
    {
        result.m_bNegative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p)
    {
        if (*p != '.')
        {
            result.m_Digits[result.m_iCount++] = *p;
        }
    }
    if (p < end)
    {
        ++p;
        // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
        std::from_chars(*p == '+' ? p + 1 : p, end, result.m_iExponent);
    }
    return result;
}

template <class T> int RoundTripText(char* out, T value, int precision, std::string_view separator)
{
    if (!std::isfinite(value))
    {
        return WriteNonFinite(out, static_cast<double>(value));
    }
    const ShortestDigits digits = GetShortestDigits(value);
    int pos = 0;
    if (digits.m_bNegative)
    {
        out[pos++] = '-';
    }
    // The sign is already written, so negative zero comes out as -0.
    if (digits.m_iCount == 1 && digits.m_Digits[0] == '0')
    {
        out[pos++] = '0';
        return pos;
    }
    const int count = digits.m_iCount;
    const int scale = digits.m_iExponent + 1; // digits before the decimal point
    // Exponent form is for numbers whose plain form would need filler zeros beyond the precision,
    // or more than three zeros after the point. At precision 15, 1e14 is written out and 1e15
    // becomes 1E+15; 0.0001 has scale -3 and stays plain, 0.00001 becomes 1E-05. Taking the larger
    // of count and precision keeps a 16-digit whole number plain when all its digits are
    // significant.
    if (scale > std::max(count, precision) || scale < -3)
    {
        out[pos++] = digits.m_Digits[0];
        if (count > 1)
        {
            pos += WriteText(out + pos, separator);
            std::memcpy(out + pos, digits.m_Digits + 1, static_cast<std::size_t>(count - 1));
            pos += count - 1;
        }
        out[pos++] = 'E';
        out[pos++] = digits.m_iExponent < 0 ? '-' : '+';
        pos += WriteDigits(out + pos, static_cast<uint128>(std::abs(digits.m_iExponent)), 2);
    }
    else if (scale <= 0)
    {
        // Below one: 0.0012 has digits 12 and scale -2, so two zeros go between the separator and
        // the digits.
        out[pos++] = '0';
        pos += WriteText(out + pos, separator);
        std::memset(out + pos, '0', static_cast<std::size_t>(-scale));
        pos += -scale;
        std::memcpy(out + pos, digits.m_Digits, static_cast<std::size_t>(count));
        pos += count;
    }
    else if (scale >= count)
    {
        // A whole number: 1200 has digits 12 and scale 4, so two zeros fill it up.
        std::memcpy(out + pos, digits.m_Digits, static_cast<std::size_t>(count));
        pos += count;
        std::memset(out + pos, '0', static_cast<std::size_t>(scale - count));
        pos += scale - count;
    }
    else
    {
        // The point falls inside the digits: 1234.5 has scale 4, so four digits go before the
        // separator and one after.
        std::memcpy(out + pos, digits.m_Digits, static_cast<std::size_t>(scale));
        pos += scale;
        pos += WriteText(out + pos, separator);
        std::memcpy(out + pos, digits.m_Digits + scale, static_cast<std::size_t>(count - scale));
        pos += count - scale;
    }
    return pos;
}
} // namespace

CachedSeparator g_DecimalSeparator;

void RefreshDecimalSeparator()
{
    const std::string separator = Settings::Get("number.decimal_separator", DEFAULT_SEPARATOR);
    // An empty or overlong setting falls back to the default. The view may point into the local
    // string above, so it is used up before that string goes away.
    const std::string_view chosen =
        separator.empty() || separator.size() > MAX_SEPARATOR_LENGTH ? DEFAULT_SEPARATOR : separator;
    std::memcpy(g_DecimalSeparator.m_Text, chosen.data(), chosen.size());
    g_DecimalSeparator.m_iLength = chosen.size();
    g_DecimalSeparator.m_bRead = true;
}

// The value arrives already multiplied by 10^decimals, so nothing is rounded here. The sign is a
// separate flag, and a zero passed with negative set prints with a minus.
int FixedScaled(char* out, bool negative, std::uint64_t scaled, int decimals, std::string_view separator)
{
    // Written in place, from the last digit back, with no copies: labels call this every frame.
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    separator = separator.substr(0, MAX_SEPARATOR_LENGTH);
    // At least one digit must stand before the separator: 5 at two decimals is widened to 005 and
    // becomes 0.05, while 1234 keeps its four digits and becomes 12.34.
    const int digits = std::max(CountDigits(scaled), decimals + 1);
    const int wholeDigits = digits - decimals;
    int pos = 0;
    if (negative)
    {
        out[pos++] = '-';
    }
    // All digits first, then the decimals move right to make room for the separator (no division by
    // a variable power of ten).
    WriteDigitsBackward(out + pos + digits, scaled, digits);
    if (decimals == 0)
    {
        return pos + digits;
    }
    const int separatorLength = static_cast<int>(separator.size());
    char* decimalsStart = out + pos + wholeDigits;
    // Runs from the last decimal back because source and target overlap; going forward would
    // overwrite decimals not yet moved.
    for (int i = decimals - 1; i >= 0; --i)
    {
        decimalsStart[separatorLength + i] = decimalsStart[i];
    }
    for (int i = 0; i < separatorLength; ++i)
    {
        decimalsStart[i] = separator[static_cast<std::size_t>(i)];
    }
    return pos + digits + separatorLength;
}

int Fixed(char* out, double value, int decimals, std::string_view separator)
{
    if (!std::isfinite(value))
    {
        return WriteNonFinite(out, value);
    }
    decimals = std::clamp(decimals, 0, MAX_DECIMALS);
    separator = separator.substr(0, MAX_SEPARATOR_LENGTH);
    int pos = 0;
    // signbit also catches negative zero, and the sign is written before rounding, so -0.001 at
    // two decimals gives -0.00.
    if (std::signbit(value))
    {
        out[pos++] = '-';
    }
    char digits[BUFFER_SIZE];
    const int count = ScaledDigits(digits, std::fabs(value), decimals);
    // At least 1, because ScaledDigits returns decimals + 1 digits or more for ordinary values.
    const int wholeDigits = count - decimals;
    std::memcpy(out + pos, digits, static_cast<std::size_t>(wholeDigits));
    pos += wholeDigits;
    if (decimals > 0)
    {
        pos += WriteText(out + pos, separator);
        std::memcpy(out + pos, digits + wholeDigits, static_cast<std::size_t>(decimals));
        pos += decimals;
    }
    return pos;
}

int RoundTrip(char* out, double value, std::string_view separator)
{
    return RoundTripText(out, value, 15, separator.substr(0, MAX_SEPARATOR_LENGTH));
}

int RoundTrip(char* out, float value, std::string_view separator)
{
    // The precision decides where exponent form begins: ten million is 1E+07 as a float and
    // 10000000 as a double, whose limit is 15.
    return RoundTripText(out, value, 7, separator.substr(0, MAX_SEPARATOR_LENGTH));
}

int Utf8Prefix(std::string_view text, int characters)
{
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A byte that does not continue a character starts the next one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
        {
            // The cut is made where the next character starts, so all bytes of the last one kept
            // are included. In "né!" a count of 2 returns 3, as é takes two bytes.
            if (seen == characters)
            {
                return static_cast<int>(i);
            }
            ++seen;
        }
    }
    return static_cast<int>(text.size());
}
} // namespace NumberFormat
