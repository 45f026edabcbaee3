// The adverts over the simulated advert library in a real game session: the bridge's start-up calls,
// reward messages that pay only their own attempt, fallbacks that end, the sound pause that ends with
// the advert, and reward messages read within limits.

#include "core/Main.h"
#include "core/remotedata/PlintharMain.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Json.h"
#include "native/NativeServices.h"
#include "services/adverts/AdFrameworkInterface.h"
#include "services/adverts/AdFrameworkManager.h"
#include "services/adverts/cVideoAdsManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using eAdType = cVideoAdsManager::eAdType;
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();

// One message and what reading it should give. When m_bRead is false the message is refused as a
// whole, and the remaining fields are not compared.
struct RewardCase
{
    const char* m_sMessage;
    bool m_bRead;
    const char* m_sCurrency;
    std::int32_t m_Amount;
    std::int32_t m_Error;
};

TEST(AdFrameworkManagerParseTest, RewardMessagesAreReadWithinLimits)
{
    // Amounts and error codes are rounded differently: an amount is cut towards zero (2.9 gives 2,
    // -0.5 gives 0), while an error goes to the nearest whole number. A nested value such as
    // "extra" is passed over and leaves the currency empty, but a text where a number belongs
    // refuses the whole message. A message without "error" counts as error 0.
    const std::vector<RewardCase> cases = {
        {R"({"error":0,"BonusIncome":1})", true, "BonusIncome", 1, 0},
        {R"({"Spinner":2.9})", true, "Spinner", 2, 0},
        {R"({"Spinner":-0.5})", true, "Spinner", 0, 0},
        {R"({"Spinner":-2})", true, "Spinner", -2, 0},
        {R"({"error":3})", true, "", 0, 3},
        {R"({"extra":{"a":[1,2]}})", true, "", 0, 0},
        {R"({"error":2.5,"X":1})", true, "X", 1, 2}, // a half goes to the even neighbour
        {R"({"A":1,"B":7})", true, "B", 7, 0},       // the last key in the text counts
        {R"({"W":1e12})", true, "W", INT_MAX32, 0},  // held to 32 bits
        {R"({"W":-1e12})", true, "W", INT_MIN32, 0},
        {R"({"error":1e30,"W":1})", true, "W", 1, INT_MAX32},
        {R"({"error":0,"W":1)", false, "", 0, 0}, // cut off
        {R"([1,2])", false, "", 0, 0},            // not an object
        {R"({"W":"5"})", false, "", 0, 0},        // an amount that is not a number
        {R"({"error":"x","W":1})", false, "", 0, 0},
        {R"({"extra":[[[[[[[[[[1]]]]]]]]]],"W":1})", false, "", 0, 0}, // nested too deeply
        {"", false, "", 0, 0},
    };
    for (const RewardCase& c : cases)
    {
        const std::optional<AdFrameworkManager::sParsedReward> reward =
            AdFrameworkManager::ParseReward(c.m_sMessage);
        // Fatal, so that a wrong answer stops here with the message shown; the fields below are
        // read only when there is a reward.
        ASSERT_EQ(reward.has_value(), c.m_bRead) << c.m_sMessage;
        if (reward)
        {
            EXPECT_EQ(reward->m_sCurrency, c.m_sCurrency) << c.m_sMessage;
            EXPECT_EQ(reward->m_Amount, c.m_Amount) << c.m_sMessage;
            EXPECT_EQ(reward->m_Error, c.m_Error) << c.m_sMessage;
        }
    }
    // The filler alone is MAX_MESSAGE_BYTES long, so the whole text is over the limit. It is
    // otherwise well-formed JSON with a valid amount, which leaves its size as the reason for the
    // refusal.
    const std::string huge =
        R"({"W":1,"extra":")" + std::string(AdFrameworkManager::MAX_MESSAGE_BYTES, 'x') + "\"}";
    EXPECT_FALSE(AdFrameworkManager::ParseReward(huge).has_value());
}

