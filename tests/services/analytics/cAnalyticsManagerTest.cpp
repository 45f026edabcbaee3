// The game's events as the recorder receives them: names, values and fields in order, the resource
// events' optional fields, and the play-time counter over a long career.

#include "services/analytics/cAnalyticsManager.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "native/AnalyticsRecorder.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using eItem = cAnalyticsManager::eCustomResourceItemType;
using eCurrency = cAnalyticsManager::eCustomResourceCurrency;
using eFlow = cAnalyticsManager::eFlowType;
using nlohmann::ordered_json;

// These tests drive one cAnalyticsManager whose SDK is replaced by an in-memory recorder, then
// compare the JSON lines it collected with what each call should have sent. SetUp puts the save
// data, currency and analytics components on one object, opens the consent gate and plants a known
// player level, cake level and play time, which come back in the expected names, values and
// fields. Most tests pass a call through Sent, which empties the recorder first and hands back the
// resulting line. The play-time tests bypass the recorder and read the manager's counter or the
// player record.
class cAnalyticsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject* object = World::Get().CreateScene("Test")->CreateObject("Services");
        // Record() dereferences Main::SaveDataPlayer(), so the save data has to be in place before
        // the levels are set below.
        object->AddComponent<cSaveDataComponent_Player>();
        object->AddComponent<cCurrencyManager>();
        m_Manager = object->AddComponent<cAnalyticsManager>();
        m_Manager->SetSdk(&m_Recorder);
        m_Manager->OnConsentBypassed();
        // Drops whatever the SDK's start recorded. TheStoreTapCountSendsNothing looks at the
        // recorder without going through Sent, so a leftover start line would fail it.
        m_Recorder.Clear();
        // Both levels are stored counting from zero and sent counting from one: 4 becomes
        // "LevelUp:5" with value 5.0, and 6 becomes "CakeLevelUp:7".
        Record().m_Level = 4;                 // "PlayerLevel" 5
        Record().m_HighestMergeItemLevel = 6; // "MaxCakeTier" 7
        m_Manager->LoadTotalTimePlayed(1234);
    }

    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }

    // The one event line the call sent.
    ordered_json Sent(const std::function<void()>& call)
    {
        m_Recorder.Clear();
        call();
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // cannot be used in a function that returns one. The line below therefore has to cope with
        // an empty recorder itself.
        EXPECT_EQ(m_Recorder.Lines().size(), 1u);
        return m_Recorder.Lines().empty() ? ordered_json() : m_Recorder.Lines().back();
    }
    // The order is meaningful because ordered_json keeps keys as they were inserted; plain
    // nlohmann::json would sort them by name and hide a change of order.
    static std::vector<std::string> FieldNames(const ordered_json& line)
    {
        std::vector<std::string> names;
        for (const auto& [name, value] : line["fields"].items())
        {
            names.push_back(name);
        }
        return names;
    }

    TempFolder m_Folder;
    // Declared after m_Folder because members are built in declaration order and this one takes
    // the folder's path; it is also torn down before the folder goes.
    StaticState m_Statics{m_Folder.Path()};
    AnalyticsRecorder m_Recorder{""};
    cAnalyticsManager* m_Manager = nullptr;
};

