/*
 * Checks a text builder that grows on demand, takes text and numbers, replaces parts in place and
 * caches the string it returns. Many cases begin with a tiny capacity so that growth happens while
 * text is being written. Any change has to renew the cached string, so several tests read the
 * text, change it and read again. The tests with decimals depend on a separator shared by the
 * whole program and put it back to its default.
 */
#include "core/utils/cSpeedString.h"

#include "core/utils/NumberFormat.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// Stands for any type that Set() can only write by calling its ToString().
struct HasOwnText
{
    std::string ToString() const { return "own"; }
};

TEST(SpeedStringTest, NewBuilderIsEmpty)
{
    cSpeedString builder(8);
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 8);
    EXPECT_EQ(builder.ToString(), "");
}

TEST(SpeedStringTest, SetTextBecomesTheCachedText)
{
    cSpeedString builder(8);
    builder.Set("abc");
    // Refers to the string inside the builder, so it is compared before the builder changes. An
    // equal address on the next read shows that no new string was made.
    const std::string& first = builder.ToString();
    EXPECT_EQ(first, "abc");
    // The same object until the next change.
    EXPECT_EQ(&builder.ToString(), &first);
    EXPECT_EQ(builder.Length(), 3);
    // The text was read just before, so a cache that was not renewed would still give the three
    // old characters.
    builder.Append(std::string_view("d"));
    EXPECT_EQ(builder.ToString(), "abcd");
    builder.Set("");
    EXPECT_TRUE(builder.IsEmpty());
    builder.Set("x");
    builder.Clear();
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(builder.ToString(), "");
}

TEST(SpeedStringTest, AppendsWholeNumbers)
{
    // The smallest int is the edge case: its magnitude, 2147483648, does not fit in an int, so it
    // cannot simply be negated.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {-7, "-7"},
        {42, "42"},
        {std::numeric_limits<int>::max(), "2147483647"},
        {std::numeric_limits<int>::min(), "-2147483648"},
    };
    cSpeedString builder(1);
    for (const auto& [value, text] : cases)
    {
        builder.Clear().Append(value);
        EXPECT_EQ(builder.ToString(), text);
    }
}

TEST(SpeedStringTest, AppendsGroupedNumbers)
{
    // Groups are counted from the right and the sign is not a digit, so -100000000 gets no
    // separator straight after the minus.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-12345, "-12,345"},
        {999999, "999,999"},
        {1234567, "1,234,567"},
        {-100000000, "-100,000,000"},
        {std::numeric_limits<int>::min(), "-2,147,483,648"},
    };
    cSpeedString builder(1);
    for (const auto& [value, text] : cases)
    {
        builder.Clear().Append(value, ',');
        EXPECT_EQ(builder.ToString(), text);
    }
}

// The new capacity is the larger of twice the old one and the old one plus the characters asked
// for. The single x brings the length to 21, which still fits in 28; ten more make 31 and force
// the step to 56.
TEST(SpeedStringTest, GrowsToAtLeastDouble)
{
    cSpeedString builder(8);
    builder.Append(std::string_view("01234567890123456789"));
    EXPECT_EQ(builder.Capacity(), 28); // 8 + 20 is more than 2 × 8
    builder.Append(std::string_view("x"));
    EXPECT_EQ(builder.Capacity(), 28);
    builder.Append(std::string_view("0123456789"));
    EXPECT_EQ(builder.Capacity(), 56); // 2 × 28 is more than 28 + 10
    EXPECT_EQ(builder.ToString(), "01234567890123456789x0123456789");
    // A number asks for room for the longest number: 4 + 16.
    cSpeedString small(4);
    small.Append(5);
    EXPECT_EQ(small.Capacity(), 20);
}

// Both arguments point into the builder itself, first to its characters and then to its cached
// string. The builder is full or nearly so, and growing must not lose the source before it has
// been copied.
TEST(SpeedStringTest, AppendingItsOwnTextWhileGrowing)
{
    cSpeedString builder(2);
    builder.Set("ab");
    builder.Append(builder.View());
    EXPECT_EQ(builder.ToString(), "abab");
    builder.Append(builder.ToString());
    EXPECT_EQ(builder.ToString(), "abababab");
}

