// The cross-promotion's readers and rules on their own: the catalogue, the CRC list's names, the
// package ids, the placements, the manifest on first launch, and the player's list and hand-overs.

#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteData.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/video/VideoPlayer.h"
#include "native/NativeServices.h"
#include "services/crosspromo/cCrossPromoVideoLocations.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/crosspromo/cRemoteCrossPromoData.h"
#include "tests/support/GameFixture.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using Data = cRemoteCrossPromoData;
using Item = Data::sCatalogItem;

// The first tests hand literal text to the cross-promotion's readers and name checks and look at
// what is kept, defaulted or refused. The fixture further down joins a data component, a set of
// placements, a cross-promotion player and a video player by hand, without a scene. Its tests
// write a catalogue and videos into a temporary folder, call UpdateCatalog to build the list of
// offers, then PlayNextVideo, and signal the end of a play themselves. The last two tests follow
// the manifest: made from the embedded list at Awake, and brought into line with a new CRC list by
// DataHasChanged.
TEST(CrossPromoCatalogue, EntriesTakeTheirDefaultsAndABadEntryEndsTheRead)
{
    // The last entry is well formed and stands after the one with a number as "iosID", so its
    // absence from the result shows that reading stopped there rather than skipping.
    const auto items = Data::ReadCatalog(R"({"catalog": [
        {"iosBundleID": "com.a.one", "video": "One.mp4", "iosID": "1"},
        {"iosBundleID": "com.b.two", "androidBundleID": "com.b.droid", "video": "Two.mp4", "iosID": "2",
         "priority": "3", "tags": ["cakes", 7], "urlSchemes": ["trevalktwo", "other"], "gameName": "Two"},
        {"iosBundleID": "nodots", "video": "Three.mp4", "iosID": "3", "priority": "soon"},
        {"iosBundleID": "com.c.skip", "video": "Skip.mp4"},
        {"iosBundleID": "com.d.four", "video": "Four.mp4", "iosID": "4", "priority": " -2 "},
        {"iosBundleID": "com.e.five", "video": "Five.mp4", "iosID": 5},
        {"iosBundleID": "com.f.six", "video": "Six.mp4", "iosID": "6"}]})");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 4u); // the one without "iosID" skipped; the read stops at the number id
    const Item& one = (*items)[0];
    // Without "androidBundleID" the iOS id serves for both.
    EXPECT_EQ(one.m_AndroidBundleID, "com.a.one");
    // Low numbers come first in the player's list, so an entry that names no priority lands behind
    // those with ordinary ones.
    EXPECT_EQ(one.m_iPriority, 9999);
    EXPECT_TRUE(one.m_Tags.empty());
    // The default scheme is "trevalk" plus the part of the iOS id after its last dot: "com.a.one"
    // gives "trevalkone". An id without a dot is used whole, as "trevalknodots" below shows.
    EXPECT_EQ(one.m_URLSchemes, (std::vector<std::string>{"trevalkone"}));
    const Item& two = (*items)[1];
    EXPECT_EQ(two.m_AndroidBundleID, "com.b.droid");
    EXPECT_EQ(two.m_iPriority, 3);
    // A tag that is not a string stays in the list as an empty one instead of being dropped or
    // ending the read.
    EXPECT_EQ(two.m_Tags, (std::vector<std::string>{"cakes", ""}));
    EXPECT_EQ(two.m_URLSchemes, (std::vector<std::string>{"trevalktwo", "other"})); // not added twice
    EXPECT_EQ(two.m_GameName, "Two");
    EXPECT_TRUE(two.DoesTagExist("cakes"));
    // Tags match whole, not by prefix.
    EXPECT_FALSE(two.DoesTagExist("cake"));
    // Unreadable text gives 0, which sorts near the front, unlike an absent priority, which gives
    // 9999.
    EXPECT_EQ((*items)[2].m_iPriority, 0); // not a whole number
    EXPECT_EQ((*items)[2].m_URLSchemes, (std::vector<std::string>{"trevalknodots"}));
    // Spaces around the number are accepted, and so is a negative value.
    EXPECT_EQ((*items)[3].m_iPriority, -2);

    // A text that cannot be parsed, a root that is no object, a missing "catalog" and one that is
    // no array all yield no result, which callers can tell from an empty catalogue.
    for (const char* text : {"not json", "[]", R"({"other": []})", R"({"catalog": {}})"})
    {
        EXPECT_FALSE(Data::ReadCatalog(text).has_value()) << text;
    }
}