TEST_F(cAnalyticsManagerTest, DesignEventNamesAndValues)
{
    struct Case
    {
        std::function<void(cAnalyticsManager&)> call;
        std::string name;
        // A number must match, nullptr means the event carries a null value, and a string such as
        // "any" marks a value that is not compared.
        ordered_json value;
    };
    // The 5.0 of the mission, balloon and trash events is the player level from SetUp (4 + 1), not
    // one of the arguments: TrashUsed(2) still sends 5.0. The like and rate choices send 1.0 or
    // 0.0 instead. In the "Offline - Gems" case the currency reaches the name but the amount 5
    // does not.
    const std::vector<Case> cases = {
        {[](cAnalyticsManager& a) { a.LogVideoRequested("WelcomeBack"); }, "Video:Requested:WelcomeBack",
         nullptr},
        {[](cAnalyticsManager& a) { a.LogVideoOffered("Spinner"); }, "Video:Offered:Spinner", nullptr},
        {[](cAnalyticsManager& a) { a.LogVideoWatched("Spinner"); }, "Video:Watched:Spinner", nullptr},
        {[](cAnalyticsManager& a) { a.LogVideoNotComplete("FreeItem"); }, "Video:NotComplete:FreeItem",
         nullptr},
        {[](cAnalyticsManager& a) { a.LogVideoUnavailable("Balloon", "", 0); },
         "Video:Unavailable:Balloon:Offline", nullptr},
        {[](cAnalyticsManager& a) { a.LogVideoUnavailable("Balloon", "Gems", 5); },
         "Video:Unavailable:Balloon:Offline - Gems", nullptr},
        {[](cAnalyticsManager& a) { a.LogAdvertRemovalScreen(cAnalyticsManager::eAdvertRemoval::Video); },
         "AdsPopup:Choice:Video", nullptr},
        {[](cAnalyticsManager& a) { a.LevelUpEvent(); }, "LevelUp:5", 5.0},
        {[](cAnalyticsManager& a) { a.CakeLevelUp(); }, "CakeLevelUp:7", 7.0},
        {[](cAnalyticsManager& a) { a.MissionComplete("MERGE", false, 2, "Merge cakes"); },
         "MissionComplete:Standard:MERGE", 5.0},
        {[](cAnalyticsManager& a) { a.MissionComplete("SERVE", true, 0, "Serve"); },
         "MissionComplete:Daily:SERVE", 5.0},
        {[](cAnalyticsManager& a) { a.DailyMissionsComplete(); }, "DailyMissionsComplete", 5.0},
        {[](cAnalyticsManager& a) { a.FTUE("FIRST_BOOT", 3); }, "FTUE:FIRST_BOOT:3", nullptr},
        {[](cAnalyticsManager& a) { a.FTUEComplete("MERGING"); }, "FTUE Section:MERGING", nullptr},
        {[](cAnalyticsManager& a) { a.BalloonActive(); }, "BalloonActive", 5.0},
        {[](cAnalyticsManager& a) { a.BalloonTapped(); }, "BalloonTapped", 5.0},
        {[](cAnalyticsManager& a) { a.TrashUsed(2); }, "TrashUsed", 5.0},
        {[](cAnalyticsManager& a) { a.SpinnerReward(true, "GEMS"); }, "SpinnerReward:Ad:GEMS", nullptr},
        {[](cAnalyticsManager& a) { a.SpinnerReward(false, "BOOST"); }, "SpinnerReward:Gems:BOOST", nullptr},
        {[](cAnalyticsManager& a) { a.LikeTheGame(true); }, "RateGameChoice:LikeGame:Liked", 1.0},
        {[](cAnalyticsManager& a) { a.LikeTheGame(false); }, "RateGameChoice:LikeGame:Disliked", 0.0},
        {[](cAnalyticsManager& a) { a.RateTheGame(false); }, "RateGameChoice:RateGame:NotRated", 0.0},
        {[](cAnalyticsManager& a) { a.LogCrossPromoVideoPressed("Pies", "Title"); },
         "CrossPromoVideo:VideoPressed:Pies:Location:Title", "any"},
    };
    for (const Case& c : cases)
    {
        const ordered_json line = Sent([&] { c.call(*m_Manager); });
        EXPECT_EQ(line["call"], "NewDesignEvent");
        EXPECT_EQ(line["name"], c.name);
        if (!c.value.is_string())
        {
            EXPECT_EQ(line["value"], c.value) << c.name;
        }
        // For a design event the last event is the bare name, while resource events get a composed
        // "Resource:..." text.
        EXPECT_EQ(m_Manager->LastEvent(), c.name);
    }
}