// IsModified() compares with the value from the previous call and remembers the new one, so the
// first call reports a change and a repeat does not. It leaves the comparison to the caller's
// values and is not tied to the text held.
TEST(SpeedStringTest, IsModified)
{
    cSpeedString builder(8);
    EXPECT_TRUE(builder.IsModified(5));
    EXPECT_FALSE(builder.IsModified(5));
    EXPECT_TRUE(builder.IsModified(6));
    EXPECT_TRUE(builder.IsModified(std::numeric_limits<int>::min() + 1));
    EXPECT_TRUE(builder.IsModified(std::string_view("a")));
    EXPECT_FALSE(builder.IsModified(std::string_view("a")));
    EXPECT_TRUE(builder.IsModified(std::string_view("")));
    EXPECT_FALSE(builder.IsModified(std::string_view("")));
}

// The text held at first, what to look for, what to put there, and the text expected afterwards.
struct ReplaceCase
{
    const char* m_Held;
    const char* m_Old;
    const char* m_New;
    const char* m_Result;
};

TEST(SpeedStringTest, Replace)
{
    // In the first row the match fails at index 0 on its second character and must be tried again
    // from index 1, which gives ax. In the fourth row the text grows from 3 to 9 characters. An
    // empty search text changes nothing.
    const ReplaceCase cases[] = {
        {"aab", "ab", "x", "ax"},
        {"aab", "a", "", "b"},
        {"a", "ab", "x", "a"}, // would run past the held characters
        {"aaa", "a", "xyz", "xyzxyzxyz"},
        {"{value} coins", "{value}", "12", "12 coins"},
        {"", "a", "b", ""},
        {"abc", "", "x", "abc"},
    };
    for (const ReplaceCase& c : cases)
    {
        SCOPED_TRACE(c.m_Held);
        cSpeedString builder(2);
        builder.Set(c.m_Held);
        // Fills the cache before the change, so a Replace() that failed to renew it would show the
        // old text.
        builder.ToString();
        builder.Replace(c.m_Old, c.m_New);
        EXPECT_EQ(builder.ToString(), c.m_Result);
        EXPECT_EQ(builder.Length(), static_cast<int>(std::string(c.m_Result).size()));
    }
}

TEST(SpeedStringTest, SetOfSeveralValues)
{
    // Removing the setting is not enough by itself; the refresh makes the number formatting take
    // it up.
    Settings::Remove("number.decimal_separator");
    NumberFormat::RefreshDecimalSeparator();
    cSpeedString builder(4);
    builder.Set(std::string_view("x"), 5);
    EXPECT_EQ(builder.ToString(), "x5");
    // The values are joined with nothing between them: the char is written as a character, and the
    // bool as a capitalised word.
    builder.Set(1, ' ', 2.5, true);
    EXPECT_EQ(builder.ToString(), "1 2.5True");
    builder.Set(std::string("a"), "b", HasOwnText{});
    EXPECT_EQ(builder.ToString(), "abown");
    // A list is written element by element, again without separators.
    builder.Set(std::vector<int>{1, 2, 3});
    EXPECT_EQ(builder.ToString(), "123");
    builder.Set(7);
    EXPECT_EQ(builder.ToString(), "7");
    builder.Set(std::vector<std::string>{"to", "day"});
    EXPECT_EQ(builder.ToString(), "today");
}

TEST(SpeedStringTest, AppendsDecimalsInTheDeviceLanguage)
{
    cSpeedString builder(4);
    // 0.1f must appear in its short form and not as the longer value it has when widened to
    // double. The double nearest to 1.005 lies just below it, so two decimals give 1.00.
    builder.Append(2.5)
        .Append(std::string_view(" "))
        .Append(0.1f)
        .Append(std::string_view(" "))
        .AppendFixed(1.005, 2);
    EXPECT_EQ(builder.ToString(), "2.5 0.1 1.00");
    Settings::Set("number.decimal_separator", ",");
    NumberFormat::RefreshDecimalSeparator();
    // 0.125 is exact in binary and so a true tie, which rounds away from zero to 0,13 where
    // rounding to even would give 0,12.
    builder.Clear().Append(2.5).Append(std::string_view(" ")).AppendFixed(0.125, 2);
    EXPECT_EQ(builder.ToString(), "2,5 0,13");
    Settings::Remove("number.decimal_separator");
    NumberFormat::RefreshDecimalSeparator();
    // The first value is outside the int range and needs the wide form; the unsigned char must be
    // written as the number 7, not as a character.
    builder.Clear().Append(static_cast<long long>(-9000000000)).Append(static_cast<unsigned char>(7));
    EXPECT_EQ(builder.ToString(), "-90000000007");
}
} // namespace