TEST(cVideoAdsManagerTableTest, EveryTypeHasItsLocationAndCurrency)
{
    // The location says where a video is offered and the currency what its reward is called. They
    // are the same word for most types, but DISABLE_ADS and TEST_VIDEO differ, so one cannot stand
    // in for the other.
    const std::vector<std::tuple<eAdType, const char*, const char*>> rows = {
        {eAdType::NONE, "", ""},
        {eAdType::DISABLE_ADS, "AdsPopup", "DisableAds"},
        {eAdType::BONUS_INCOME, "BonusIncome", "BonusIncome"},
        {eAdType::WELCOME_BACK, "WelcomeBack", "WelcomeBack"},
        {eAdType::BALLOON_MYSTERY_BOXES, "BalloonMysteryBoxes", "BalloonMysteryBoxes"},
        {eAdType::PURCHASE_UPGRADE, "PurchaseUpgrade", "PurchaseUpgrade"},
        {eAdType::FREE_ITEM, "FreeItem", "FreeItem"},
        {eAdType::SPINNER, "Spinner", "Spinner"},
        {eAdType::UPGRADE_TIMER, "UpgradeTimer", "UpgradeTimer"},
        {eAdType::INVALID_LOCATION, "InvalidLoc", "InvalidLoc"},
        {eAdType::FALLBACK_VIDEO, "FallbackTest", "FallbackTest"},
        {eAdType::TEST_VIDEO, "Continue", "Test"},
    };
    for (const auto& [type, location, currency] : rows)
    {
        EXPECT_EQ(cVideoAdsManager::GetLocation(type), location);
        EXPECT_EQ(cVideoAdsManager::GetCurrency(type), currency);
    }
    // A value outside the enum gives an empty location, just as NONE does.
    EXPECT_EQ(cVideoAdsManager::GetLocation(static_cast<eAdType>(99)), "");
}

// Runs each test inside a started game session, with helpers to set up the simulated advert
// library, read its journal of calls and read the session's statistics.
class AdvertsSessionTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // manager pointers without checking them again.
        ASSERT_TRUE(StartSession());
        m_Adverts = Main::AdFrameworkManager;
        m_Videos = Main::VideoAdsManager;
        ASSERT_NE(m_Adverts, nullptr);
        ASSERT_NE(m_Videos, nullptr);
    }

    // The settings decide how the next simulated advert behaves, so they have to be in place
    // before a video is attempted.
    static void Configure(const std::string& json)
    {
        ASSERT_TRUE(NativeServices::Adverts().SimConfigure(json));
    }

    // Gives the calls the library received, in order. Anything but an array becomes an empty list,
    // so a caller should check the size before it indexes.
    static std::vector<nlohmann::json> Journal()
    {
        nlohmann::json journal;
        std::string error;
        EXPECT_TRUE(Json::Parse(NativeServices::Adverts().SimJournal(), journal, error)) << error;
        return journal.is_array() ? journal.get<std::vector<nlohmann::json>>()
                                  : std::vector<nlohmann::json>{};
    }

    // Gives -1 when there is no statistics object, a value that cannot be mistaken for a count.
    // Tests compare readings from before and after an action, so earlier counts in the session do
    // not matter.
    static std::int32_t Stat(cSaveDataStats::eStats stat)
    {
        return Main::SaveDataStats() != nullptr
                   ? Main::SaveDataStats()->GetStatAsInt(stat, cSaveDataStats::eStatType::THIS_SESSION)
                   : -1;
    }

    // Both managers belong to the session; the fixture borrows the pointers and does not delete
    // them.
    AdFrameworkManager* m_Adverts = nullptr;
    cVideoAdsManager* m_Videos = nullptr;
};

TEST_F(AdvertsSessionTest, TheJournalBeginsWithTheStartUpCallsInOrder)
{
    const std::vector<nlohmann::json> journal = Journal();
    // A lower bound, because other calls may follow the start-up; it also guards the four indexed
    // reads below.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0]["call"], "preInit");
    EXPECT_EQ(journal[0]["args"]["gameObjectName"], "AdFrameworkManager");
    EXPECT_EQ(journal[1]["call"], "init");
    EXPECT_EQ(journal[1]["args"]["gameObjectName"], "AdFrameworkManager");
    EXPECT_EQ(journal[1]["args"]["json"], "{}");
    EXPECT_EQ(journal[1]["args"]["uuid"], PlintharMain::GetUniqueIdentifier());
    EXPECT_EQ(journal[2]["call"], "setRewardCallbacks");
    // The whole object is compared, so an extra or missing callback fails too. An empty name marks
    // a callback that is given no method.
    const nlohmann::json expected = {{"callbackClass", "AdFrameworkManager"},
                                     {"RewardQueued", "RewardQueuedCallback"},
                                     {"RewardGiven", "RewardGivenCallback"},
                                     {"RewardOfferWallGiven", ""},
                                     {"AdvertPurchase", ""},
                                     {"AdvertHasAudio", "AdvertHasAudioCallback"},
                                     {"BannerAdShowing", "BannerAdvertOpenedCallback"},
                                     {"BannerClickedFunction", ""}};
    EXPECT_EQ(journal[2]["args"], expected);
    EXPECT_EQ(journal[3]["call"], "setListenToReachability");
    EXPECT_EQ(journal[3]["args"]["bListen"], true);
    // A second manager cannot take the library over.
    AdFrameworkInterface::CallbackMethodNames names;
    // Attach must answer null for the second object and leave the first one's name in place, so
    // messages keep going to the manager that attached first.
    EXPECT_EQ(AdFrameworkInterface::Attach(*m_Videos, names), nullptr);
    EXPECT_EQ(AdFrameworkInterface::CallbackObjectName().value_or(""), "AdFrameworkManager");
}

