// Remote data in the real game: a whole session on a fresh data folder, its download roots on a
// local HTTPS server (the `--remote-root` and `--remote-ca` settings), driven frame by frame.

#include "app/HeadlessDump.h"
#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/cTweakablesManager.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/remotedata/cRemoteDataConfig.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Clock.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
using Request = LocalHttpsServer::Request;
using Response = LocalHttpsServer::Response;

const std::string TWELVE_GEMS = "<tweakables><InitialGems>12</InitialGems></tweakables>";

class RemoteDataGameTest : public GameFixture
{
protected:
    // Game seconds a test waits for the local server's answers to arrive and be read.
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
                            ++m_iManifestRequests;
                            std::lock_guard lock(m_Mutex);
                            out.m_sBody = m_sManifest;
                        });
        for (const char* set : {"tweakables.xml", "config.json"})
        {
            m_Server.Handle(std::string("/cakeshop/android/") + set,
                            [this, set = std::string(set)](const Request&, Response& out)
                            {
                                ++m_iSetRequests;
                                std::lock_guard lock(m_Mutex);
                                out.m_sBody = m_Files[set];
                            });
        }
        HeadlessDump::RegisterGameSections();
    }

    // Serves a manifest that lists each file of the map (set file name -> text) with its CRC.
    void Serve(std::map<std::string, std::string> files)
    {
        std::string crcs;
        for (const auto& [file, text] : files)
        {
            crcs += (crcs.empty() ? "\"" : ", \"") + file.substr(0, file.find('.')) +
                    "\": " + cRemoteData::CrcText(text);
        }
        std::lock_guard lock(m_Mutex);
        m_Files = std::move(files);
        m_sManifest = "{\"crcs\": {" + crcs + "}}";
    }

    void StartSession(const TempFolder& folder, bool remote = true)
    {
        m_Options = Options{};
        m_Options.m_bHeadless = true;
        m_Options.m_sDataDir = folder.Path();
        if (remote)
        {
            m_Options.m_Settings = {"remote.root=127.0.0.1:" + std::to_string(m_Server.Port()),
                                    "http.ca_file=" + m_Server.CaFile(), "remote.timeout_seconds=5"};
        }
        ASSERT_TRUE(GameFixture::StartSession(DOWNLOAD_LIMIT_SECONDS));
    }

    void StopSession()
    {
        GameFixture::StopSession();
        Settings::Clear();
    }

    // Frames (with a moment of real time each, for the downloads) until done, within a time limit.
    [[nodiscard]] bool RunUntilDownloaded(const std::function<bool()>& done)
    {
        return RunUntil(done, DOWNLOAD_LIMIT_SECONDS);
    }

    // Frames until the manager has ended its run (idle or read) with nothing open.
    [[nodiscard]] bool RunUntilRemoteIdle()
    {
        return RunUntilDownloaded(
            []
            {
                const cRemoteDataManager* manager = cRemoteDataManager::Instance;
                using S = cRemoteDataManager::eState;
                return manager != nullptr &&
                       (manager->m_State == S::STATE_NONE || manager->m_State == S::STATE_DOWNLOADED_CRC) &&
                       Http::OpenCount() == 0;
            });
    }

    static int Gems() { return Main::Gems->BalanceToReport(); }

    static std::vector<DesktopBridge::ShownAlert> UpdatePrompts()
    {
        std::vector<DesktopBridge::ShownAlert> prompts;
        for (const auto& alert : NativeServices::Device().ShownAlerts())
        {
            if (alert.m_Dialog.m_sTitle == "New Version")
            {
                prompts.push_back(alert);
            }
        }
        return prompts;
    }

    static nlohmann::ordered_json RemoteDump() { return HeadlessDump::Build()["remote"]; }

    LocalHttpsServer m_Server;
    std::mutex m_Mutex;
    std::string m_sManifest = "{}";
    std::map<std::string, std::string> m_Files;
    std::atomic<int> m_iManifestRequests = 0;
    std::atomic<int> m_iSetRequests = 0;
};