TEST_F(cAnalyticsManagerTest, EventFieldsComeInTheirOrder)
{
    // PlayerLevel is absent from these fields, unlike the mission's below; here the level travels
    // in the event's name and value.
    const ordered_json levelUp = Sent([&] { m_Manager->LevelUpEvent(); });
    EXPECT_EQ(FieldNames(levelUp),
              (std::vector<std::string>{"TotalInGameTime", "MaxCakeTier", "CoinsBalanceReadable",
                                        "CoinsBalanceTier", "CoinsBalancePercent", "EverEarnedCoinsReadable",
                                        "EverEarnedCoinsTier", "EverEarnedCoinsPercent", "EverLikes",
                                        "EverDislikes"}));
    EXPECT_EQ(levelUp["fields"]["TotalInGameTime"], 1234);
    EXPECT_EQ(levelUp["fields"]["MaxCakeTier"], 7);

    const ordered_json mission = Sent([&] { m_Manager->MissionComplete("MERGE", false, 2, "Merge cakes"); });
    // Comparing two ordered_json objects compares their pairs in sequence, so this checks the
    // order of the fields as well as their values.
    EXPECT_EQ(mission["fields"], (ordered_json{{"TotalInGameTime", 1234},
                                               {"PlayerLevel", 5},
                                               {"MaxCakeTier", 7},
                                               {"Level", 2},
                                               {"DisplayName", "Merge cakes"}}));
    const ordered_json trash = Sent([&] { m_Manager->TrashUsed(2); });
    // The cake type is shifted by one like the stored levels, so 2 is sent as 3, whereas the
    // mission's level 2 above is sent unchanged.
    EXPECT_EQ(trash["fields"], (ordered_json{{"CakeType", 3}, {"MaxCakeTier", 7}}));
}

TEST_F(cAnalyticsManagerTest, ResourceEventsCarryTierAndCoinsOnlyWhereTheyApply)
{
    const cCurrencyTier coins(1, 250.0, true); // 250K
    struct Case
    {
        eItem item;
        eCurrency currency;
        std::optional<std::int32_t> tier;
        bool withCoins;
        std::vector<std::string> extra;
    };
    // An optional field needs both its value and the right kind of event. Coins passed with a GEMS
    // reward add nothing, a tier of 4 shows up as "OriginalTier" for CAKE_UPGRADE but not for
    // PURCHASE, and a cake upgrade without a tier simply lacks the field.
    const std::vector<Case> cases = {
        {eItem::REWARD,
         eCurrency::COINS,
         std::nullopt,
         true,
         {"CoinsBalanceReadable", "CoinsBalanceTier", "CoinsBalancePercent"}},
        {eItem::REWARD, eCurrency::GEMS, std::nullopt, true, {}},
        {eItem::CAKE_UPGRADE, eCurrency::GEMS, 4, false, {"OriginalTier"}},
        {eItem::CAKE_UPGRADE, eCurrency::ADS, std::nullopt, false, {}},
        {eItem::PURCHASE, eCurrency::GEMS, 4, false, {}},
    };
    for (const Case& c : cases)
    {
        const ordered_json line = Sent(
            [&]
            {
                // The explicit optional gives both arms of the conditional a common type; a bare
                // cCurrencyTier and std::nullopt have none.
                m_Manager->CustomResourceEvent(eFlow::SINK, c.item, "Item", 3, c.currency, c.tier,
                                               c.withCoins ? std::optional<cCurrencyTier>(coins)
                                                           : std::nullopt);
            });
        // Three fields lead in all these cases, and the optional ones follow them.
        std::vector<std::string> expected = {"TotalInGameTime", "PlayerLevel", "MaxCakeTier"};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(FieldNames(line), expected)
            << cAnalyticsManager::ItemTypeName(c.item) << " " << cAnalyticsManager::CurrencyName(c.currency);
    }

    const ordered_json welcome = Sent(
        [&]
        {
            m_Manager->CustomResourceEvent(eFlow::SOURCE, eItem::REWARD, "WelcomeBackAd", 1, eCurrency::COINS,
                                           0, coins);
        });
    EXPECT_EQ(welcome["flow"], "source");
    EXPECT_EQ(welcome["currency"], "Coins");
    EXPECT_EQ(welcome["item_type"], "Reward");
    EXPECT_EQ(welcome["item_id"], "WelcomeBackAd");
    EXPECT_EQ(welcome["amount"], 1.0);
    EXPECT_EQ(welcome["fields"]["CoinsBalanceReadable"], coins.GenerateText(true));
    EXPECT_EQ(welcome["fields"]["CoinsBalanceTier"], cCurrencyManager::GetTierName(1));
    // The amount of 250.0 within tier 1 is reported as 25 percent.
    EXPECT_DOUBLE_EQ(welcome["fields"]["CoinsBalancePercent"].get<double>(), 25.0);
    // The flow is lower case in the recorded line ("source") but capitalised in this text.
    EXPECT_EQ(m_Manager->LastEvent(), "Resource:Source:Coins:Reward:WelcomeBackAd");
}

