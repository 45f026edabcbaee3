// Cross-promotion in the real game: a whole session on a fresh data folder with its download roots
// on a local HTTPS server, which serves the core manifest, the placements "xpro", the
// cross-promotion CRC list, the catalogue and the videos (made here with the ffmpeg tool).

#include "app/HeadlessDump.h"
#include "app/ScriptRunner.h"
#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/remotedata/Crc32.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "native/NativeServices.h"
#include "services/crosspromo/cCrossPromoVideoDisplay.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/crosspromo/cRemoteCrossPromoData.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

namespace
{
using Request = LocalHttpsServer::Request;
using Response = LocalHttpsServer::Response;
using Data = cRemoteCrossPromoData;

constexpr const char* FOLDER = "/res/CrossPromo/cakeshop/";

std::string Placements(int noAdsDisables, int loops = 2, int games = 0)
{
    return R"({"crosspromo": {"tags": ["cakes"], "locations": {"TitleScreen": {"videoloops": )" +
           std::to_string(loops) + R"(, "gamesplayed": )" + std::to_string(games) +
           R"(}}, "noAdsDisables": )" + std::to_string(noAdsDisables) + "}}";
}

// Two promoted games (the second has the smaller priority, so it plays first) and this game itself,
// which is never promoted to its own players.
const std::string CATALOG = R"({"catalog": [
    {"iosBundleID": "com.other.bakery", "androidBundleID": "com.other.bakery", "video": "Bakery.mp4",
     "iosID": "1", "tags": ["cakes"], "priority": "5", "gameName": "Bakery Bash"},
    {"iosBundleID": "com.other.garden", "video": "Garden.mp4", "iosID": "2", "tags": ["cakes"],
     "priority": "1", "gameName": "Garden Glory"},
    {"iosBundleID": "com.trevalk.cakeshop", "video": "Ours.mp4", "iosID": "3", "tags": ["cakes"], "priority": "0"}]})";

std::string CrcOf(const std::string& name, const std::string& body)
{
    if (Data::IsTextAsset(name))
    {
        return cRemoteData::CrcText(body);
    }
    const Bytes bytes(body.begin(), body.end());
    return std::to_string(Crc32::AsSigned(Crc32().ComputeChecksum(bytes)));
}

class CrossPromoGameTest : public GameFixture
{
protected:
    static constexpr float DOWNLOAD_LIMIT_SECONDS = 120.0f;

    static void SetUpTestSuite()
    {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        {
            ::unsetenv(name);
        }
        // Long videos: the test hands over between them itself, never the video's own end.
        s_Videos["Bakery.mp4"] = MakeVideo("testsrc", 10);
        s_Videos["Garden.mp4"] = MakeVideo("smptebars", 10);
    }

    // A tiny video made by the ffmpeg tool; empty when the tool is missing.
    static std::string MakeVideo(const std::string& source, int seconds)
    {
        static TempFolder folder;
        const std::string path = folder.File(source + ".mp4");
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i " + source +
                                    "=size=32x24:rate=2 -t " + std::to_string(seconds) +
                                    " -pix_fmt yuv420p " + path + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
        {
            return std::string();
        }
        return Files::ReadText(path).value_or(std::string());
    }