TEST(CrossPromoNames, OnlyPlainFileNamesAndSigned32BitCrcsAreTaken)
{
    // The two large values lie on either side of the limit: 2147483647 is the highest signed
    // 32-bit number and is kept, 4294967295 does not fit and is refused. "ok.mp4" has a good name
    // but its CRC is a string.
    nlohmann::ordered_json crcs = nlohmann::ordered_json::parse(R"({
        "Catalog.json": -12, ".DS_Store": 1, "../x": 2, "a/b.mp4": 3, "..hidden": 4, "ok.mp4": "5",
        "big.mp4": 4294967295, "Video-1_a.mp4": 2147483647})");
    Log::Capture log;
    const auto list = Data::ReadCrcs(crcs);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].assetName, "Catalog.json");
    EXPECT_EQ(list[0].crc, "-12");
    EXPECT_EQ(list[1].assetName, "Video-1_a.mp4");
    EXPECT_EQ(list[1].crc, "2147483647");
    EXPECT_FALSE(log.Contains(".DS_Store")); // a hidden file of the server's folder, ignored quietly
    // One leading dot is passed over in silence, but "..hidden" with two is reported like the
    // other refusals.
    for (const char* name : {"\"../x\"", "\"a/b.mp4\"", "\"..hidden\"", "ok.mp4", "big.mp4"})
    {
        EXPECT_TRUE(log.Contains(name)) << name;
    }
    // The catalogue is stored under a name of its own, which is also its key in the manifest;
    // videos keep the server's name.
    EXPECT_EQ(Data::LocalName("Catalog.json"), "Catalog.json.dat");
    EXPECT_EQ(Data::LocalName("Bakery.mp4"), "Bakery.mp4");
    EXPECT_FALSE(Data::IsSafeFileName(std::string(129, 'a')));
}

TEST(CrossPromoNames, StoreAddressesAreBuiltOnlyFromPackageIds)
{
    for (const char* good : {"com.other.game", "a.b", "Com.Other_1.game2"})
    {
        EXPECT_TRUE(cCrossPromoVideoPlayer::IsPackageId(good)) << good;
    }
    // In order after the first: no dot, an empty part in the middle, at the start and at the end,
    // a part beginning with a digit, a space, characters with a meaning in an address, and a
    // letter outside ASCII. The id is placed behind "id=" in the store address, where "&" would
    // begin another parameter.
    for (const char* bad : {"", "game", "com..game", ".com.game", "com.game.", "com.1game", "com.ga me",
                            "com.game&x=1", "com.game/../x", "com.gäme"})
    {
        EXPECT_FALSE(cCrossPromoVideoPlayer::IsPackageId(bad)) << bad;
    }
    // Each part is well formed here; the id is refused for its length of 256 characters.
    EXPECT_FALSE(cCrossPromoVideoPlayer::IsPackageId("a." + std::string(254, 'b')));
}