TEST_F(RemoteDataGameTest, ServedTweakablesGiveANewPlayerTwelveGems)
{
    // What a new player gets without remote data (the starting 5 plus anything else the game grants).
    TempFolder plain;
    StartSession(plain, false);
    ASSERT_TRUE(RunUntilRemoteIdle());
    EXPECT_EQ(m_iManifestRequests, 0); // no roots: no request at all
    const int baseline = Gems();
    EXPECT_EQ(RemoteDump()["sets"]["tweakables"]["source"], "fallback");
    StopSession();

    Serve({{"tweakables.xml", TWELVE_GEMS}});
    TempFolder folder;
    StartSession(folder);
    ASSERT_TRUE(RunUntilDownloaded([] { return Main::TweakablesManager->m_nInitialGems == 12; }));
    ASSERT_TRUE(RunUntilDownloaded([&] { return Gems() == baseline + 7; }));
    EXPECT_EQ(Main::Gems->StartingAmount(), 12);
    const nlohmann::ordered_json dump = RemoteDump();
    EXPECT_EQ(dump["sets"]["tweakables"]["source"], "download");
    EXPECT_EQ(dump["sets"]["tweakables"]["crc"], cRemoteData::CrcText(TWELVE_GEMS));
    EXPECT_EQ(dump["tweakables"]["InitialGems"], 12);
    EXPECT_EQ(m_iSetRequests, 1);
    ASSERT_TRUE(RunUntilRemoteIdle());
    StopSession();

    // A restart with the same manifest downloads nothing, reads the saved copy, grants nothing twice.
    StartSession(folder);
    EXPECT_EQ(Main::TweakablesManager->m_nInitialGems, 12);
    ASSERT_TRUE(RunUntilRemoteIdle());
    EXPECT_EQ(m_iSetRequests, 1);
    EXPECT_EQ(Gems(), baseline + 7);
    EXPECT_EQ(RemoteDump()["sets"]["tweakables"]["source"], "saved");
    EXPECT_EQ(RemoteDump()["state"], "STATE_DOWNLOADED_CRC");
}

TEST_F(RemoteDataGameTest, KminAboveTheBuildForcesThePromptEachTime)
{
    Serve({{"config.json", R"({"config": {"misc": {"v": 0, "vmin": 0, "kmin": 2}}})"}});
    TempFolder folder;
    StartSession(folder);
    ASSERT_TRUE(RunUntilDownloaded([] { return !UpdatePrompts().empty(); }));
    ASSERT_TRUE(RunUntilRemoteIdle());
    const std::size_t shown = UpdatePrompts().size();
    EXPECT_EQ(UpdatePrompts().front().m_Dialog.m_Buttons.size(), 1u);
    EXPECT_EQ(RemoteDump()["limits"]["kmin"], 2);

    EXPECT_GE(shown, 1u);

    // Every time the limits are applied again (here: the app comes back) the prompt comes again.
    for (int i = 0; i < 2; ++i)
    {
        const std::size_t before = UpdatePrompts().size();
        m_Session->Frame(FRAME);
        World::Get().Pause(true);
        World::Get().Pause(false);
        ASSERT_TRUE(RunUntilDownloaded([&] { return UpdatePrompts().size() > before; }));
        ASSERT_TRUE(RunUntilRemoteIdle());
    }
}

TEST_F(RemoteDataGameTest, VAboveTheBuildSuggestsOncePerRun)
{
    Serve({{"config.json", R"({"config": {"misc": {"v": 2}}})"}});
    TempFolder folder;
    StartSession(folder);
    ASSERT_TRUE(RunUntilDownloaded([] { return !UpdatePrompts().empty(); }));
    ASSERT_TRUE(RunUntilRemoteIdle());
    World::Get().Pause(true);
    World::Get().Pause(false);
    for (int i = 0; i < 30; ++i)
    {
        m_Session->Frame(FRAME);
    }
    ASSERT_TRUE(RunUntilRemoteIdle());
    const auto prompts = UpdatePrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts.front().m_Dialog.m_Buttons.size(), 2u);
    StopSession();

    // A new run suggests again, from the stored limit, before any download.
    m_Server.Handle("/cakeshop/android/crcs.json",
                    [](const Request&, Response& out) { out.m_iStatus = 503; });
    StartSession(folder);
    ASSERT_TRUE(RunUntilRemoteIdle());
    EXPECT_EQ(UpdatePrompts().size(), 1u); // the stand-in's list is per run
}

TEST(RemoteRootSettingTest, OnlyPlainRootsAreTaken)
{
    Settings::Clear();
    cRemoteDataConfig config;
    config.m_InitialDownloadRoots = {"built.in.example"};
    EXPECT_EQ(config.DownloadRoots(), std::vector<std::string>{"built.in.example"});
    Settings::Set(cRemoteDataConfig::ROOT_SETTING,
                  "127.0.0.1:8443/data, https://evil.example, user@host.example");
    Log::Capture capture;
    EXPECT_EQ(config.DownloadRoots(), std::vector<std::string>{"127.0.0.1:8443/data"});
    EXPECT_TRUE(capture.Contains("is not host[:port][/path]"));
    Settings::Clear();
}
} // namespace
