// The part of the dump that a script's repeated checks build: for every key of the real game's dump
// it shows what the whole dump shows, and it goes back to the whole dump when its section stops
// writing the key or when no section writes it.

#include "app/HeadlessDump.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class HeadlessDumpTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        HeadlessDump::RegisterGameSections();
        ASSERT_TRUE(StartSession());
    }
};

TEST_F(HeadlessDumpTest, EveryKeyOfTheGameShowsWhatTheWholeDumpShows)
{
    Frames(30); // past the first frames, so that the values move between the builds below
    const nlohmann::ordered_json whole = HeadlessDump::Build();
    ASSERT_GT(whole.size(), 20u);
    for (const auto& [key, value] : whole.items())
    {
        HeadlessDump::KeyDump part(key);
        const nlohmann::ordered_json now = HeadlessDump::Build();
        EXPECT_EQ(part.Build(), now) << key << ": the first build is the whole dump";
        EXPECT_FALSE(part.LastWasPartial()) << key;
        Frames(7);
        const nlohmann::ordered_json again = HeadlessDump::Build();
        const nlohmann::ordered_json seen = part.Build();
        EXPECT_TRUE(part.LastWasPartial()) << key;
        ASSERT_TRUE(seen.contains(key)) << key;
        EXPECT_EQ(seen[key], again[key]) << key;
    }
}

TEST_F(HeadlessDumpTest, AKeyNoSectionWritesGetsTheWholeDumpEachTime)
{
    HeadlessDump::KeyDump part("noSuchKey");
    for (int build = 0; build < 3; ++build)
    {
        EXPECT_EQ(part.Build(), HeadlessDump::Build());
        EXPECT_FALSE(part.LastWasPartial());
    }
}

TEST_F(HeadlessDumpTest, AKeyItsSectionStopsWritingIsLookedForInTheWholeDumpAgain)
{
    // A section of the test's own, writing the key only while asked to; afterwards it writes nothing.
    auto writes = std::make_shared<int>(0);
    HeadlessDump::AddSection("keyDumpTest",
                             [writes](nlohmann::ordered_json& out)
                             {
                                 if (*writes > 0)
                                 {
                                     out["keyDumpTest"] = *writes;
                                 }
                             });
    HeadlessDump::KeyDump part("keyDumpTest");
    struct sStep
    {
        int m_iWrites; // 0: the section writes nothing
        bool m_bPartial;
    };
    const sStep steps[] = {
        {0, false}, // not written: whole dump
        {1, false}, // written for the first time: whole dump, which finds the section
        {2, true},  // then only the section
        {3, true},  //
        {0, false}, // no longer written: whole dump again, which finds nothing
        {0, false}, //
        {4, false}, // written again: found again
        {5, true},  //
    };
    for (const sStep& step : steps)
    {
        *writes = step.m_iWrites;
        const nlohmann::ordered_json seen = part.Build();
        EXPECT_EQ(part.LastWasPartial(), step.m_bPartial) << step.m_iWrites;
        if (step.m_iWrites > 0)
        {
            EXPECT_EQ(seen.value("keyDumpTest", 0), step.m_iWrites);
        }
        else
        {
            EXPECT_EQ(seen, HeadlessDump::Build());
        }
    }
    *writes = 0;
}
} // namespace