TEST(CrossPromoPlacements, ASetIsTakenWholeOrNotAtAll)
{
    cCrossPromoVideoLocations locations;
    ASSERT_TRUE(locations.ReadPlacements(R"({"crosspromo": {"tags": ["cakes", 3],
        "locations": {"TitleScreen": {"videoloops": "2", "gamesplayed": 3}, "Shop": {}}}})"));
    EXPECT_EQ(locations.m_RemoteTags, (std::vector<std::string>{"cakes", ""}));
    ASSERT_EQ(locations.m_Locations.size(), 2u);
    // Counts may come as text or as numbers: "2" and 3 are both read.
    EXPECT_EQ(locations.GetLocationInfo("TitleScreen")->m_NumberOfLoops, 2);
    EXPECT_EQ(locations.GetLocationInfo("TitleScreen")->m_NumberOfGames, 3);
    // A location without "videoloops" gets -1, the value with which PlayNextVideo keeps one video
    // looping.
    EXPECT_EQ(locations.GetLocationInfo("Shop")->m_NumberOfLoops, -1);
    EXPECT_EQ(locations.GetLocationInfo("Shop")->m_NumberOfGames, 0);
    // Location names are case-sensitive, and an unknown one gives a null pointer.
    EXPECT_EQ(locations.GetLocationInfo("titlescreen"), nullptr);
    EXPECT_TRUE(locations.m_bDisabledOnNoAds); // absent: unchanged

    ASSERT_TRUE(
        locations.ReadPlacements(R"({"crosspromo": {"tags": [], "locations": {}, "noAdsDisables": 0}})"));
    EXPECT_FALSE(locations.m_bDisabledOnNoAds);
    // Leaves a recognisable state, one tag "a", one location and the flag on, against which the
    // broken sets are checked.
    ASSERT_TRUE(locations.ReadPlacements(R"({"crosspromo": {"tags": ["a"], "locations": {"TitleScreen": {}},
        "noAdsDisables": 1}})"));
    EXPECT_TRUE(locations.m_bDisabledOnNoAds);

    // Broken sets change nothing.
    for (const char* broken :
         {R"({"crosspromo": []})", R"({"crosspromo": {"locations": {}}})", R"({"crosspromo": {"tags": []}})",
          R"({"crosspromo": {"tags": ["b"], "locations": {"X": {"videoloops": "two"}}}})",
          R"({"crosspromo": {"tags": ["b"], "locations": {"X": 3}}})",
          R"({"crosspromo": {"tags": ["b"], "locations": {}, "noAdsDisables": 0.5}})"})
    {
        EXPECT_FALSE(locations.ReadPlacements(broken)) << broken;
        // Several broken sets carry a valid tag "b" ahead of the faulty part, so a reader that
        // stored values while still reading would be caught here.
        EXPECT_EQ(locations.m_RemoteTags, (std::vector<std::string>{"a"})) << broken;
        EXPECT_EQ(locations.m_Locations.size(), 1u) << broken;
        EXPECT_TRUE(locations.m_bDisabledOnNoAds) << broken;
    }
    // Without "crosspromo" at all the placements are emptied.
    EXPECT_FALSE(locations.ReadPlacements(R"({"other": 1})"));
    // A false result therefore does not imply that the old placements survived: a faulty
    // "crosspromo" keeps them, an absent one clears them.
    EXPECT_TRUE(locations.m_Locations.empty());
    EXPECT_TRUE(locations.m_RemoteTags.empty());
}