TEST_F(AdvertsSessionTest, ARewardPaysOnlyTheRunningAttemptInItsOwnCurrency)
{
    // No attempt: a stray message waits for nobody.
    m_Adverts->RewardGivenCallback(R"({"error":0,"WelcomeBack":1})");
    EXPECT_TRUE(m_Adverts->WaitingRewards().empty());

    ASSERT_TRUE(m_Adverts->ShowRewardedVideo("WelcomeBack", "WelcomeBack"));
    EXPECT_TRUE(m_Adverts->IsActive());
    EXPECT_FALSE(m_Adverts->ShowRewardedVideo("Spinner", "Spinner")) << "one advert at a time";
    // Two messages that must not pay during the attempt: the first is well formed but names
    // another currency, the second names the right currency but lacks its closing brace.
    m_Adverts->RewardGivenCallback(R"({"error":0,"Spinner":1})");
    m_Adverts->RewardGivenCallback(R"({"error":0,"WelcomeBack":1)");
    EXPECT_TRUE(m_Adverts->WaitingRewards().empty()) << "another currency and a broken message pay nothing";

    // The simulated advert now runs to its end and sends its own reward, the one that is allowed
    // to wait.
    ASSERT_TRUE(RunUntil([&] { return !m_Adverts->IsActive(); }, 10.0f));
    ASSERT_EQ(m_Adverts->WaitingRewards().count("WelcomeBack"), 1u);
    EXPECT_EQ(m_Adverts->WaitingRewards().at("WelcomeBack").m_Amount, 1);

    // Reading a reward also takes it: this call gives 1, and the one at the end of the test gives
    // 0 although the same message has arrived again.
    const AdFrameworkManager::sRewardData reward = m_Adverts->GetLastReward("WelcomeBack");
    EXPECT_EQ(reward.m_Amount, 1);
    EXPECT_FALSE(m_Adverts->AttemptCurrency().has_value());
    // The attempt is over: a repeat of its message is stale.
    m_Adverts->RewardGivenCallback(R"({"error":0,"WelcomeBack":1})");
    EXPECT_EQ(m_Adverts->GetLastReward("WelcomeBack").m_Amount, 0);
}

TEST_F(AdvertsSessionTest, AFallbackEndsAfterItsWaitAndPaysOnce)
{
    // The video cannot start, so the attempt goes over to the fallback set for BonusIncome. Its
    // time of 2 fits well within the 5 seconds allowed below.
    Configure(R"({"rewarded":{"outcome":"fail_to_start"},"fallbacks":{"BonusIncome":{"time":2,"cost":-1}}})");
    // Taken before the attempt, so that the checks below measure this one video and not the
    // session's total.
    const std::int32_t watched = Stat(cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED);
    m_Videos->AttemptToWatchVideo(eAdType::BONUS_INCOME, cGameManager::eState::NONE, cPage::ePage::NOT_SET);
    EXPECT_TRUE(m_Adverts->IsFallbackActive());
    EXPECT_TRUE(m_Videos->IsBusy());
    // A second offer while the fallback waits is ignored.
    m_Videos->AttemptToWatchVideo(eAdType::SPINNER, cGameManager::eState::NONE, cPage::ePage::NOT_SET);
    // The first offer is still the current one; had the Spinner offer been accepted, the reward
    // would go to the wrong place.
    EXPECT_EQ(m_Videos->CurrentAdType(), eAdType::BONUS_INCOME);

    ASSERT_TRUE(RunUntil([&] { return !m_Videos->IsBusy(); }, 5.0f)) << "the fallback never ended";
    EXPECT_EQ(Stat(cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED), watched + 1);
    // Sixty more frames give a second payment the chance to show itself; the count must still be
    // one higher than at the start.
    Frames(60);
    EXPECT_EQ(Stat(cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED), watched + 1);
}

