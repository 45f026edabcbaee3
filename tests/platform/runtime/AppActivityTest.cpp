/*
 * Calls the three static AppActivity entry points against the headless device, then reads the
 * device's journal and the log to see what became of each call.
 */
#include "platform/runtime/AppActivity.h"

#include "tests/platform/runtime/PlatformTestSupport.h"

#include "engine/Log.h"

namespace
{
using namespace PlatformTest;

class Activity : public Fixture
{
};

TEST_F(Activity, EachCallReachesTheActivity)
{
    AppActivity::Awake();
    AppActivity::RemoveSplash();
    AppActivity::ShowShareSheet("Look", "My shop", std::nullopt, "https://example.com/cakeshop");
    const Journal& journal = NativeServices::Device().GetJournal();
    EXPECT_EQ(journal.Count("ActivityAwake"), 1);
    EXPECT_EQ(journal.Count("RemoveSplash"), 1);
    EXPECT_EQ(journal.Count("ShowShareSheet"), 1);
}

TEST_F(Activity, JavaFailuresNeverReachTheCaller)
{
    // The names are the ones the journal counts by, and all three calls are set to fail before the
    // first is made.
    for (const char* call : {"ActivityAwake", "RemoveSplash", "ShowShareSheet"})
    {
        NativeServices::Device().FailCall(call);
    }
    Log::Capture log;
    EXPECT_NO_THROW(AppActivity::Awake());
    EXPECT_NO_THROW(AppActivity::RemoveSplash());
    EXPECT_NO_THROW(AppActivity::ShowShareSheet("Look", "My shop", std::nullopt, "https://example.com"));
    EXPECT_TRUE(log.Contains("awake"));
    // The log uses another name than the journal: the call counted as RemoveSplash is logged as
    // removeTrevalkSplash.
    EXPECT_TRUE(log.Contains("removeTrevalkSplash"));
    EXPECT_FALSE(log.Contains("showShareSheet")); // the player sees that no sheet came up
}
} // namespace
