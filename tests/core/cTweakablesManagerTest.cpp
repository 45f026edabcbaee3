// Reading the "tweakables" set into the tuning values, and telling the registered objects; the
// global text parameters that answer nothing.

#include "core/cTweakablesManager.h"
#include "core/Main.h"
#include "core/cI2GlobalParametersManager.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Log.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Each notification appends the gems value in force at that moment, so the vector shows how many
// updates arrived and what each one saw. Set m_pManager before registering, since both overrides
// dereference it.
struct Recorder : ITweakable
{
    cTweakablesManager* m_pManager = nullptr;
    std::vector<int> m_Gems;
    void RegisterForTweakablesUpdate() override { m_pManager->RegisterForTweakablesUpdate(this); }
    void UpdateTweakables() override { m_Gems.push_back(m_pManager->m_nInitialGems); }
};

std::unique_ptr<cRemoteData> XmlSet(const std::string& text)
{
    // The caller owns the set and hands the manager a raw pointer, so the returned object has to
    // outlive the onRemoteDataProcessed call. A failed SetData marks the test as failed but does
    // not stop it.
    auto set = std::make_unique<cRemoteData>("tweakables", cRemoteData::eFileType::XML, "qvdl001.dat");
    EXPECT_TRUE(set->SetData(text));
    return set;
}

class TweakablesManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    // Runs before the fixture's members are destroyed, so m_Manager still exists while the statics
    // are reset.
    void TearDown() override { StaticState::Reset(); }

    cTweakablesManager m_Manager;
};

TEST_F(TweakablesManagerTest, OnlyInitialGemsGiven)
{
    auto set = XmlSet("<tweakables><InitialGems>12</InitialGems></tweakables>");
    m_Manager.onRemoteDataProcessed(set.get(), "tweakables");
    EXPECT_EQ(m_Manager.m_nInitialGems, 12);
    // Fields the set does not mention keep their starting values, while the quality timer reads 0.
    EXPECT_EQ(m_Manager.m_RateMeRewardAmount, 10);
    EXPECT_EQ(m_Manager.m_NumberOfRunsForRateMe, 5);
    EXPECT_FLOAT_EQ(m_Manager.m_fAndroidHighDeviceScore, 19.5f);
    EXPECT_EQ(m_Manager.GetQualityRemoteTimer(cQualityManager::eQuality::LOW), 0.0f);
    EXPECT_TRUE(m_Manager.HasRemoteDataBeenProcessed());
}

TEST_F(TweakablesManagerTest, BadValuesKeepTheValueInForce)
{
    struct Case
    {
        const char* xml;
        int rateMe;
        int gems;
    };
    // A bad field does not spoil its neighbours: in the second case 1.5 is refused for the
    // whole-number reward, which stays 10, yet " 7 " is read despite its blanks. A negative count,
    // a number beyond the 32-bit limit of 2147483647, a different root element and a bare
    // InitialGems root all leave the gems at 5.
    for (const Case& c : std::vector<Case>{
             {"<tweakables><rateMeReward>abc</rateMeReward></tweakables>", 10, 5},
             {"<tweakables><rateMeReward>1.5</rateMeReward><InitialGems> 7 </InitialGems></tweakables>", 10,
              7},
             {"<tweakables><InitialGems>-3</InitialGems></tweakables>", 10, 5},
             {"<tweakables><InitialGems>99999999999</InitialGems></tweakables>", 10, 5},
             {"<other><InitialGems>12</InitialGems></other>", 10, 5},
             {"<InitialGems>12</InitialGems>", 10, 5},
         })
    {
        // A fresh manager for each case, otherwise the 7 read in the second case would still be in
        // force in the later ones.
        cTweakablesManager manager;
        auto set = XmlSet(c.xml);
        manager.onRemoteDataProcessed(set.get(), "tweakables");
        EXPECT_EQ(manager.m_RateMeRewardAmount, c.rateMe) << c.xml;
        EXPECT_EQ(manager.m_nInitialGems, c.gems) << c.xml;
    }
}

