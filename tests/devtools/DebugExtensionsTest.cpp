#include "devtools/DebugExtensions.h"

#include <gtest/gtest.h>

namespace
{
TEST(DebugExtensionsTest, CategoryTagsPrefixTheMessage)
{
    Log::Capture capture;
    DebugExtensions::LogQuality("Level set to HIGH");
    DebugExtensions::LogAds();
    DebugExtensions::LogVIPPass(42);
    DebugExtensions::LogAchievement(std::string("First merge"));
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[0].second, "$!$Quality$!$Level set to HIGH");
    EXPECT_EQ(capture.Lines()[1].second, "$!$Adverts$!$");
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
    const char* expected[] = {"Adverts",    "Physics",      "AI",      "Spam",         "Themes", "Quality",
                              "CrossPromo", "Notification", "VipPass", "Achievements", "CTA"};
    ASSERT_EQ(capture.Lines().size(), 11u);
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ(capture.Lines()[i].second, std::string("$!$") + expected[i] + "$!$m");
    }
}
} // namespace