    void SetUp() override
    {
        GameFixture::SetUp();
        if (s_Videos["Bakery.mp4"].empty() || s_Videos["Garden.mp4"].empty())
        {
            GTEST_SKIP() << "the ffmpeg tool is needed to make the test videos";
        }
        m_fRealSecondsPerFrame = 0.001f;
        m_Server.Handle("/cakeshop/android/crcs.json",
                        [this](const Request&, Response& out)
                        {
                            std::lock_guard lock(m_Mutex);
                            out.m_sBody =
                                R"({"crcs": {"xpro": )" + cRemoteData::CrcText(m_sPlacements) + "}}";
                        });
        m_Server.Handle("/cakeshop/android/xpro.json",
                        [this](const Request&, Response& out)
                        {
                            std::lock_guard lock(m_Mutex);
                            out.m_sBody = m_sPlacements;
                        });
        m_Server.Handle(std::string(FOLDER) + "crcs.json",
                        [this](const Request&, Response& out)
                        {
                            std::lock_guard lock(m_Mutex);
                            out.m_sBody = m_sList;
                        });
        for (const char* name : {"Catalog.json", "Bakery.mp4", "Garden.mp4"})
        {
            m_Server.Handle(std::string(FOLDER) + name,
                            [this, name = std::string(name)](const Request&, Response& out)
                            {
                                const int running = ++m_iRunning;
                                m_iMostAtOnce = std::max(m_iMostAtOnce.load(), running);
                                {
                                    std::lock_guard lock(m_Mutex);
                                    ++m_Requests[name];
                                    out.m_sBody = m_Served[name];
                                }
                                --m_iRunning;
                            });
        }
        RegisterBuiltInCommands();
        HeadlessDump::RegisterGameSections();
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        Settings::Clear();
    }

    // Serves these files, with a CRC list naming each with its CRC (or the one given in crcs).
    void Serve(const std::map<std::string, std::string>& files,
               const std::map<std::string, std::string>& crcs = {})
    {
        std::string list;
        for (const auto& [name, body] : files)
        {
            const auto given = crcs.find(name);
            list += (list.empty() ? "\"" : ", \"") + name +
                    "\": " + (given != crcs.end() ? given->second : CrcOf(name, body));
        }
        for (const auto& [name, crc] : crcs)
        {
            if (files.count(name) == 0)
            {
                list += (list.empty() ? "\"" : ", \"") + name + "\": " + crc;
            }
        }
        std::lock_guard lock(m_Mutex);
        m_Served = files;
        m_sList = "{\"crcs\": {" + list + "}}";
    }

    void SetPlacements(const std::string& text)
    {
        std::lock_guard lock(m_Mutex);
        m_sPlacements = text;
    }

    // Starts a session on the local server and runs it into the title screen. The listeners are
    // added once the session has reset the game's statics, before its first frame.
    [[nodiscard]] bool Start()
    {
        m_Options.m_Settings = {"remote.root=127.0.0.1:" + std::to_string(m_Server.Port()),
                                "http.ca_file=" + m_Server.CaFile(), "remote.timeout_seconds=5",
                                // The first run's chef covers the title screen; the panel is pressed.
                                "tutorial.disabled=1"};
        m_Session = std::make_unique<GameSession>(m_Options);
        if (!m_Session->Start())
        {
            return false;
        }
        cRemoteCrossPromoData::OnAssetDataDownloaded.Add(
            this, 1,
            [this](const std::string& name, const std::string&, bool)
            { m_Stored.emplace_back(name, Time::FrameCount()); });
        cCrossPromoVideoPlayer::VideoShown.Add(
            this, 1, [this](const std::string& video, const std::string&) { m_Shown.push_back(video); });
        return RunUntil(
            [] {
                return Main::GameManager != nullptr &&
                       Main::GameManager->m_State == cGameManager::eState::TITLE_SCREEN;
            },
            DOWNLOAD_LIMIT_SECONDS);
    }

    [[nodiscard]] bool Restart()
    {
        StopSession();
        return Start();
    }

    static Data* CrossPromoData()
    {
        GameObject* object = World::Get().Find(Data::REMOTE_DATA_OBJECT);
        return object != nullptr ? object->GetComponent<Data>() : nullptr;
    }

    static cCrossPromoVideoPlayer& Player() { return *cCrossPromoVideoPlayer::Instance; }

    static cCrossPromoVideoDisplay* Panel()
    {
        GameObject* object = World::Get().Find(cCrossPromoVideoDisplay::PANEL_OBJECT);
        return object != nullptr ? object->GetComponent<cCrossPromoVideoDisplay>() : nullptr;
    }

