/*
 * Checks the recorders that turn analytics and crash calls into JSON lines, and the line file
 * beneath them. Each test makes calls in a fixed order, then reads the lines back by index or by
 * call name, so a line's position is part of what is checked. The clock is held at one instant,
 * which lets time stamps be compared exactly.
 */
#include "native/AnalyticsRecorder.h"
#include "native/CrashRecorder.h"
#include "native/JsonLinesFile.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class RecordersTest : public ::testing::Test
{
protected:
    void SetUp() override { Clock::Set(1'767'268'800.0); } // 2026-01-01 12:00:00 UTC
    // The fixed time is process-wide, so it must be given back or later tests would run with a
    // stopped clock.
    void TearDown() override { Clock::UseSystem(); }
    TempFolder m_Folder;
};

TEST_F(RecordersTest, AnalyticsWritesOneParseableLinePerCallWithTheDeviceTime)
{
    const std::string path = m_Folder.File("analytics.jsonl");
    AnalyticsRecorder recorder(path);
    recorder.Initialize();
    recorder.NewDesignEvent("Video:Watched:Spinner", std::nullopt, {});
    recorder.NewDesignEvent("LevelUp:3", 3.0f,
                            {{"TotalInGameTime", std::int32_t{120}},
                             {"MaxCakeTier", std::int32_t{4}},
                             {"CoinsBalanceReadable", std::string("1.5K")},
                             {"CoinsBalancePercent", 0.25f}});
    recorder.NewResourceEvent(AnalyticsSdk::eFlowType::SINK, "Gems", 5.0f, "Boost", "IncomeDouble", {});
    recorder.LogEvent("att_tracking", "s_choice", "disabled");

    // Starts at -1 so that the 0 below can only have been written by ReadAll.
    int bad = -1;
    const auto lines = JsonLinesFile::ReadAll(path, &bad);
    EXPECT_EQ(bad, 0);
    // Initialize writes a line too: 1 for it, 2 design events, 1 resource event and 1 LogEvent
    // make 5. The first design event is therefore at index 1.
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines)
    {
        EXPECT_EQ(line["time"], "2026-01-01T12:00:00Z");
        EXPECT_DOUBLE_EQ(line["unix"].get<double>(), 1'767'268'800.0);
    }
    EXPECT_EQ(lines[1]["name"], "Video:Watched:Spinner");
    // An event without a value still has the key, holding null.
    EXPECT_TRUE(lines[1]["value"].is_null());
    EXPECT_EQ(lines[2]["value"], 3.0);
    EXPECT_EQ(lines[2]["fields"]["CoinsBalanceReadable"], "1.5K");
    EXPECT_EQ(lines[3]["flow"], "sink");
    EXPECT_EQ(lines[3]["item_id"], "IncomeDouble");
    EXPECT_EQ(lines[4]["service"], "firebase");
    EXPECT_EQ(lines[4]["parameters"]["s_choice"], "disabled");

    // The file keeps the fields in the order the game built them.
    const std::string text = *Files::ReadText(path);
    // Searched in the raw text because nlohmann::json sorts object keys by default. Alphabetical
    // order would be the exact reverse of these three and fail both checks.
    EXPECT_LT(text.find("TotalInGameTime"), text.find("MaxCakeTier"));
    EXPECT_LT(text.find("MaxCakeTier"), text.find("CoinsBalanceReadable"));
}

TEST_F(RecordersTest, AnalyticsEventsThatTheServicesWouldNotSendAreMarkedDropped)
{
    AnalyticsRecorder recorder("");
    recorder.NewDesignEvent("Too:Early", std::nullopt, {});
    recorder.SetAnalyticsCollectionEnabled(false);
    recorder.LogEvent("att_tracking", "s_choice", "enabled");
    // One event came before Initialize and one after collection was switched off. Dropped events
    // are still kept as lines, with the reason in "dropped".
    EXPECT_EQ(recorder.DroppedEvents(), 2);
    EXPECT_EQ(recorder.SentEvents(), 0);
    EXPECT_EQ(recorder.LinesOf("NewDesignEvent").at(0)["dropped"], "not initialised");
    EXPECT_EQ(recorder.LinesOf("LogEvent").at(0)["dropped"], "collection off");
    recorder.Initialize();
    // The test does not switch collection back on, yet this design event counts as sent once
    // Initialize has run. JSON has no NaN, so the field becomes null. The line is at index 1
    // because the dropped event still holds index 0.
    recorder.NewDesignEvent("On:Time", std::nullopt, {{"NaN", std::nanf("")}});
    EXPECT_EQ(recorder.SentEvents(), 1);
    EXPECT_TRUE(recorder.LinesOf("NewDesignEvent").at(1)["fields"]["NaN"].is_null());
}

TEST_F(RecordersTest, CrashReportsFromAnyThreadBecomeLines)
{
    const std::string path = m_Folder.File("crashes.jsonl");
    CrashRecorder recorder(path);
    EXPECT_EQ(recorder.CheckAndFixDependencies(), 0);
    recorder.LogException("LoggedException", "Index was outside the bounds", "at cSlot.OnMerge()\nat ...");
    std::thread other([&] { recorder.LogException("NullReferenceException", "boom", "at worker"); });
    // Joined before anything else is recorded, so the worker's report is surely the third line.
    other.join();
    recorder.SetCrashlyticsCollectionEnabled(false);
    recorder.Log("kept while collection is off");

    int bad = -1;
    const auto lines = JsonLinesFile::ReadAll(path, &bad);
    EXPECT_EQ(bad, 0);
    // The dependency check and the collection switch are lines as well, so the last message is at
    // index 4. It is written although collection is off, and says so.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1]["type"], "LoggedException");
    EXPECT_EQ(lines[1]["time"], "2026-01-01T12:00:00Z");
    EXPECT_EQ(lines[2]["thread"], "other"); // the device clock belongs to the main thread
    EXPECT_EQ(lines[4]["collection"], false);
    EXPECT_EQ(recorder.ExceptionCount(), 2);
}

TEST_F(RecordersTest, JsonLinesSkipTornLinesAndRotatePastTheLimit)
{
    const std::string path = m_Folder.File("events.jsonl");
    // One whole line, then one cut off in the middle as an interrupted write would leave it.
    // ReadAll returns the first and counts the second as bad.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("{\"a\":1}\n{\"torn\":")));
    JsonLinesFile file(path, 64);
    int bad = 0;
    EXPECT_EQ(JsonLinesFile::ReadAll(path, &bad).size(), 1u);
    EXPECT_EQ(bad, 1);

    for (int i = 0; i < 10; ++i)
    {
        // A record takes about 33 bytes with its newline, so two do not fit in the limit of 64 and
        // the file has to rotate again and again.
        ASSERT_TRUE(file.Append(nlohmann::json{{"n", i}, {"pad", "xxxxxxxxxxxxxxxx"}}));
    }
    EXPECT_TRUE(Files::Exists(path + ".old"));
    const auto lines = JsonLinesFile::ReadAll(path, &bad);
    ASSERT_FALSE(lines.empty());
    // Older records may have moved out with a rotation, so only the newest is sure to be in the
    // current file.
    EXPECT_EQ(lines.back()["n"], 9);
    EXPECT_LE(Files::ReadText(path)->size(), 64u);
}

TEST_F(RecordersTest, UnwritableFileIsOneLogLineNotAFailure)
{
    Log::Capture capture;
    JsonLinesFile file("/proc/cakeshop-cannot-write/events.jsonl");
    EXPECT_FALSE(file.Append(nlohmann::json{{"a", 1}}));
    // The second failure is returned to the caller again but not logged again, so a lasting fault
    // does not flood the log.
    EXPECT_FALSE(file.Append(nlohmann::json{{"a", 2}}));
    EXPECT_EQ(capture.Count("Cannot append"), 1);
}
} // namespace
