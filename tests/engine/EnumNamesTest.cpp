#include "engine/EnumNames.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
enum class eColour
{
    RED = 0,
    GREEN = 1,
    BLUE = 2,
    COUNT = 3,
};

// COUNT has no row on purpose: it shows as the fallback and cannot be parsed.
constexpr EnumName<eColour> COLOUR_NAMES[] = {
    {eColour::RED, "RED"},
    {eColour::GREEN, "GREEN"},
    {eColour::BLUE, "BLUE"},
};

// Both directions work at compile time, so a header may keep a constexpr name function.
static_assert(std::string_view(EnumNames::Name(COLOUR_NAMES, eColour::GREEN)) == "GREEN");
static_assert(EnumNames::Parse(COLOUR_NAMES, "BLUE") == eColour::BLUE);

TEST(EnumNamesTest, NamesEveryRowAndGivesTheCallersFallbackForTheRest)
{
    for (const EnumName<eColour>& row : COLOUR_NAMES)
    {
        EXPECT_STREQ(EnumNames::Name(COLOUR_NAMES, row.m_Value), row.m_sName);
        EXPECT_EQ(EnumNames::Parse(COLOUR_NAMES, row.m_sName), row.m_Value);
    }
    EXPECT_STREQ(EnumNames::Name(COLOUR_NAMES, eColour::COUNT), "?");
    EXPECT_STREQ(EnumNames::Name(COLOUR_NAMES, static_cast<eColour>(-7), "UNKNOWN"), "UNKNOWN");
    EXPECT_EQ(EnumNames::Name(COLOUR_NAMES, static_cast<eColour>(99), nullptr), nullptr);
}

TEST(EnumNamesTest, ParsesOnlyTheExactName)
{
    const char* const unknown[] = {"", "red", "RED ", " RED", "COUNT", "PURPLE"};
    for (const char* text : unknown)
    {
        EXPECT_FALSE(EnumNames::Parse(COLOUR_NAMES, text).has_value()) << '"' << text << '"';
    }
    const std::string owned = "GREEN";
    EXPECT_EQ(EnumNames::Parse(COLOUR_NAMES, owned), eColour::GREEN);
}
} // namespace