    // The manifest's CRC text of a local name (empty when it has none).
    static std::string ManifestCrc(const std::string& local)
    {
        const Data* data = CrossPromoData();
        if (data == nullptr)
        {
            return std::string();
        }
        const auto it = data->m_AssetManifest.find(local);
        return it != data->m_AssetManifest.end() && it->second.crc ? *it->second.crc : std::string();
    }

    // Frames until the data holds the CRCs of the files served and has nothing more to fetch.
    [[nodiscard]] bool RunUntilStored(const std::map<std::string, std::string>& files)
    {
        return RunUntil(
            [&]
            {
                const Data* data = CrossPromoData();
                if (data == nullptr || !data->m_AssetsToProcess.empty() || data->IsDownloadingAsset())
                {
                    return false;
                }
                return std::all_of(
                    files.begin(), files.end(),
                    [](const auto& file)
                    { return ManifestCrc(Data::LocalName(file.first)) == CrcOf(file.first, file.second); });
            },
            DOWNLOAD_LIMIT_SECONDS);
    }

    // Frames until the data has fetched the CRC list of this run and worked through its queue.
    [[nodiscard]] bool RunUntilListDone()
    {
        return RunUntil(
            []
            {
                const Data* data = CrossPromoData();
                return data != nullptr && !data->IsDownloading() && data->m_AssetsToProcess.empty() &&
                       !data->IsDownloadingAsset() && Http::OpenCount() == 0;
            },
            DOWNLOAD_LIMIT_SECONDS);
    }

    std::string SavedFile(const std::string& local) const
    {
        return Files::ReadText(m_Folder.File("_crossPromo_" + local)).value_or(std::string("(missing)"));
    }

    int Requests(const std::string& name)
    {
        std::lock_guard lock(m_Mutex);
        return m_Requests[name];
    }

    bool Script(const std::string& lines)
    {
        ScriptRunner runner(ScriptRunner::Context{*m_Session, FRAME, [this] { m_Session->Frame(FRAME); }});
        std::istringstream in(lines);
        return runner.RunStream(in);
    }

    // The video player's end of one play, as the engine's player reports it.
    static void EndOfPlay()
    {
        VideoPlayer& video = *Player().m_VideoPlayer;
        video.loopPointReached(video);
    }

    static std::string Playing()
    {
        const cCrossPromoVideoPlayer& player = Player();
        return player.m_VideoPlayer->IsPlaying() ? player.GetActiveCatalogItem().m_Video
                                                 : std::string("(none)");
    }

    inline static std::map<std::string, std::string> s_Videos;
    LocalHttpsServer m_Server;
    std::mutex m_Mutex;
    std::string m_sPlacements = Placements(1);
    std::string m_sList = R"({"crcs": {}})";
    std::map<std::string, std::string> m_Served;
    std::map<std::string, int> m_Requests;
    std::atomic<int> m_iRunning = 0;
    std::atomic<int> m_iMostAtOnce = 0;
    // Each stored download with the frame it was stored in.
    std::vector<std::pair<std::string, std::int64_t>> m_Stored;
    // Each video started, in order.
    std::vector<std::string> m_Shown;
};

