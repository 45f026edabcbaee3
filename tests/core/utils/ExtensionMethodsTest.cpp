/*
 * Checks that shortening a text counts characters instead of bytes and accepts lengths that are
 * too large or negative, and that clearing empties a string.
 */
#include "core/utils/ExtensionMethods.h"

#include <gtest/gtest.h>

namespace
{
TEST(ExtensionMethodsTest, Truncate)
{
    EXPECT_EQ(ExtensionMethods::Truncate("hello", 3), "hel");
    EXPECT_EQ(ExtensionMethods::Truncate("hi", 5), "hi");
    EXPECT_EQ(ExtensionMethods::Truncate("hi", 2), "hi");
    EXPECT_EQ(ExtensionMethods::Truncate("", 2), "");
    EXPECT_EQ(ExtensionMethods::Truncate("hello", -1), "");
    // Whole characters only.
    EXPECT_EQ(ExtensionMethods::Truncate("h\xC3\xA9llo", 2), "h\xC3\xA9");
}

TEST(ExtensionMethodsTest, Clear)
{
    std::string builder = "abc";
    ExtensionMethods::Clear(&builder);
    EXPECT_TRUE(builder.empty());
    // Passing null must simply return; the test passes if this line does not crash.
    ExtensionMethods::Clear(nullptr);
}
} // namespace