TEST_F(AdvertsSessionTest, AFallbackClosedEarlyEndsUnpaid)
{
    // A time of 30 is far longer than the 1 second the test waits, so the end seen below has to
    // come from CompleteFallback and not from the timer.
    Configure(R"({"rewarded":{"outcome":"fail_to_start"},"fallbacks":{"BonusIncome":{"time":30}}})");
    const std::int32_t watched = Stat(cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED);
    m_Videos->AttemptToWatchVideo(eAdType::BONUS_INCOME, cGameManager::eState::NONE, cPage::ePage::NOT_SET);
    // Checked first, because without a running fallback the early close would prove nothing.
    ASSERT_TRUE(m_Adverts->IsFallbackActive());
    // Passing false ends the fallback without a reward, which is why the watched count has to stay
    // where it was.
    m_Adverts->CompleteFallback(false);
    ASSERT_TRUE(RunUntil([&] { return !m_Videos->IsBusy(); }, 1.0f));
    EXPECT_EQ(Stat(cSaveDataStats::eStats::REWARDED_VIDEO_WATCHED), watched);
}

TEST_F(AdvertsSessionTest, TheSoundPauseEndsWithTheAdvertWithoutTheLibrarysReport)
{
    Configure(R"({"rewarded":{"outcome":"audio_stuck","duration":1}})");
    std::vector<bool> raised;
    AdFrameworkManager::AdvertsHaveAudio.Add(this, 1, [&](bool paused) { raised.push_back(paused); });
    ASSERT_TRUE(m_Adverts->ShowRewardedVideo("Spinner", "Spinner"));
    ASSERT_TRUE(RunUntil([&] { return m_Adverts->IsAudioPaused(); }, 1.0f));
    // Waits for the library to finish, not the manager. The two frames after it let the manager
    // notice the end and release the sound.
    ASSERT_TRUE(RunUntil([&] { return !AdFrameworkInterface::IsActive(); }, 5.0f));
    Frames(2);
    EXPECT_FALSE(m_Adverts->IsAudioPaused());
    // Exactly one pause and one release: a repeated event would fail as much as a missing one.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    // The event is static and outlives this test, while the handler writes to a local vector, so
    // it has to be removed before the vector is gone.
    AdFrameworkManager::AdvertsHaveAudio.RemoveAll(this);
}
TEST_F(AdvertsSessionTest, EveryBannerMessageRaisesTheBannerEvent)
{
    std::vector<std::tuple<bool, bool, int>> raised;
    AdFrameworkManager::BannerAdvertOpened.Add(
        this, 1, [&](bool showing, bool top, int height) { raised.emplace_back(showing, top, height); });
    // Four messages must give four events, in order. Without a "banners" section, or with text
    // that is not JSON, the event says hidden with height 0, so listeners still hear about it. A
    // height of -40 is raised to 0.
    m_Adverts->BannerAdvertOpenedCallback(R"({"banners":{"showing":1,"top":0,"height":150}})");
    m_Adverts->BannerAdvertOpenedCallback("{}");
    m_Adverts->BannerAdvertOpenedCallback(R"({"banners":{"showing":1,"top":1,"height":-40}})");
    m_Adverts->BannerAdvertOpenedCallback("not json");
    // Removed before the comparison, because the handler refers to the local vector.
    AdFrameworkManager::BannerAdvertOpened.RemoveAll(this);
    const std::vector<std::tuple<bool, bool, int>> expected = {
        {true, false, 150}, {false, false, 0}, {true, true, 0}, {false, false, 0}};
    EXPECT_EQ(raised, expected);
}

TEST_F(AdvertsSessionTest, AVideoThatRemovesAdvertsBlocksThemForItsAmountInMinutes)
{
    // The reward amount is read as minutes for this type: 3 becomes 3 * 60 = 180 seconds, for
    // interstitials and banners alike.
    Configure(R"({"rewarded":{"amount":3,"duration":1}})");
    m_Videos->AttemptToWatchVideo(eAdType::DISABLE_ADS, cGameManager::eState::NONE, cPage::ePage::NOT_SET);
    // Makes sure that a video was really attempted; otherwise the wait below would end at once,
    // with nothing running.
    ASSERT_TRUE(m_Videos->IsViewAttempted());
    ASSERT_TRUE(RunUntil([&] { return !m_Videos->IsBusy(); }, 5.0f));
    EXPECT_EQ(AdFrameworkInterface::GetInterstitialBlockTime(), 180);
    EXPECT_EQ(AdFrameworkInterface::GetBannerBlockTime(), 180);
}
} // namespace