TEST_F(cAnalyticsManagerTest, NamesOutsideTheEnumerationsAreSentAsTheirNumbers)
{
    const ordered_json line = Sent(
        [&]
        {
            m_Manager->CustomResourceEvent(eFlow::SOURCE, static_cast<eItem>(42), "X", 1,
                                           static_cast<eCurrency>(9));
        });
    // A value with no name falls back to its decimal digits, so the event is still sent and can be
    // told apart.
    EXPECT_EQ(line["item_type"], "42");
    EXPECT_EQ(line["currency"], "9");
}

TEST_F(cAnalyticsManagerTest, TheStoreTapCountSendsNothing)
{
    m_Manager->CakeStoreButtonTapped();
    m_Manager->CakeStoreButtonTapped();
    EXPECT_EQ(m_Manager->CakeStoreTappedCount(), 2);
    EXPECT_TRUE(m_Recorder.Lines().empty());
}

// A float of seconds near 100 hours moves by 1/32 s steps, so each 1/60 s frame rounds to a whole
// step (or to nothing further on): the counter drifts and then stops. The double keeps counting.
TEST_F(cAnalyticsManagerTest, PlayTimeKeepsCountingAfterAHundredHours)
{
    // 100 and 1000 hours. With a float the first round would gain 3600 * 1/32 = 112.5 s instead of
    // 60, and the second nothing, since floats near 3,600,000 lie 0.25 s apart and a 1/60 s frame
    // rounds away.
    for (const std::int32_t start : {360'000, 3'600'000})
    {
        m_Manager->LoadTotalTimePlayed(start);
        for (int frame = 0; frame < 3600; ++frame)
        {
            m_Manager->CountPlayTime(1.0f / 60.0f);
        }
        EXPECT_NEAR(m_Manager->TotalTimePlayed(), start + 60.0, 1e-3) << start;
        // The wider tolerance allows for a sum that ends a hair below the whole second and loses
        // its fraction.
        EXPECT_NEAR(m_Manager->TotalTimePlayedSeconds(), start + 60, 1);
    }
    m_Manager->CountPlayTime(-5.0f); // a bad frame time adds nothing
    // NaN fails every ordered comparison and, once added, would leave the total NaN for good, so
    // the check below would fail.
    m_Manager->CountPlayTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(m_Manager->TotalTimePlayed(), 3'600'060.0, 1e-3);
}

TEST_F(cAnalyticsManagerTest, ThePlayerRecordKeepsThePlayTimeAtEverySave)
{
    m_Manager->LoadTotalTimePlayed(100);
    m_Manager->CountPlayTime(2.5f);
    // The counted time reaches the record through this hook: 100 + 2.5 = 102.5 is stored as 102,
    // the fraction cut off.
    Main::SaveDataComponentPlayer->BeforeSave();
    EXPECT_EQ(Record().GetTotalTimePlayed(), 102);
}
} // namespace