// A data component and a player outside any scene, on a fresh pair of folders.
class CrossPromoPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Makes this package count as installed on the headless device, which the list test relies
        // on.
        Settings::Set("device.installed_apps", "com.installed.game");
        StartHeadlessStandIns();
        // A real (tiny, long) video, so that any video player can open it; made by the ffmpeg tool.
        static TempFolder folder;
        const std::string path = folder.File("video.mp4");
        // Ten seconds at two frames a second is just 20 tiny frames, so the file is cheap to copy
        // for each entry, yet long enough not to end by itself during a test.
        const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x24:rate=2 -t 10 "
                                    "-pix_fmt yuv420p " +
                                    path + " > /dev/null 2>&1";
        // If the tool is absent or fails, s_Video stays empty and SetUp skips the tests instead of
        // failing them.
        if (std::system(command.c_str()) == 0)
        {
            s_Video = Files::ReadText(path).value_or(std::string());
        }
    }
    static void TearDownTestSuite()
    {
        NativeServices::Stop();
        Settings::Clear();
    }

    void SetUp() override
    {
        // A skip in SetUp keeps the test's body from running, but gtest still calls TearDown.
        if (s_Video.empty())
        {
            GTEST_SKIP() << "the ffmpeg tool is needed to make the test video";
        }
        // Embedded files are looked up here and downloaded ones in the folder above, so a test can
        // tell the two sources apart.
        Files::MakeFolders(m_Folder.File("readonly"));
        Paths::SetReadOnly(m_Folder.File("readonly"));
        m_Locations.m_RemoteTags = {"cakes"};
        // A fresh set of placements has this flag on, and CanShowAds would then answer false.
        m_Locations.m_bDisabledOnNoAds = false;
        m_Player._data = &m_Data;
        m_Player.m_LocationInfo = &m_Locations;
        m_Player.m_VideoPlayer = &m_Video;
        // Stands in for the wiring a scene would provide. EndOfPlay raises the same callback, so
        // tests need not wait for a video to finish.
        m_Video.loopPointReached = [this](VideoPlayer&) { m_Player.OnLoopPointReached(); };
    }

    void TearDown() override
    {
        // No scene owns the component, so nothing else would call this.
        m_Data.OnDestroy();
        StaticState::Reset();
    }

    // A downloaded catalogue of these (package, video, priority) and a file for each video except
    // the ones listed missing.
    void Catalogue(const std::vector<std::tuple<std::string, std::string, std::string>>& entries,
                   const std::vector<std::string>& missing = {})
    {
        nlohmann::ordered_json catalog = nlohmann::ordered_json::array();
        for (const auto& [package, video, priority] : entries)
        {
            // "iosID" has to be present or the reader would skip the entry. The untagged package
            // does get a tag, just not the "cakes" the placements ask for.
            catalog.push_back({{"iosBundleID", package},
                               {"video", video},
                               {"iosID", "1"},
                               {"priority", priority},
                               {"tags", {package == "com.untagged.game" ? "other" : "cakes"}},
                               {"gameName", video}});
            // Entered even when the file is left out below: a missing video is one that the
            // manifest knows but the disk lacks.
            m_Data.m_AssetManifest[video] = {video, "1"};
            if (std::find(missing.begin(), missing.end(), video) == missing.end())
            {
                ASSERT_TRUE(Files::WriteAtomic(m_Folder.File("_crossPromo_" + video), s_Video));
            }
        }
        const std::string text = nlohmann::ordered_json{{"catalog", catalog}}.dump();
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File("_crossPromo_Catalog.json.dat"), text));
        m_Data.m_AssetManifest["Catalog.json.dat"] = {"Catalog.json.dat", "1"};
    }

    std::vector<std::string> Available() const
    {
        std::vector<std::string> videos;
        for (const Item& item : m_Player.m_AvailableVideos)
        {
            videos.push_back(item.m_Video);
        }
        return videos;
    }

    std::string Playing() const
    {
        // The active item is asked for only while something plays.
        return m_Video.IsPlaying() ? m_Player.GetActiveCatalogItem().m_Video : std::string("(none)");
    }

    void EndOfPlay() { m_Video.loopPointReached(m_Video); }

    inline static std::string s_Video;
    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    Data m_Data;
    cCrossPromoVideoLocations m_Locations;
    cCrossPromoVideoPlayer m_Player;
    VideoPlayer m_Video;
};

