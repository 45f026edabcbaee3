// Analytics in the whole game, headless: the recorder's file begins with the SDK's start once the
// consent gate lets it, holds no event sent before, and the in-game play time lives in the player
// record across a restart.

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Files.h"
#include "native/AnalyticsRecorder.h"
#include "native/JsonLinesFile.h"
#include "services/analytics/cAnalyticsManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
class AnalyticsGame : public GameFixture
{
protected:
    static std::vector<nlohmann::json> RecordedLines()
    {
        return JsonLinesFile::ReadAll(Paths::Join(Paths::Persistent(), AnalyticsRecorder::FILE_NAME));
    }
};

TEST_F(AnalyticsGame, TheRecorderHearsTheGameOnlyAfterTheSdkStarted)
{
    ASSERT_TRUE(StartSession());
    const cAnalyticsManager* analytics = cAnalyticsManager::Current();
    ASSERT_NE(analytics, nullptr);
    EXPECT_TRUE(analytics->GameAnalyticsEnabled());
    EXPECT_EQ(analytics->EventsDropped(), 0);

    const std::vector<nlohmann::json> lines = RecordedLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["call"], "Initialize");
    int events = 0;
    for (const nlohmann::json& line : lines)
    {
        EXPECT_FALSE(line.contains("dropped")) << line.dump();
        events += line["call"] == "NewDesignEvent" || line["call"] == "NewResourceEvent";
    }
    EXPECT_EQ(events, analytics->EventsSent());
    EXPECT_EQ(analytics->LastEvent(), "AppTime:Loading:FirstTime");
}

TEST_F(AnalyticsGame, PlayTimeIsKeptAcrossARestart)
{
    ASSERT_TRUE(StartSession());
    Frames(20 * 60);
    const double played = cAnalyticsManager::Current()->TotalTimePlayed();
    EXPECT_GE(played, 19.0);
    ASSERT_TRUE(RestartSession());

    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetTotalTimePlayed(), static_cast<std::int32_t>(played));
    EXPECT_GE(cAnalyticsManager::Current()->TotalTimePlayed(), static_cast<std::int32_t>(played));
}
} // namespace
