/*
 * Checks how time away turns into coins. The first tests call the banded sum directly with a rate,
 * a duration and a band list; the next ones drive ResumeGame on a scene's currency manager, where
 * an absence is credited at once or kept as a pending earning until ConsumeOfflineEarning. The
 * last group goes through the time manager, which works out the absence from the time stamp in the
 * player record. The expected figures follow from the fixture's 10 coins a second and its example
 * bands.
 */
#include "tests/core/currency/CurrencyScene.h"

#include "core/cGameplayConfiguration.h"
#include "core/savedata/cSaveDataPlayer.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace CurrencyTest;
using eCurrencies = cCurrencyManager::eCurrencies;

constexpr float MINUTE = 60.0f;
constexpr float HOUR = 3600.0f;

// The banded sum at 10 coins a second with the bands (1 h, 1.0), (2 h, 0.5), (no end, 0.25), below,
// at and above each band's end.
struct BandCase
{
    float m_fSeconds;
    double m_Coins;
};
// For 3 h + 1 s: the first hour pays 36000, the next two hours at half rate pay another 36000, and
// the last second at a quarter pays 2.5, together 72002.5. For 10 h the seven open-ended hours add
// 7 * 3600 * 2.5 = 63000 to the 72000.
const BandCase BAND_CASES[] = {
    {1.0f, 10.0},
    {30 * MINUTE, 18000.0},
    {HOUR - 1, 35990.0},
    {HOUR, 36000.0},
    {HOUR + 1, 36005.0},
    {2 * HOUR, 54000.0},
    {3 * HOUR - 1, 71995.0},
    {3 * HOUR, 72000.0},
    {3 * HOUR + 1, 72002.5},
    {10 * HOUR, 135000.0},
};

// The amounts normalise with the manager's tuning, as they do in the game.
class WithTuning
{
protected:
    WithTuning()
    {
        const cCurrencyTier::Tuning tuning;
        cCurrencyTier::SetTuning(&tuning);
    }
    // The tuning is static, so it is cleared here to keep it from reaching the next test.
    ~WithTuning() { cCurrencyTier::SetTuning(nullptr); }
};

class OfflineBands : public ::testing::TestWithParam<BandCase>, protected WithTuning
{
};

class OfflineBandSum : public ::testing::Test, protected WithTuning
{
};

TEST_P(OfflineBands, PayEachBandAtItsFactor)
{
    const BandCase& c = GetParam();
    const std::vector<cCurrencyManager::cOfflineBand> bands{{1.0f, 1.0f}, {2.0f, 0.5f}, {0.0f, 0.25f}};
    const cCurrencyTier total = cCurrencyManager::CalculateBandedEarnings(Coins(10.0), c.m_fSeconds, bands);
    // The tolerance is relative, one millionth of the expected amount, so the 10 coin row is held
    // as tightly as the 135000 coin row.
    EXPECT_NEAR(ValueOf(total), c.m_Coins, c.m_Coins * 1e-6) << c.m_fSeconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Table, OfflineBands, ::testing::ValuesIn(BAND_CASES));