// (The game's own package is left out too: see CrossPromoGameTest, where the game has its identifier.)
TEST_F(CrossPromoPlayerTest, TheListKeepsTaggedOtherGamesNotInstalledInPriorityOrder)
{
    // The three entries to be left out have priority 0, so any that slipped through would head the
    // list. The two with priority 1 must stay in catalogue order.
    Catalogue({{"com.other.five", "Five.mp4", "5"},
               {"com.installed.game", "Installed.mp4", "0"},
               {"com.untagged.game", "Untagged.mp4", "0"},
               {"not a package", "Bad.mp4", "0"},
               {"com.other.one", "One.mp4", "1"},
               {"com.other.three", "Three.mp4", "3"},
               {"com.other.onetoo", "OneToo.mp4", "1"}});
    Log::Capture log;
    m_Player.UpdateCatalog();
    EXPECT_EQ(Available(), (std::vector<std::string>{"One.mp4", "OneToo.mp4", "Three.mp4", "Five.mp4"}));
    EXPECT_TRUE(log.Contains("Game already installed : com.installed.game"));
    EXPECT_TRUE(m_Player.CanShowAds());
    // The list is not rebuilt in between, so CanShowAds must read the flag when it is called.
    m_Locations.m_bDisabledOnNoAds = true;
    EXPECT_FALSE(m_Player.CanShowAds());
}

TEST_F(CrossPromoPlayerTest, AMissingFileIsDroppedAndTheVideoThatMovedUpIsPassedOver)
{
    Catalogue({{"com.other.a", "A.mp4", "1"}, {"com.other.b", "B.mp4", "2"}, {"com.other.c", "C.mp4", "3"}},
              {"B.mp4"});
    m_Player.UpdateCatalog();
    int removed = 0;
    // The event is static and outlives the test, while the handler refers to a local variable;
    // hence the RemoveAll at the end.
    cCrossPromoVideoPlayer::AvailableItemRemoved.Add(this, 1, [&removed] { ++removed; });

    // A tap before the first start after a rebuild does nothing.
    int taps = 0;
    m_Player.OnButtonPressed([&taps](const std::string&, const std::string&, const std::string&) { ++taps; });
    EXPECT_EQ(taps, 0);

    m_Player.PlayNextVideo(1);
    EXPECT_EQ(Playing(), "A.mp4");
    EXPECT_FALSE(m_Video.isLooping); // one play each: looping is off from the start
    // With one play per video, A's end moves on to B. Its file is missing, so B is erased and
    // announced once, C slides into the gap, and the step past it comes round to A.
    EndOfPlay();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Available(), (std::vector<std::string>{"A.mp4", "C.mp4"}));
    EXPECT_EQ(Playing(), "A.mp4"); // C moved into B's place and was passed over

    std::string address;
    m_Player.OnButtonPressed([&](const std::string& video, const std::string&, const std::string& url)
                             { address = video + " " + url; });
    EXPECT_EQ(address, "A.mp4 market://details?id=com.other.a");
    cCrossPromoVideoPlayer::AvailableItemRemoved.RemoveAll(this);
}

TEST_F(CrossPromoPlayerTest, ALocationWithoutLoopsKeepsItsFirstVideoUntilTheListIsRebuilt)
{
    Catalogue({{"com.other.a", "A.mp4", "1"}, {"com.other.b", "B.mp4", "2"}});
    m_Player.UpdateCatalog();
    m_Player.PlayNextVideo(-1);
    EXPECT_TRUE(m_Video.isLooping);
    for (int i = 0; i < 5; ++i)
    {
        EndOfPlay();
    }
    EXPECT_EQ(Playing(), "A.mp4");
    // An explicit call moves on to the next video even though the previous one was set to loop
    // without end.
    m_Player.PlayNextVideo(-1);
    EXPECT_EQ(Playing(), "B.mp4");
    m_Player.UpdateCatalog(); // a rebuild starts again from the first video
    m_Player.PlayNextVideo(-1);
    EXPECT_EQ(Playing(), "A.mp4");
    m_Player.StopVideos("Elsewhere"); // another location cannot stop it
    EXPECT_EQ(Playing(), "A.mp4");
    // No location was named when playing began, so the player is asked which one it holds as
    // active.
    m_Player.StopVideos(m_Player.GetLastActiveLocation());
    EXPECT_EQ(Playing(), "(none)");
}