TEST_F(TweakablesManagerTest, TimersAreReadAndBecomeZeroWhenMissing)
{
    auto set = XmlSet("<tweakables><loadingLowTimer>3</loadingLowTimer>"
                      "<loadingHighTimer>1.5</loadingHighTimer></tweakables>");
    m_Manager.onRemoteDataProcessed(set.get(), "tweakables");
    EXPECT_FLOAT_EQ(m_Manager.GetQualityRemoteTimer(cQualityManager::eQuality::LOW), 3.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetQualityRemoteTimer(cQualityManager::eQuality::MEDIUM), 0.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetQualityRemoteTimer(cQualityManager::eQuality::HIGH), 1.5f);
    // Timers do not keep their last value as the gems do: LOW was 3 after the first read and falls
    // to 0 when the next set lacks it.
    auto none = XmlSet("<tweakables/>");
    m_Manager.onRemoteDataProcessed(none.get(), "tweakables");
    EXPECT_FLOAT_EQ(m_Manager.GetQualityRemoteTimer(cQualityManager::eQuality::LOW), 0.0f);
}

TEST_F(TweakablesManagerTest, OtherSetsAreIgnored)
{
    auto set = XmlSet("<tweakables><InitialGems>12</InitialGems></tweakables>");
    // The contents are valid here and only the name differs; the next call has the right name but
    // no set. Neither may change a value or mark the data as processed.
    m_Manager.onRemoteDataProcessed(set.get(), "ads");
    m_Manager.onRemoteDataProcessed(nullptr, "tweakables");
    EXPECT_EQ(m_Manager.m_nInitialGems, 5);
    EXPECT_FALSE(m_Manager.HasRemoteDataBeenProcessed());
}

TEST_F(TweakablesManagerTest, RegistrantsHearAtOnceAndOnEveryRead)
{
    Recorder early;
    early.m_pManager = &m_Manager;
    early.RegisterForTweakablesUpdate();
    // Registering notifies at once, so the starting value 5 is recorded before any set has been
    // read.
    EXPECT_EQ(early.m_Gems, std::vector<int>{5});

    auto set = XmlSet("<tweakables><InitialGems>12</InitialGems></tweakables>");
    m_Manager.onRemoteDataProcessed(set.get(), "tweakables");
    EXPECT_EQ(early.m_Gems, (std::vector<int>{5, 12}));

    // One that registers after the read starts from the read values.
    Recorder late;
    late.m_pManager = &m_Manager;
    late.RegisterForTweakablesUpdate();
    EXPECT_EQ(late.m_Gems, std::vector<int>{12});

    m_Manager.UnregisterForTweakablesUpdate(&early);
    // Calling this directly notifies without a new read. The late recorder goes from one entry to
    // two, while the unregistered one stays at the two it had.
    m_Manager.UpdateTweakables();
    EXPECT_EQ(early.m_Gems.size(), 2u);
    EXPECT_EQ(late.m_Gems.size(), 2u);
}
} // namespace

namespace
{
TEST(I2GlobalParametersTest, AnswersNothingAndTheFirstStaysTheProvider)
{
    cI2GlobalParametersManager first;
    cI2GlobalParametersManager second;
    first.Awake();
    second.Awake();
    EXPECT_EQ(Main::I2GlobalParameters, &first);
    // The capture has to exist before the lookup, whose missing-parameter message it is there to
    // catch.
    Log::Capture capture;
    EXPECT_FALSE(first.GetParameterValue("PLAYER").has_value());
    EXPECT_TRUE(capture.Contains("I2 Global Parameter Value not found: PLAYER!"));
    // Destroying the instance that is not the provider must leave the pointer alone; only the
    // provider's own OnDestroy clears it.
    second.OnDestroy();
    EXPECT_EQ(Main::I2GlobalParameters, &first);
    first.OnDestroy();
    EXPECT_EQ(Main::I2GlobalParameters, nullptr);
}
} // namespace