TEST_F(OfflineBandSum, DamagedOrMissingBandsPayNothingForThem)
{
    const cCurrencyTier rate = Coins(10.0);
    EXPECT_EQ(ValueOf(cCurrencyManager::CalculateBandedEarnings(rate, 3600.0, {})), 0.0);
    // One fault per band: a negative length, a length that is not a number, a negative factor, and
    // a factor that is not a number. None may add to the sum or take from it.
    const std::vector<cCurrencyManager::cOfflineBand> damaged{
        {-2.0f, 1.0f}, {std::nanf(""), 1.0f}, {1.0f, -3.0f}, {0.0f, std::nanf("")}};
    EXPECT_EQ(ValueOf(cCurrencyManager::CalculateBandedEarnings(rate, 7200.0, damaged)), 0.0);
    // A zero-length band in the middle is skipped over.
    const std::vector<cCurrencyManager::cOfflineBand> gap{{0.0f, 5.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    // A length of zero means "no end" only in the last band. Were the leading one read that way,
    // its factor of 5 would pay for both hours; instead the one-hour band pays 36000 and the open
    // last band pays at factor 0.
    EXPECT_DOUBLE_EQ(ValueOf(cCurrencyManager::CalculateBandedEarnings(rate, 7200.0, gap)), 36000.0);
}

TEST_F(OfflineBandSum, YearsAwayPayOnlyWhatTheBandsAllow)
{
    const cCurrencyTier rate = Coins(10.0);
    // The shipped bands: nothing after 12 hours, 5.5 hours of income in all.
    const cCurrencyManager defaults;
    const double tenYears = 10.0 * 365.0 * 86400.0;
    // 5.5 hours of full income is 10 * 5.5 * 3600 = 198000 coins, however long the absence lasts.
    EXPECT_DOUBLE_EQ(
        ValueOf(cCurrencyManager::CalculateBandedEarnings(rate, tenYears, defaults.m_OfflineEarnings)),
        10.0 * 5.5 * 3600.0);
    EXPECT_DOUBLE_EQ(
        ValueOf(cCurrencyManager::CalculateBandedEarnings(rate, FLT_MAX, defaults.m_OfflineEarnings)),
        10.0 * 5.5 * 3600.0);
    // A last band without an end pays for the whole time, and the sum stays a finite amount.
    const std::vector<cCurrencyManager::cOfflineBand> open{{1.0f, 1.0f}, {0.0f, 0.25f}};
    const cCurrencyTier far = cCurrencyManager::CalculateBandedEarnings(rate, FLT_MAX, open);
    EXPECT_TRUE(std::isfinite(far.m_Currency));
    // FLT_MAX is about 3.4e38 seconds, so at 2.5 coins a second the sum is near 8.5e38, which
    // falls in tier 12.
    EXPECT_GT(far.m_Tier, 10);
}

class OfflineEarnings : public Fixture
{
protected:
    double CoinsHeld() const { return ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)); }
    // Gives -1 when nothing is pending, which no real earning can equal, so a missing earning is
    // not mistaken for one of zero coins.
    double Pending() const
    {
        const cCurrencyTier* pending = m_Currencies->GetOfflineEarning();
        return pending == nullptr ? -1.0 : ValueOf(*pending);
    }
};

TEST_F(OfflineEarnings, FiveMinutesAreCreditedAtOnceAndOneSecondMoreWaitsForThePopup)
{
    Build();
    int prompts = 0;
    m_Currencies->m_OfferPromptAfterCredit = [&] { ++prompts; };
    // Five minutes is the last duration credited directly: 300 s * 10 = 3000. One second more
    // makes 3010, which goes to the pending earning and leaves both the balance and the prompt
    // count alone.
    m_Currencies->ResumeGame(5 * MINUTE);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 3000.0);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_EQ(prompts, 1);

    m_Currencies->ResumeGame(5 * MINUTE + 1);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 3000.0);
    EXPECT_DOUBLE_EQ(Pending(), 3010.0);
    EXPECT_EQ(prompts, 1);
}

TEST_F(OfflineEarnings, TheVIPBenefitRaisesEveryOfflineEarning)
{
    Build({.m_bVIP = true});
    m_Currencies->ResumeGame(10 * HOUR);
    // Ten hours pay 135000 by the bands, and the default VIP increase of 0.2 raises that to
    // 162000.
    EXPECT_NEAR(Pending(), 135000.0 * 1.2, 1e-6 * 135000.0);
    cGameplayConfiguration configuration;
    configuration.m_fVIPPass_OfflineEarningsIncrease = 0.5f;
    Main::VIPPassManager->SetConfiguration(&configuration);
    // Collects the first earning so that the next absence starts a new one; otherwise the 27000
    // expected below would be merged into the 162000.
    m_Currencies->ConsumeOfflineEarning(1.0f, false);
    m_Currencies->ResumeGame(30 * MINUTE);
    EXPECT_NEAR(Pending(), 18000.0 * 1.5, 1e-6 * 18000.0);
    // Detaches the local configuration before it goes out of scope, since the scene is torn down
    // only after the test body.
    Main::VIPPassManager->SetConfiguration(nullptr);
}