TEST_F(CrossPromoPlayerTest, TheFirstLaunchBuildsTheManifestFromTheEmbeddedList)
{
    // The embedded CRC list is written encrypted, the catalogue below as plain JSON.
    ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(
        Paths::Join(Paths::ReadOnly(), "/EmbeddedRemoteData_CrossPromo001.dat"),
        R"({"crcs": {"Catalog.json": 11, "Intro.mp4": -5, ".hidden": 1}})"));
    ASSERT_TRUE(
        Files::WriteAtomic(Paths::Join(Paths::ReadOnly(), "/EmbeddedRemoteData_Catalog.json.dat"),
                           std::string(R"({"catalog": [{"iosBundleID": "com.x.y", "video": "Intro.mp4",
                                       "iosID": "1", "tags": ["cakes"]}]})")));
    Data fresh;
    fresh.Awake();
    // ".hidden" is ignored, leaving the catalogue and one video.
    ASSERT_EQ(fresh.m_AssetManifest.size(), 2u);
    EXPECT_EQ(fresh.m_AssetManifest.at("Catalog.json.dat").assetData, "EmbeddedRemoteData_Catalog.json.dat");
    EXPECT_EQ(fresh.m_AssetManifest.at("Intro.mp4").crc, "-5");
    EXPECT_TRUE(Files::Exists(fresh.m_AssetManifestFile));
    bool embedded = false;
    // Intro.mp4 itself was never written, so the path comes from the manifest entry and is no
    // proof that the file exists.
    EXPECT_EQ(fresh.GetAssetPath("Intro.mp4", embedded), Paths::ReadOnly() + "/EmbeddedRemoteData_Intro.mp4");
    EXPECT_TRUE(embedded);
    std::vector<Item> items;
    fresh.GetCatalogItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].m_Video, "Intro.mp4");
    fresh.OnDestroy();

    // A manifest file that does not decrypt is made again from the embedded list.
    ASSERT_TRUE(Files::WriteAtomic(fresh.m_AssetManifestFile, std::string("not an encrypted file at all")));
    // A second component is needed because the manifest is loaded in Awake; the first still holds
    // its good copy in memory.
    Data again;
    again.Awake();
    EXPECT_EQ(again.m_AssetManifest.size(), 2u);
    again.OnDestroy();
}

TEST_F(CrossPromoPlayerTest, ADownloadedListThatIsNoCrcListIsRefused)
{
    m_Data.m_AssetManifest["Catalog.json.dat"] = {"Catalog.json.dat", "1"};
    for (const char* text : {"", "oops", "[]", R"({"crcs": []})", R"({"other": {}})"})
    {
        EXPECT_FALSE(cCrossPromoCRC::IsCrcList(text)) << text;
    }
    EXPECT_TRUE(cCrossPromoCRC::IsCrcList(R"({"crcs": {}})"));
    // Processing a list (as a good download does) forgets what it no longer names and queues the rest.
    m_Data.m_AssetManifest["Old.mp4"] = {"Old.mp4", "1"};
    // The catalogue's CRC 1 equals the "1" in the manifest, so it is kept and not fetched again.
    // New.mp4 is unknown and gets queued, and Old.mp4 is no longer named and is forgotten.
    m_Data.SetData(R"({"crcs": {"Catalog.json": 1, "New.mp4": 2}})");
    int started = 0;
    cRemoteCrossPromoData::OnStartDownloadingAssets.Add(this, 1, [&started] { ++started; });
    // SetData supplies the text and this call acts on it, so the handler has to be registered
    // before it.
    m_Data.DataHasChanged();
    EXPECT_EQ(m_Data.m_AssetManifest.count("Old.mp4"), 0u);
    EXPECT_EQ(m_Data.m_AssetManifest.count("Catalog.json.dat"), 1u);
    ASSERT_EQ(m_Data.m_AssetsToProcess.size(), 1u);
    EXPECT_EQ(m_Data.m_AssetsToProcess[0].assetName, "New.mp4");
    EXPECT_EQ(started, 1);
    cRemoteCrossPromoData::OnStartDownloadingAssets.RemoveAll(this);
}
} // namespace