TEST_F(CrossPromoGameTest, AChangedListDownloadsTheCatalogueAndTheVideosOnePerFrame)
{
    const std::map<std::string, std::string> files = {{"Catalog.json", CATALOG},
                                                      {"Bakery.mp4", s_Videos["Bakery.mp4"]},
                                                      {"Garden.mp4", s_Videos["Garden.mp4"]}};
    Serve(files);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilStored(files));

    // One at a time, each stored on a later frame than the one before, in the list's order.
    ASSERT_EQ(m_Stored.size(), 3u);
    EXPECT_EQ(m_iMostAtOnce.load(), 1);
    EXPECT_EQ(m_Stored[0].first, "Bakery.mp4");
    EXPECT_EQ(m_Stored[1].first, "Catalog.json");
    EXPECT_EQ(m_Stored[2].first, "Garden.mp4");
    EXPECT_LT(m_Stored[0].second, m_Stored[1].second);
    EXPECT_LT(m_Stored[1].second, m_Stored[2].second);

    // The catalogue is kept as text behind ".dat", the videos as received.
    EXPECT_EQ(SavedFile("Catalog.json.dat"), CATALOG);
    EXPECT_EQ(SavedFile("Bakery.mp4"), s_Videos["Bakery.mp4"]);
    const Data& data = *CrossPromoData();
    EXPECT_EQ(data.m_AssetManifest.at("Catalog.json.dat").assetData, "Catalog.json.dat");
    bool embedded = true;
    EXPECT_EQ(data.GetAssetPath("Garden.mp4", embedded), m_Folder.File("_crossPromo_Garden.mp4"));
    EXPECT_FALSE(embedded);
    // The embedded catalogue the manifest started from is forgotten only by name: none left.
    EXPECT_EQ(data.m_AssetManifest.size(), 3u);

    // The last stored file rebuilt the player's list: priority 1 first, the iOS id stands in for the
    // missing Android one.
    ASSERT_TRUE(RunUntil([] { return Player().m_CatalogItems.size() == 3; }));
    EXPECT_EQ(Player().m_AvailableVideos.size(), 2u);
    EXPECT_EQ(Player().m_AvailableVideos[0].m_Video, "Garden.mp4");
    EXPECT_EQ(Player().m_AvailableVideos[0].m_AndroidBundleID, "com.other.garden");
    EXPECT_EQ(Player().m_AvailableVideos[1].m_Video, "Bakery.mp4");

    // Next run, same list: nothing is fetched again.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(RunUntilListDone());
    Frames(10);
    EXPECT_EQ(Requests("Catalog.json"), 1);
    EXPECT_EQ(Requests("Bakery.mp4"), 1);
    EXPECT_EQ(Requests("Garden.mp4"), 1);
    EXPECT_EQ(Player().m_AvailableVideos.size(), 2u);
}

TEST_F(CrossPromoGameTest, AMismatchAnOversizeFileAndAnEscapingNameKeepTheOldCopyAndAreLogged)
{
    const std::map<std::string, std::string> first = {{"Catalog.json", CATALOG},
                                                      {"Bakery.mp4", s_Videos["Bakery.mp4"]}};
    Serve(first);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilStored(first));
    const std::string catalogCrc = ManifestCrc("Catalog.json.dat");
    const std::string videoCrc = ManifestCrc("Bakery.mp4");

    // A new video cut short on the way (its CRC does not match), a catalogue over the size limit,
    // and a name that would leave the data folder.
    const std::string newVideo = s_Videos["Garden.mp4"];
    const std::string oversize =
        "{\"catalog\": [], \"pad\": \"" + std::string(Data::MAX_TEXT_ASSET_BYTES, 'x') + "\"}";
    Serve({{"Catalog.json", oversize}, {"Bakery.mp4", newVideo.substr(0, newVideo.size() / 2)}},
          {{"Bakery.mp4", CrcOf("Bakery.mp4", newVideo)}, {"../x", "12345"}, {"videos/../../x", "12345"}});
    Log::Capture log;
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(RunUntil([this] { return Requests("Bakery.mp4") == 2 && Requests("Catalog.json") == 2; },
                         DOWNLOAD_LIMIT_SECONDS));
    ASSERT_TRUE(RunUntilListDone());

    EXPECT_TRUE(log.Contains("Expected and calculated CRC values do not match! Will not process Bakery.mp4"));
    EXPECT_TRUE(log.Contains("Catalog.json. Response is: too large"));
    EXPECT_TRUE(log.Contains("File name \"../x\" in the CrossPromo crc list is not allowed; skipped"));
    EXPECT_TRUE(
        log.Contains("File name \"videos/../../x\" in the CrossPromo crc list is not allowed; skipped"));
    // The old copies and their manifest entries stay; nothing was written outside the folder.
    EXPECT_EQ(SavedFile("Bakery.mp4"), s_Videos["Bakery.mp4"]);
    EXPECT_EQ(SavedFile("Catalog.json.dat"), CATALOG);
    EXPECT_EQ(ManifestCrc("Bakery.mp4"), videoCrc);
    EXPECT_EQ(ManifestCrc("Catalog.json.dat"), catalogCrc);
    EXPECT_EQ(CrossPromoData()->m_AssetManifest.count("../x"), 0u);
    EXPECT_FALSE(Files::Exists(m_Folder.File("x")));
    EXPECT_FALSE(Files::Exists(m_Folder.File("_crossPromo_../x")));
    // The player still promotes what it had.
    EXPECT_EQ(Player().m_CatalogItems.size(), 3u);
}