TEST_F(OfflineEarnings, NothingIsPaidForLessThanASecondOrWithoutIncome)
{
    Build();
    // A pending earning is set up first, so that a later call that wrongly paid, replaced or
    // cleared it would be seen.
    m_Currencies->ResumeGame(2 * HOUR);
    const double pending = Pending();
    m_Currencies->ResumeGame(0.9f);
    m_Rate = Coins(0.0);
    m_Currencies->ResumeGame(2 * HOUR);
    // An unset income function has to count as no income, not be called.
    m_Currencies->m_Income.m_EarnPerSecond = nullptr;
    m_Currencies->ResumeGame(2 * HOUR);
    EXPECT_DOUBLE_EQ(Pending(), pending);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
}

TEST_F(OfflineEarnings, AClockSetBackPaysNothing)
{
    Build();
    m_Currencies->ResumeGame(-3 * HOUR);
    // NaN makes every ordered comparison false, so a plain "less than" test for bad durations
    // would let it through.
    m_Currencies->ResumeGame(std::nanf(""));
    m_Currencies->ResumeGame(-FLT_MAX);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
}

TEST_F(OfflineEarnings, NoBandsInTheDataPayNothing)
{
    Build();
    m_Currencies->m_OfflineEarnings.clear();
    m_Currencies->ResumeGame(2 * HOUR);
    // The short absence takes the direct credit path and the long one before it the pending path;
    // neither may pay without bands.
    m_Currencies->ResumeGame(2 * MINUTE);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
}

TEST_F(OfflineEarnings, TwoLongAbsencesAddUpAndTellThePopup)
{
    Build();
    m_Currencies->ResumeGame(HOUR);
    // No handler yet: merging must not fail.
    m_Currencies->ResumeGame(10 * MINUTE);
    EXPECT_DOUBLE_EQ(Pending(), 36000.0 + 6000.0);
    int merged = 0;
    m_Currencies->OfflineEarningMerged.Add(this, 0, [&] { ++merged; });
    // Even a short one joins the pending earning instead of being credited.
    m_Currencies->ResumeGame(2 * MINUTE);
    EXPECT_EQ(merged, 1);
    // With 36000 and 6000 already waiting, the 2 minutes add 120 * 10 = 1200, for 43200 in all,
    // and the balance stays at zero.
    EXPECT_DOUBLE_EQ(Pending(), 36000.0 + 6000.0 + 1200.0);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
}

TEST_F(OfflineEarnings, CollectingCreditsThePendingEarningOnce)
{
    Build();
    // With nothing pending the result is an empty optional, not a credit of zero.
    EXPECT_FALSE(m_Currencies->ConsumeOfflineEarning(1.0f, false));
    m_Currencies->ResumeGame(HOUR);
    // The multiplier applies to the whole pending earning: 36000 * 3 = 108000, added to the
    // balance and to the lifetime total.
    const std::optional<cCurrencyTier> credit = m_Currencies->ConsumeOfflineEarning(3.0f, false);
    ASSERT_TRUE(credit);
    EXPECT_DOUBLE_EQ(ValueOf(*credit), 108000.0);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 108000.0);
    EXPECT_DOUBLE_EQ(ValueOf(m_Currencies->GetTotalCurrency(eCurrencies::COINS)), 108000.0);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_FALSE(m_Currencies->ConsumeOfflineEarning(3.0f, false));
    EXPECT_DOUBLE_EQ(CoinsHeld(), 108000.0);
}

