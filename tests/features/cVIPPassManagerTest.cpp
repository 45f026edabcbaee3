/*
 * Checks the benefits of the VIP pass and its daily gems, with the clock held at a fixed moment in
 * a fixed time zone. The benefit tests need only a manager and a configuration, which the manager
 * reads anew at each call, so a field changed later shows at once. The gem tests also load the
 * save data and the gems account; a payment then moves the balance, the announced amounts and the
 * stamp in the player record together. That stamp decides whether the day is already paid.
 */
#include "features/cVIPPassManager.h"

#include "core/Main.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "engine/Clock.h"
#include "tests/core/savedata/StoreSaveScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// 2026-01-31 17:30:00 UTC, 18:30 in Paris.
constexpr double START_UNIX_SECONDS = 1769880600.0;
constexpr double HOUR = 3600.0;

class VIPPassManagerTest : public StoreSave::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Clock::Set(START_UNIX_SECONDS);
        Clock::SetTimeZone("Europe/Paris");
    }
    void TearDown() override
    {
        Fixture::TearDown();
        // The time zone and the clock are shared by the whole process, so both are put back;
        // otherwise later tests would go on at the fixed moment.
        Clock::SetTimeZone("");
        Clock::UseSystem();
    }

    // The save data (player, statistics, store), the gems account and the VIP manager, loaded.
    void BuildGame()
    {
        Build();
        GameObject* save = m_Manager->GetGameObject();
        m_Player = save->AddComponent<cSaveDataComponent_Player>();
        m_Player->SetSaveKey("Player");
        MakeManager();
        Frame();
        // A fatal assertion in a helper leaves only the helper, so a test body still runs on after
        // a failure here.
        ASSERT_NE(Main::Gems, nullptr);
        ASSERT_TRUE(Main::Gems->IsConnected());
    }

    void MakeManager()
    {
        Scene* scene = World::Get().CreateScene("VIP");
        m_VIP = scene->CreateObject("VIPPassManager")->AddComponent<cVIPPassManager>();
        m_VIP->SetConfiguration(&m_Configuration);
        m_VIP->m_OnDailyGemsPaid = [this](std::int32_t gems) { m_Announced.push_back(gems); };
    }

    std::int32_t Gems() const { return m_Store->GetCurrency("Gems"); }

    cGameplayConfiguration m_Configuration;
    cSaveDataComponent_Player* m_Player = nullptr;
    cVIPPassManager* m_VIP = nullptr;
    std::vector<std::int32_t> m_Announced;
};

TEST_F(VIPPassManagerTest, RegistersAndGivesTheDefaultBenefits)
{
    MakeManager();
    EXPECT_EQ(Main::VIPPassManager, m_VIP);
    EXPECT_FALSE(m_VIP->CanShowAds());
    EXPECT_TRUE(m_VIP->CanSkipUpgradeTimer());
    EXPECT_FLOAT_EQ(m_VIP->GetEarningTimeAdjustment(), 0.5f);
    EXPECT_FLOAT_EQ(m_VIP->GetOfflineEarningsIncrease(), 1.2f);
    EXPECT_EQ(m_VIP->GetExtraSlots(), 2);

    // Without a configuration handed over, the code's defaults apply.
    m_VIP->SetConfiguration(nullptr);
    EXPECT_FLOAT_EQ(m_VIP->GetEarningTimeAdjustment(), 0.5f);
    EXPECT_FLOAT_EQ(m_VIP->GetOfflineEarningsIncrease(), 1.2f);
    EXPECT_EQ(m_VIP->GetExtraSlots(), 2);
    EXPECT_TRUE(m_VIP->CanSkipUpgradeTimer());
}