TEST_F(CrossPromoGameTest, WithTheSwitchOffThePanelPlaysEachVideoForItsLoopsAndATapOpensTheStore)
{
    SetPlacements(Placements(0, 2));
    const std::map<std::string, std::string> files = {{"Catalog.json", CATALOG},
                                                      {"Bakery.mp4", s_Videos["Bakery.mp4"]},
                                                      {"Garden.mp4", s_Videos["Garden.mp4"]}};
    Serve(files);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilStored(files));
    ASSERT_TRUE(RunUntil([] { return Panel() != nullptr && Panel()->IsShown() && Playing() != "(none)"; }));
    const nlohmann::ordered_json dump = HeadlessDump::Build()["crossPromo"];
    EXPECT_EQ(dump["showing"], true);
    EXPECT_EQ(dump["video"], "Garden.mp4");
    EXPECT_EQ(dump["loop"]["left"], 2);

    // Each video plays twice (looping on for the first play only), then the next; the list wraps.
    EXPECT_EQ(Playing(), "Garden.mp4");
    EXPECT_TRUE(Player().m_VideoPlayer->isLooping);
    EndOfPlay();
    EXPECT_EQ(Playing(), "Garden.mp4");
    EXPECT_FALSE(Player().m_VideoPlayer->isLooping);
    EndOfPlay();
    EXPECT_EQ(Playing(), "Bakery.mp4");
    EXPECT_EQ(Player().m_VideoPlayer->url, m_Folder.File("_crossPromo_Bakery.mp4"));
    Frames(5);
    EXPECT_EQ(Panel()->m_GameName->GetText(), "Bakery Bash");
    EndOfPlay();
    EndOfPlay();
    EXPECT_EQ(Playing(), "Garden.mp4");
    EXPECT_EQ(m_Shown, (std::vector<std::string>{"Garden.mp4", "Bakery.mp4", "Garden.mp4"}));

    // The panel's real button: the store address of the game on show, and the analytics event.
    Log::Capture log;
    ASSERT_TRUE(Script("press CROSS_PROMO_VIDEO_TAPPED\n"));
    EXPECT_TRUE(log.Contains("cAnalyticsManager.LogCrossPromoVideoPressed Garden.mp4 TitleScreen"));
    const auto opened = NativeServices::Device().GetJournal().Last("OpenUrl");
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->m_Args.value("url", ""), "market://details?id=com.other.garden");

    // New files while the panel shows: the player stops and the panel hides; once the last file is
    // stored the list is rebuilt and the panel shows again from its first video.
    EndOfPlay();
    EndOfPlay();
    ASSERT_EQ(Playing(), "Bakery.mp4");
    const std::string newVideo = MakeVideo("rgbtestsrc", 10);
    ASSERT_FALSE(newVideo.empty());
    Serve({{"Catalog.json", CATALOG}, {"Bakery.mp4", s_Videos["Bakery.mp4"]}, {"Garden.mp4", newVideo}});
    bool stoppedAndHidden = false;
    cRemoteDataManager::Instance->ForceDownload();
    ASSERT_TRUE(RunUntil(
        [&]
        {
            stoppedAndHidden = stoppedAndHidden || (!Player().m_bShouldBePlayingVideo && !Panel()->IsShown());
            return ManifestCrc("Garden.mp4") == CrcOf("Garden.mp4", newVideo) && Panel()->IsShown() &&
                   Playing() == "Garden.mp4";
        },
        DOWNLOAD_LIMIT_SECONDS));
    EXPECT_TRUE(stoppedAndHidden);
    EXPECT_EQ(SavedFile("Garden.mp4"), newVideo);
}

