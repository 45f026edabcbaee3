/*
 * Pins down the exact text produced for numbers, both with a fixed count of decimals and in the
 * form that reads back to the same value. Two small wrappers turn the formatter's buffer and
 * returned length into strings, and tables of values and expected texts run through them. The
 * remaining tests cover the decimal separator taken from the settings, which is shared state, and
 * cutting UTF-8 text by characters.
 */
#include "core/utils/NumberFormat.h"

#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{
// The string is built from the returned length, so the buffer needs no terminating zero.
std::string Fixed(double value, int decimals, std::string_view separator = ".")
{
    char text[NumberFormat::BUFFER_SIZE];
    return std::string(text, static_cast<std::size_t>(NumberFormat::Fixed(text, value, decimals, separator)));
}

// T decides how many digits are needed, so a float must not be widened to double on the way in.
template <class T> std::string RoundTrip(T value, std::string_view separator = ".")
{
    char text[NumberFormat::BUFFER_SIZE];
    return std::string(text, static_cast<std::size_t>(NumberFormat::RoundTrip(text, value, separator)));
}

struct FixedCase
{
    double m_Value;
    int m_iDecimals;
    const char* m_Text;
};

TEST(NumberFormatTest, FixedRoundsTheExactValueHalvesAwayFromZero)
{
    // Several rows guard against shortcuts. 0.49999999999999994 is the double just below 0.5, and
    // adding 0.5 before cutting would wrongly give 1. The literal 9007199254740993.0 has no exact
    // double and is already ...992 before formatting. -0.001 keeps its sign although its digits
    // round to zero.
    const FixedCase cases[] = {
        {0.125, 2, "0.13"}, // a true half
        {0.375, 2, "0.38"},
        {1.005, 2, "1.00"}, // really 1.00499...
        {0.045, 2, "0.04"}, // really 0.04499...
        {2.5, 0, "3"},
        {3.5, 0, "4"},
        {4.5, 0, "5"},
        {0.5, 0, "1"},
        {0.49999999999999994, 0, "0"},
        {-2.5, 0, "-3"},
        {-0.001, 2, "-0.00"},
        {0, 2, "0.00"},
        {0, 0, "0"},
        {123.456, 2, "123.46"},
        {999.995, 2, "1000.00"}, // really 999.995000000000004...
        {1.5, 2, "1.50"},
        {12.3, 0, "12"},
        {1e20, 2, "100000000000000000000.00"},
        {5e-324, 2, "0.00"},
        {9007199254740993.0, 1, "9007199254740992.0"},
        {0.1, 15, "0.100000000000000"},
        {2.5, 40, "2.500000000000000"}, // at most 15 decimals
    };
    for (const FixedCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Value << " F" << c.m_iDecimals);
        EXPECT_EQ(Fixed(c.m_Value, c.m_iDecimals), c.m_Text);
    }
    // The separator replaces the point alone, while NaN and infinity ignore the decimals asked
    // for.
    EXPECT_EQ(Fixed(1.5, 2, ","), "1,50");
    EXPECT_EQ(Fixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(Fixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(NumberFormatTest, FixedWritesHugeWholeNumbersInFull)
{
    // The largest double has 309 digits before the point, so 400 leaves room for sign and
    // decimals.
    char expected[400];
    std::snprintf(expected, sizeof(expected), "%.0f.00", 1e300);
    EXPECT_EQ(Fixed(1e300, 2), expected);
    std::snprintf(expected, sizeof(expected), "-%.0f", std::numeric_limits<double>::max());
    EXPECT_EQ(Fixed(-std::numeric_limits<double>::max(), 0), expected);
}

TEST(NumberFormatTest, RoundTripTextsOfDoubles)
{
    // When the exponent form starts depends on the digits needed: 1e15 already uses it, while the
    // 17 digits of 12345678901234568 are written in full and switch one power higher. On the small
    // side, 0.0001 stays plain and 0.00001 becomes 1E-05.
    const std::pair<double, const char*> cases[] = {
        {812.5, "812.5"},
        {3, "3"},
        {1000, "1000"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345.67, "123456789012345.67"},
        {12345678901234568.0, "12345678901234568"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000123, "0.000123"},
        {1.5e-7, "1.5E-07"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {-0.0, "-0"},
        {-2.5, "-2.5"},
    };
    for (const auto& [value, text] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(RoundTrip(value), text);
        // Negative zero equals zero here, so its sign is checked by the text comparison alone.
        EXPECT_EQ(std::strtod(RoundTrip(value).c_str(), nullptr), value);
    }
    EXPECT_EQ(RoundTrip(2.5, ","), "2,5");
    EXPECT_EQ(RoundTrip(std::numeric_limits<double>::infinity()), "Infinity");
}

TEST(NumberFormatTest, RoundTripTextsOfFloats)
{
    // Floats switch sooner: 1e7f becomes 1E+07, yet 16777216 stays in full because it needs eight
    // digits.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
    };
    for (const auto& [value, text] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(RoundTrip(value), text);
    }
}

TEST(NumberFormatTest, DecimalSeparatorSetting)
{
    Settings::Remove("number.decimal_separator");
    // The formatter picks up a changed setting through this refresh, so one follows each change
    // below.
    NumberFormat::RefreshDecimalSeparator();
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ".");
    Settings::Set("number.decimal_separator", ",");
    NumberFormat::RefreshDecimalSeparator();
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ",");
    // An empty separator, like the overlong one after it, falls back to the point.
    Settings::Set("number.decimal_separator", "");
    NumberFormat::RefreshDecimalSeparator();
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ".");
    Settings::Set("number.decimal_separator", "far too long a separator");
    NumberFormat::RefreshDecimalSeparator();
    EXPECT_EQ(NumberFormat::DecimalSeparator(), ".");
    // Settings outlive the test, so the default is restored for whatever runs next.
    Settings::Remove("number.decimal_separator");
    NumberFormat::RefreshDecimalSeparator();
}

TEST(NumberFormatTest, Utf8PrefixCountsCharacters)
{
    EXPECT_EQ(NumberFormat::Utf8Prefix("12.34", 4), 4);
    // The literal is split because \xAB would otherwise swallow the 5 and 0 as further hex digits.
    // Three characters take 1 + 2 + 1 bytes, giving 4.
    EXPECT_EQ(NumberFormat::Utf8Prefix("1\xD9\xAB"
                                       "50",
                                       3),
              4);
    EXPECT_EQ(NumberFormat::Utf8Prefix("ab", 5), 2);
    EXPECT_EQ(NumberFormat::Utf8Prefix("ab", 0), 0);
}
} // namespace