TEST_F(VIPPassManagerTest, TheBenefitsFollowTheConfiguration)
{
    MakeManager();
    m_Configuration.m_bSkipUpgradeTimers = false;
    m_Configuration.m_fVIPPass_CustomerEatingSpeedIncrease = 0.25f;
    m_Configuration.m_fVIPPass_OfflineEarningsIncrease = 0.5f;
    m_Configuration.m_iVIPPass_NumberOfExtraSlots = 4;
    EXPECT_FALSE(m_VIP->CanSkipUpgradeTimer());
    // The eating increase is taken off one and the offline increase is added to one: 1 - 0.25 =
    // 0.75 and 1 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(m_VIP->GetEarningTimeAdjustment(), 0.75f);
    EXPECT_FLOAT_EQ(m_VIP->GetOfflineEarningsIncrease(), 1.5f);
    EXPECT_EQ(m_VIP->GetExtraSlots(), 4);
}

// One damaged configuration with the three benefits expected from it. Fields that the damage
// leaves alone keep their defaults, hence the repeated 0.5, 1.2 and 2.
struct DamagedCase
{
    const char* m_sName;
    std::function<void(cGameplayConfiguration&)> m_Damage;
    float m_fEarningTime;
    float m_fOffline;
    std::int32_t m_iSlots;
};

class DamagedBenefits : public VIPPassManagerTest, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedBenefits, ABenefitNeverWorksAgainstThePlayer)
{
    MakeManager();
    GetParam().m_Damage(m_Configuration);
    EXPECT_FLOAT_EQ(m_VIP->GetEarningTimeAdjustment(), GetParam().m_fEarningTime);
    EXPECT_FLOAT_EQ(m_VIP->GetOfflineEarningsIncrease(), GetParam().m_fOffline);
    EXPECT_EQ(m_VIP->GetExtraSlots(), GetParam().m_iSlots);
}

// The plain sums for the eating time would be 1 - 1 = 0, 1 - 3 = -2 and 1 + 0.5 = 1.5; they have
// to end at the minimum, the minimum and 1. An offline increase of -2 would give -1 and has to end
// at 1, and -3 slots at 0.
INSTANTIATE_TEST_SUITE_P(
    VIPPassManager, DamagedBenefits,
    ::testing::Values(
        DamagedCase{"EatingTakesNoTime", [](auto& c) { c.m_fVIPPass_CustomerEatingSpeedIncrease = 1.0f; },
                    cVIPPassManager::MIN_EARNING_TIME_ADJUSTMENT, 1.2f, 2},
        DamagedCase{"EatingBackwards", [](auto& c) { c.m_fVIPPass_CustomerEatingSpeedIncrease = 3.0f; },
                    cVIPPassManager::MIN_EARNING_TIME_ADJUSTMENT, 1.2f, 2},
        DamagedCase{"EatingSlower", [](auto& c) { c.m_fVIPPass_CustomerEatingSpeedIncrease = -0.5f; }, 1.0f,
                    1.2f, 2},
        DamagedCase{"NotANumber",
                    [](auto& c)
                    {
                        // NaN fails every ordered comparison, so a plain range check could let it
                        // through, and infinity must not become a huge multiplier. Both count as
                        // no benefit, a factor of 1.
                        c.m_fVIPPass_CustomerEatingSpeedIncrease = std::numeric_limits<float>::quiet_NaN();
                        c.m_fVIPPass_OfflineEarningsIncrease = std::numeric_limits<float>::infinity();
                    },
                    1.0f, 1.0f, 2},
        DamagedCase{"OfflinePenalty", [](auto& c) { c.m_fVIPPass_OfflineEarningsIncrease = -2.0f; }, 0.5f,
                    1.0f, 2},
        DamagedCase{"SlotsTakenAway", [](auto& c) { c.m_iVIPPass_NumberOfExtraSlots = -3; }, 0.5f, 1.2f, 0}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.m_sName); });