TEST_F(CrossPromoGameTest, ThePanelWaitsForTheWelcomeBacksItsLocationAsksForAndRestartsWhenTheAppResumes)
{
    SetPlacements(Placements(0, 2, 3));
    const std::map<std::string, std::string> files = {{"Catalog.json", CATALOG},
                                                      {"Bakery.mp4", s_Videos["Bakery.mp4"]},
                                                      {"Garden.mp4", s_Videos["Garden.mp4"]}};
    Serve(files);
    Log::Capture log;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntilStored(files));
    ASSERT_TRUE(RunUntil([] { return Player().m_AvailableVideos.size() == 2; }));
    Frames(30);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_TRUE(log.Contains("Cannot show as number of games : 0 < completed runs : 3"));

    Main::SaveDataStats()->SetStat(cSaveDataStats::eStats::WELCOME_BACK_SHOWN, 3, true);
    Panel()->Show();
    ASSERT_TRUE(RunUntil([] { return Panel()->IsShown() && Playing() == "Garden.mp4"; }));
    EndOfPlay();
    EndOfPlay();
    ASSERT_EQ(Playing(), "Bakery.mp4");
    // Back in the app: the list is rebuilt and the panel starts again from its first video.
    ASSERT_TRUE(Script("pause\nresume\n"));
    ASSERT_TRUE(RunUntil([] { return Panel()->IsShown() && Playing() == "Garden.mp4"; }));
}

TEST_F(CrossPromoGameTest, WithTheDefaultPlacementsThePanelNeverShows)
{
    // A video the default tags allow, so that only the switch keeps the panel hidden.
    std::string catalog = CATALOG;
    for (std::size_t at = catalog.find("[\"cakes\"]"); at != std::string::npos;
         at = catalog.find("[\"cakes\"]"))
    {
        catalog.replace(at, 9, "[\"cakeshop\"]");
    }
    const std::map<std::string, std::string> files = {{"Catalog.json", catalog},
                                                      {"Bakery.mp4", s_Videos["Bakery.mp4"]}};
    Serve(files);
    SetPlacements(Files::ReadText(Paths::Join(CAKESHOP_SOURCE_DIR, "data/remote/xpro.json")).value());
    int shownFrames = 0;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil(
        [&]
        {
            shownFrames += Panel() != nullptr && Panel()->IsShown() ? 1 : 0;
            return ManifestCrc("Bakery.mp4") == CrcOf("Bakery.mp4", s_Videos["Bakery.mp4"]) &&
                   !Player().m_AvailableVideos.empty();
        },
        DOWNLOAD_LIMIT_SECONDS));
    for (int i = 0; i < 60; ++i)
    {
        Frame();
        shownFrames += Panel()->IsShown() ? 1 : 0;
    }
    EXPECT_EQ(shownFrames, 0);
    EXPECT_FALSE(Player().CanShowAds());
    EXPECT_FALSE(Player().m_bShouldBePlayingVideo);
    EXPECT_EQ(HeadlessDump::Build()["crossPromo"]["disabled"], true);
    EXPECT_FALSE(Script("press CROSS_PROMO_VIDEO_TAPPED\n")); // no visible button
    EXPECT_FALSE(NativeServices::Device().GetJournal().Last("OpenUrl").has_value());
}
} // namespace
