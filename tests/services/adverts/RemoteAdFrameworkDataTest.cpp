// The advert library's data set "ads" in the real game: the embedded copy reaches the library on the
// first frame, a served copy replaces it, a bad download keeps the copy the library had, and values
// of the wrong kind are refused by the simulated library without touching its settings.

#include "core/Main.h"
#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "native/NativeServices.h"
#include "services/adverts/cRemoteAdFrameworkData.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using Request = LocalHttpsServer::Request;
using Response = LocalHttpsServer::Response;

// Runs the game against a local HTTPS server that plays the remote host. Serve sets what the
// server offers, and Start then begins a session with or without that host.
class RemoteAdFrameworkDataTest : public GameFixture
{
protected:
    // One generous limit for starting a session and for waiting on its downloads.
    static constexpr float DOWNLOAD_LIMIT_SECONDS = 120.0f;

    static void SetUpTestSuite()
    {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        {
            ::unsetenv(name);
        }
    }

    void SetUp() override
    {
        GameFixture::SetUp();
        m_fRealSecondsPerFrame = 0.001f; // the downloads move on as frames pass
        m_Server.Handle("/cakeshop/android/crcs.json",
                        [this](const Request&, Response& out)
                        {
                            std::lock_guard lock(m_Mutex);
                            // With no text served, the listing is empty and "ads" is not offered
                            // at all. Otherwise the CRC goes in without quotes, as a number:
                            // {"crcs": {"ads": 12345}}.
                            out.m_sBody =
                                m_sAds.empty() ? "{\"crcs\": {}}" : "{\"crcs\": {\"ads\": " + m_sCrc + "}}";
                        });
        m_Server.Handle("/cakeshop/android/ads.json",
                        [this](const Request&, Response& out)
                        {
                            std::lock_guard lock(m_Mutex);
                            out.m_sBody = m_sAds;
                        });
    }

    void TearDown() override
    {
        // The session ends first; the settings are cleared after it, so the next test does not
        // inherit this server's address.
        GameFixture::TearDown();
        Settings::Clear();
    }

    // Serves this text as the set "ads", listed with the CRC given (its own when none).
    void Serve(const std::string& text, std::optional<std::string> crc = std::nullopt)
    {
        // Text and CRC change under one lock, because the server's handlers read the same two
        // members.
        std::lock_guard lock(m_Mutex);
        m_sAds = text;
        m_sCrc = crc.value_or(cRemoteData::CrcText(text));
    }

    void Start(bool remote)
    {
        // Cleared on each start, so a local start does not pick up the remote options of an
        // earlier one.
        m_Options.m_Settings.clear();
        if (remote)
        {
            // The port is known only at run time. The CA file lets the client accept the local
            // server's certificate.
            m_Options.m_Settings = {"remote.root=127.0.0.1:" + std::to_string(m_Server.Port()),
                                    "http.ca_file=" + m_Server.CaFile(), "remote.timeout_seconds=5"};
        }
        ASSERT_TRUE(StartSession(DOWNLOAD_LIMIT_SECONDS));
    }

    // Waits until the remote data has nothing left to do, whether the download succeeded or
    // failed.
    [[nodiscard]] bool RunUntilRemoteIdle()
    {
        return RunUntil(
            []
            {
                const cRemoteDataManager* manager = cRemoteDataManager::Instance;
                using S = cRemoteDataManager::eState;
                // The state alone is not enough: requests may still be open, so their count has to
                // be zero as well.
                return manager != nullptr &&
                       (manager->m_State == S::STATE_NONE || manager->m_State == S::STATE_DOWNLOADED_CRC) &&
                       Http::OpenCount() == 0;
            },
            DOWNLOAD_LIMIT_SECONDS);
    }

    // The library's journal entries of one call, oldest first.
    static std::vector<nlohmann::json> Calls(const std::string& call)
    {
        nlohmann::json journal;
        std::string error;
        EXPECT_TRUE(Json::Parse(NativeServices::Adverts().SimJournal(), journal, error)) << error;
        std::vector<nlohmann::json> calls;
        for (const nlohmann::json& entry : journal)
        {
            // An entry without a "call" reads as an empty name and is skipped; it does not throw.
            if (entry.value("call", "") == call)
            {
                calls.push_back(entry);
            }
        }
        return calls;
    }

    static bool IsRewardedLocation(const std::string& location)
    {
        nlohmann::json answer;
        std::string error;
        EXPECT_TRUE(Json::Parse(NativeServices::Adverts().GetRewardedVideoLocations(), answer, error));
        // An answer without "locations" counts as an empty list, so the lookup is simply false.
        const nlohmann::json list = answer.value("locations", nlohmann::json::array());
        return std::find(list.begin(), list.end(), location) != list.end();
    }

    LocalHttpsServer m_Server;
    std::mutex m_Mutex;
    std::string m_sAds;
    std::string m_sCrc;
};