TEST_F(VIPPassManagerTest, DailyGemsArePaidOnceADay)
{
    BuildGame();
    const std::int32_t before = Gems();
    EXPECT_TRUE(m_VIP->CheckForFreeGems());
    EXPECT_EQ(Gems(), before + 10);
    EXPECT_EQ(m_Announced, (std::vector<std::int32_t>{10}));
    EXPECT_NE(m_Player->GetSaveData().m_VIPDailyRewardTimeStamp, 0);

    // The title screen again, later the same day: nothing more.
    Clock::Advance(5 * HOUR);
    EXPECT_FALSE(m_VIP->CheckForFreeGems());
    EXPECT_EQ(Gems(), before + 10);

    // Past local midnight (00:30 in Paris): the next day's gems.
    Clock::Advance(1 * HOUR);
    // Six hours after the start it is 23:30 UTC on the same date but already 1 February in Paris,
    // so this holds only if days are counted in local time.
    EXPECT_TRUE(m_VIP->CheckForFreeGems());
    EXPECT_EQ(Gems(), before + 20);
    EXPECT_EQ(m_Announced, (std::vector<std::int32_t>{10, 10}));
}

TEST_F(VIPPassManagerTest, TheDailyStampSurvivesARestart)
{
    BuildGame();
    EXPECT_TRUE(m_VIP->CheckForFreeGems());
    ASSERT_TRUE(m_Manager->SaveGame());
    const std::int32_t paid = Gems();

    // After the restart the player component and the manager have to be added again, under the
    // same key as in BuildGame and before the frame, so that the saved stamp finds its record.
    Restart();
    m_Player = m_Manager->GetGameObject()->AddComponent<cSaveDataComponent_Player>();
    m_Player->SetSaveKey("Player");
    MakeManager();
    Frame();
    EXPECT_FALSE(m_VIP->CheckForFreeGems());
    EXPECT_EQ(Gems(), paid);
}

TEST_F(VIPPassManagerTest, TheConfiguredAmountIsPaid)
{
    BuildGame();
    m_Configuration.m_iVIPPass_GemsPerDay = 25;
    const std::int32_t before = Gems();
    EXPECT_TRUE(m_VIP->CheckForFreeGems());
    EXPECT_EQ(Gems(), before + 25);
}

TEST_F(VIPPassManagerTest, NothingIsPaidOrStampedWithoutAPositiveAmount)
{
    BuildGame();
    const std::int32_t before = Gems();
    for (std::int32_t amount : {0, -10})
    {
        m_Configuration.m_iVIPPass_GemsPerDay = amount;
        EXPECT_FALSE(m_VIP->CheckForFreeGems());
        EXPECT_EQ(Gems(), before);
        // A negative amount must not take gems away, and the stamp still at zero shows that the
        // day has not been used up.
        EXPECT_EQ(m_Player->GetSaveData().m_VIPDailyRewardTimeStamp, 0);
    }
    EXPECT_TRUE(m_Announced.empty());
}

TEST_F(VIPPassManagerTest, WithoutTheGemsAccountTheDayIsKeptForLater)
{
    BuildGame();
    cCurrencyDealer* gems = Main::Gems;
    Main::Gems = nullptr;
    Log::Capture capture;
    EXPECT_FALSE(m_VIP->CheckForFreeGems());
    EXPECT_TRUE(capture.Contains("VIP daily reward of 10 gems held back"));
    // The stamp is written only with a payment, which is why the call below still pays on the same
    // day.
    EXPECT_EQ(m_Player->GetSaveData().m_VIPDailyRewardTimeStamp, 0);

    Main::Gems = gems;
    EXPECT_TRUE(m_VIP->CheckForFreeGems());
}

TEST_F(VIPPassManagerTest, WithoutThePlayerRecordNothingHappens)
{
    Build();
    MakeManager();
    Frame();
    EXPECT_EQ(Main::SaveDataPlayer(), nullptr);
    EXPECT_FALSE(m_VIP->CheckForFreeGems());
    EXPECT_TRUE(m_Announced.empty());
}
} // namespace