TEST(WelcomeBackItemId, NamesHowTheEarningWasMultiplied)
{
    EXPECT_EQ(cCurrencyManager::WelcomeBackItemId(1.0f, false), "WelcomeBack");
    EXPECT_EQ(cCurrencyManager::WelcomeBackItemId(1.0f, true), "WelcomeBack");
    // The ad flag counts only when the multiplier is above 1; at 1 or below the plain id is used
    // whatever the flag says.
    EXPECT_EQ(cCurrencyManager::WelcomeBackItemId(0.5f, true), "WelcomeBack");
    EXPECT_EQ(cCurrencyManager::WelcomeBackItemId(3.0f, false), "WelcomeBackGems");
    EXPECT_EQ(cCurrencyManager::WelcomeBackItemId(2.0f, true), "WelcomeBackAd");
}

TEST_F(OfflineEarnings, TheNotificationFigureUsesTheBandsWithoutCrediting)
{
    Build();
    EXPECT_FALSE(m_Currencies->CalculateEarningsOverTime(HOUR)); // no VIP manager
    World::Get().ActiveScene()->CreateObject("VIPPassManager")->AddComponent<cVIPPassManager>();
    ASSERT_TRUE(m_Currencies->CalculateEarningsOverTime(HOUR));
    EXPECT_NEAR(ValueOf(*m_Currencies->CalculateEarningsOverTime(HOUR)), 36000.0 * 1.2, 1e-6 * 36000.0);
    // Less than a second gives a present result of zero, unlike the empty result returned when
    // there is no VIP manager.
    EXPECT_DOUBLE_EQ(ValueOf(*m_Currencies->CalculateEarningsOverTime(0.5f)), 0.0);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
}

// ---- through the time manager ----

class OfflineResume : public OfflineEarnings
{
protected:
    // The player record says the game last saved `seconds` ago.
    void SavedAgo(double seconds)
    {
        // The stamp is taken from the test clock, which stands still, so the absence is exactly
        // the given seconds. A negative argument puts the stamp in the future.
        Main::SaveDataPlayer()->m_TimeStamp = Clock::Now().AddSeconds(-seconds).ToBinary();
    }
};

TEST_F(OfflineResume, RegisteringHandsOverTheTimeSinceTheLastSave)
{
    Build({.m_bTimeManager = true});
    SavedAgo(2 * HOUR);
    // Registering also starts the time manager, which hands over the two hours: 36000 for the
    // first and 18000 for the second at half rate.
    m_Currencies->RegisterResume();
    EXPECT_TRUE(m_Time->IsStarted());
    EXPECT_NEAR(Pending(), 54000.0, 1.0);
    // Once only: a second registration would pay every absence twice.
    m_Currencies->RegisterResume();
    EXPECT_EQ(m_Time->m_ResumeComponents.size(), 1u);
}

TEST_F(OfflineResume, AFirstStartWithoutAStampPaysNothing)
{
    Build({.m_bTimeManager = true});
    m_Currencies->RegisterResume();
    // A stamp of 0 stands for "never saved". The start must write a real one, so that the next
    // absence has something to be measured from.
    EXPECT_NE(Main::SaveDataPlayer()->GetTimeStamp(), 0);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
    EXPECT_DOUBLE_EQ(CoinsHeld(), 0.0);
}

TEST_F(OfflineResume, AStampInTheFutureHandsOverNoTime)
{
    Build({.m_bTimeManager = true});
    SavedAgo(-5 * HOUR);
    // Starts at a value the clamp cannot produce, so the 0 expected below proves that the listener
    // was called.
    float handed = -1.0f;
    struct Listener : IResumeComponent
    {
        float* m_Out;
        void ResumeGame(float seconds) override { *m_Out = seconds; }
    } listener;
    listener.m_Out = &handed;
    // Has to come before RegisterResume, because that call starts the time manager and the absence
    // is handed over then.
    m_Time->RegisterResumeComponent(&listener);
    m_Currencies->RegisterResume();
    EXPECT_EQ(handed, 0.0f);
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
}

TEST_F(OfflineResume, WithoutATimeManagerNothingStarts)
{
    Build();
    Log::Capture capture;
    m_Currencies->RegisterResume();
    EXPECT_TRUE(capture.Contains("there is no time manager"));
    EXPECT_EQ(m_Currencies->GetOfflineEarning(), nullptr);
}
} // namespace