TEST_F(RemoteAdFrameworkDataTest, TheEmbeddedCopyReachesTheLibraryOnTheFirstFrame)
{
    // No remote root is set, so the embedded copy is the one expected.
    Start(false);
    const cRemoteAdFrameworkData* data = cRemoteAdFrameworkData::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->RemoteData(), nullptr);
    EXPECT_EQ(data->RemoteData()->m_Source, cRemoteData::eSource::EMBEDDED);
    EXPECT_GE(data->Pushes(), 1);
    const std::vector<nlohmann::json> pushes = Calls("setNewData");
    ASSERT_FALSE(pushes.empty());
    EXPECT_NE(pushes.front()["args"]["strData"].get<std::string>().find("\"adsim\""), std::string::npos);
    // An entry carries a "result" when the library refused or ignored something; its absence here
    // means that the embedded copy was taken in full.
    EXPECT_FALSE(pushes.front().contains("result")) << pushes.front().dump();
    // The game's video locations are the library's list now.
    EXPECT_TRUE(IsRewardedLocation("WelcomeBack"));
    EXPECT_EQ(NativeServices::Adverts().GetRewardValueForLocation("AdsPopup"), 30);
}

TEST_F(RemoteAdFrameworkDataTest, AServedCopyReplacesItAndABadDownloadKeepsIt)
{
    // The 7 marks this copy: once the library answers 7 for Spinner, the download has reached it.
    Serve(R"({"adsim": {"reward_values": {"Spinner": 7}}})");
    Start(true);
    ASSERT_TRUE(RunUntil([] { return NativeServices::Adverts().GetRewardValueForLocation("Spinner") == 7; },
                         DOWNLOAD_LIMIT_SECONDS));
    EXPECT_EQ(cRemoteAdFrameworkData::Instance()->RemoteData()->m_Source, cRemoteData::eSource::DOWNLOAD);
    // The session has to end before the next one starts; the later sessions then find the good
    // copy saved by this one.
    StopSession();

    // A copy whose CRC does not match, then one that is not JSON: each is logged, and the library
    // is given the saved good copy again.
    for (const auto& [text, crc, line] :
         std::vector<std::tuple<std::string, std::optional<std::string>, std::string>>{
             {R"({"adsim": {"reward_values": {"Spinner": 9}}})", std::string("12345"), "CRC mismatch"},
             {R"({"adsim": )", std::nullopt, "JSON does not parse"}})
    {
        // The first text is valid JSON with a foreign CRC, and taking it would turn Spinner into
        // 9. The second has its own CRC but is cut short, so it gets as far as parsing and fails
        // there.
        Serve(text, crc);
        // Starts before the session, so that lines logged during start-up are caught too.
        Log::Capture capture;
        Start(true);
        ASSERT_TRUE(RunUntilRemoteIdle());
        EXPECT_TRUE(capture.Contains(line)) << line;
        EXPECT_EQ(NativeServices::Adverts().GetRewardValueForLocation("Spinner"), 7) << line;
        // The source separates the saved download from a return to the embedded copy.
        EXPECT_EQ(cRemoteAdFrameworkData::Instance()->RemoteData()->m_Source,
                  cRemoteData::eSource::SAVED_COPY);
        StopSession();
    }
}

TEST_F(RemoteAdFrameworkDataTest, ValuesOfTheWrongKindAreRefusedAndTheSettingsKept)
{
    Start(false);
    // Good and bad values are mixed on purpose: each is judged by itself, so Spinner becomes 3
    // while FreeItem, sent as null, keeps its 1.
    NativeServices::Adverts().SetNewData(
        R"({"adsim": {"rewarded": {"duration": "long", "outcome": "closed"}, "locations": 7,
                      "reward_values": {"Spinner": 3, "FreeItem": null}}})");
    // The last entry is this push; the embedded copy's push at start-up comes before it.
    const nlohmann::json last = Calls("setNewData").back();
    ASSERT_TRUE(last.contains("result")) << last.dump();
    // Refused values are listed by their dotted path inside "adsim". The outcome is not among
    // them, so it was accepted although its neighbour "duration" was not.
    EXPECT_EQ(last["result"]["refused"],
              (nlohmann::json{"locations", "reward_values.FreeItem", "rewarded.duration"}));
    EXPECT_EQ(NativeServices::Adverts().GetRewardValueForLocation("Spinner"), 3);
    EXPECT_EQ(NativeServices::Adverts().GetRewardValueForLocation("FreeItem"), 1);
    EXPECT_TRUE(IsRewardedLocation("Spinner"));

    // Not an object, or settings that are not a section: nothing is taken.
    for (const char* text : {"[1, 2]", R"({"adsim": 5})", "{broken"})
    {
        NativeServices::Adverts().SetNewData(text);
        const nlohmann::json entry = Calls("setNewData").back();
        ASSERT_TRUE(entry.contains("result")) << text;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // result begins with "ignored".
        EXPECT_EQ(entry["result"].get<std::string>().rfind("ignored", 0), 0u) << text;
    }
    // Still 3 from the mixed push: none of the three ignored texts reset it.
    EXPECT_EQ(NativeServices::Adverts().GetRewardValueForLocation("Spinner"), 3);
}
} // namespace
