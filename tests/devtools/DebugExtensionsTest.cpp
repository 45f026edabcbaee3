/*
 * Checks the logging helpers that put a category tag in front of a message, the form the debug
 * console splits again. Each test captures the log, calls helpers and compares the captured lines
 * in order of the calls. Together they cover text, numbers, strings, no message and null messages
 * for the categories.
 */
#include "devtools/DebugExtensions.h"

#include <gtest/gtest.h>

namespace
{
TEST(DebugExtensionsTest, CategoryTagsPrefixTheMessage)
{
    // Collects what is logged during its lifetime, so it must be created before the helpers run.
    // Each line is a pair of level and text.
    Log::Capture capture;
    DebugExtensions::LogQuality("Level set to HIGH");
    DebugExtensions::LogAds();
    DebugExtensions::LogVIPPass(42);
    DebugExtensions::LogAchievement(std::string("First merge"));
    // Stops the test if the count is wrong, because the lines below are read by index.
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[0].second, "$!$Quality$!$Level set to HIGH");
    EXPECT_EQ(capture.Lines()[1].second, "$!$Adverts$!$");
    // The number is turned into text straight after the tag.
    EXPECT_EQ(capture.Lines()[2].second, "$!$VipPass$!$42");
    EXPECT_EQ(capture.Lines()[3].second, "$!$Achievements$!$First merge");
    EXPECT_EQ(capture.Lines()[0].first, Log::eLevel::INFO);
}

TEST(DebugExtensionsTest, EveryCategoryHasItsText)
{
    Log::Capture capture;
    DebugExtensions::LogAds("m");
    DebugExtensions::LogPhysics("m");
    DebugExtensions::LogAI("m");
    DebugExtensions::LogSpam("m");
    DebugExtensions::LogThemes("m");
    DebugExtensions::LogQuality("m");
    DebugExtensions::LogCrossPromo("m");
    DebugExtensions::LogNotification("m");
    DebugExtensions::LogVIPPass("m");
    DebugExtensions::LogAchievement("m");
    DebugExtensions::LogCTA("m");
    // Paired with the calls above by position, so a new category has to go in at the same place in
    // both lists and raise the count. The tag text is not always the function's name: LogAds()
    // writes Adverts and LogAchievement() writes Achievements.
    const char* expected[] = {"Adverts",    "Physics",      "AI",      "Spam",         "Themes", "Quality",
                              "CrossPromo", "Notification", "VipPass", "Achievements", "CTA"};
    ASSERT_EQ(capture.Lines().size(), 11u);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ(capture.Lines()[i].second, std::string("$!$") + expected[i] + "$!$m");
    }
}

// Every category, in each of its forms: a message, no message, nullptr and a null text pointer.
// The last three write the tag alone (a null text once ended in strlen).
TEST(DebugExtensionsTest, EveryCategoryWritesTheTagAloneForNoOrANullMessage)
{
    // One category with a plain function pointer for each way to call its helper. Lambdas without
    // captures convert to such pointers, which lets a single table hold helpers that take
    // different kinds of argument.
    struct Category
    {
        const char* m_sText;
        // Also called with a null pointer below, which then arrives typed as const char*.
        void (*m_Message)(const char*);
        void (*m_None)();
        // Passes the literal nullptr, whose type is its own and not const char*, so it checks a
        // separate case from a null text pointer.
        void (*m_Null)();
    };
    const Category categories[] = {
        {"Adverts", [](const char* m) { DebugExtensions::LogAds(m); }, [] { DebugExtensions::LogAds(); },
         [] { DebugExtensions::LogAds(nullptr); }},
        {"Physics", [](const char* m) { DebugExtensions::LogPhysics(m); },
         [] { DebugExtensions::LogPhysics(); }, [] { DebugExtensions::LogPhysics(nullptr); }},
        {"AI", [](const char* m) { DebugExtensions::LogAI(m); }, [] { DebugExtensions::LogAI(); },
         [] { DebugExtensions::LogAI(nullptr); }},
        {"Spam", [](const char* m) { DebugExtensions::LogSpam(m); }, [] { DebugExtensions::LogSpam(); },
         [] { DebugExtensions::LogSpam(nullptr); }},
        {"Themes", [](const char* m) { DebugExtensions::LogThemes(m); }, [] { DebugExtensions::LogThemes(); },
         [] { DebugExtensions::LogThemes(nullptr); }},
        {"Quality", [](const char* m) { DebugExtensions::LogQuality(m); },
         [] { DebugExtensions::LogQuality(); }, [] { DebugExtensions::LogQuality(nullptr); }},
        {"CrossPromo", [](const char* m) { DebugExtensions::LogCrossPromo(m); },
         [] { DebugExtensions::LogCrossPromo(); }, [] { DebugExtensions::LogCrossPromo(nullptr); }},
        {"Notification", [](const char* m) { DebugExtensions::LogNotification(m); },
         [] { DebugExtensions::LogNotification(); }, [] { DebugExtensions::LogNotification(nullptr); }},
        {"VipPass", [](const char* m) { DebugExtensions::LogVIPPass(m); },
         [] { DebugExtensions::LogVIPPass(); }, [] { DebugExtensions::LogVIPPass(nullptr); }},
        {"Achievements", [](const char* m) { DebugExtensions::LogAchievement(m); },
         [] { DebugExtensions::LogAchievement(); }, [] { DebugExtensions::LogAchievement(nullptr); }},
        {"CTA", [](const char* m) { DebugExtensions::LogCTA(m); }, [] { DebugExtensions::LogCTA(); },
         [] { DebugExtensions::LogCTA(nullptr); }},
    };
    for (const Category& category : categories)
    {
        SCOPED_TRACE(category.m_sText);
        // Made anew for each category, so the line indexes below start from 0 every time.
        Log::Capture capture;
        const std::string tag = std::string("$!$") + category.m_sText + "$!$";
        category.m_Message("text");
        category.m_None();
        category.m_Null();
        category.m_Message(nullptr);
        ASSERT_EQ(capture.Lines().size(), 4u);
        EXPECT_EQ(capture.Lines()[0].second, tag + "text");
        for (std::size_t i = 1; i < 4; ++i)
        {
            EXPECT_EQ(capture.Lines()[i].second, tag);
            EXPECT_EQ(capture.Lines()[i].first, Log::eLevel::INFO);
        }
    }
}
} // namespace
