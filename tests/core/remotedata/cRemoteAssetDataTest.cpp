// The asset data set: which assets it downloads, how it stores them, and how registered tuning
// objects take (or refuse) their values.

#include "tests/core/remotedata/RemoteDataTestSupport.h"

#include "core/Main.h"
#include "core/cRemoteDataObjectManager.h"
#include "core/remotedata/cRemoteAssetData.h"
#include "engine/Log.h"
#include "tests/support/LocalHttpsServer.h"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace
{
using Request = LocalHttpsServer::Request;
using Response = LocalHttpsServer::Response;

// A small tuning table with the invariants the game's tables have.
struct TestTable
{
    // The count alone tells a test where the values came from: 3 is built in, 4 comes from ASSET
    // and 2 from VARIANT.
    std::vector<std::int32_t> m_Steps{10, 20, 30};
    std::int32_t m_iCount = 3;
    std::string m_sTitle = "built-in";

    // The names given here are the keys looked up in the asset file, and the fields go out by
    // reference so that a visitor can write them. Renaming a string breaks the link to the JSON in
    // these tests.
    template <class V> void Visit(V& v)
    {
        v("m_Steps", m_Steps);
        v("m_iCount", m_iCount);
        v("m_sTitle", m_sTitle);
    }

    // Collects every problem instead of stopping at the first. An empty result means the table may
    // be used; anything else makes the registration refuse the whole file.
    std::vector<std::string> CheckValues() const
    {
        std::vector<std::string> problems;
        if (m_Steps.empty())
        {
            problems.push_back("m_Steps is empty");
        }
        for (std::int32_t step : m_Steps)
        {
            if (step <= 0)
            {
                problems.push_back("a step is not positive");
            }
        }
        // The limit moves with m_Steps, so a file that sets just the count is measured against the
        // steps already in the table: 9 against three built-in steps is refused.
        if (m_iCount < 1 || m_iCount > static_cast<std::int32_t>(m_Steps.size()))
        {
            problems.push_back("m_iCount is outside the table");
        }
        return problems;
    }
};

// Binds a table to an asset name. The table is taken by reference and the counter by pointer, so
// both must outlive the registration. The owner is the key by which the object manager later
// removes the entry.
RemoteAsset Register(const void* owner, const std::string& name, TestTable& table, int* applied = nullptr)
{
    return MakeRemoteAsset(
        owner, name, table, [](const TestTable& t) { return t.CheckValues(); },
        [applied]
        {
            // Counts how often values were really taken. A refused file leaves the counter alone,
            // which lets tests tell a refusal from a file that happens to hold the same values.
            if (applied != nullptr)
            {
                ++*applied;
            }
        });
}

// Leaves out m_sTitle and adds a key the table does not have, so one file covers both a kept field
// and an ignored key.
const std::string ASSET = R"({"m_Steps": [5, 6, 7, 8], "m_iCount": 4, "m_Extra": true})";
const std::string VARIANT = R"({"m_Steps": [1, 2], "m_iCount": 2, "m_sTitle": "variant B"})";

// Runs an asset set inside a real manager, with a local server that counts the requests for asset
// files. The manager is a member so that a test can drop it and start another on the same folder,
// as a restart of the game would.
class RemoteAssetDataTest : public RemoteDataFixture
{
protected:
    void SetUp() override
    {
        RemoteDataFixture::SetUp();
        Settings::Set(cRemoteDataManager::TIMEOUT_SETTING, "2");
        // This manifest names the CRCs of the assets built into the game. With none listed, an
        // asset from the server's list has no built-in match and has to be downloaded.
        WriteBaseManifest("{}");
        // An empty fallback list keeps the set from asking for assets until the server's list
        // arrives. It needs the read-only folder that the base SetUp has just made.
        WriteFallback("qvrd001.dat", R"({"crcs": {}})");
    }

    void TearDown() override
    {
        // The manager must go before the base fixture resets the static state. Left to the
        // destructor of the fixture, it would be destroyed after that reset.
        m_pManager.reset();
        Main::Reset();
        RemoteDataFixture::TearDown();
    }

    void WriteBaseManifest(const std::string& json)
    {
        ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(
            Paths::Join(Paths::ReadOnly(), "/RemoteAssetManifest.dat"), json));
    }

    // A manager with the asset set, its roots on the local server (or none), started.
    cRemoteAssetData* StartManager(bool withServer)
    {
        // The new manager is built before the assignment destroys an old one, so a test that
        // restarts resets m_pManager first; otherwise two managers would exist at once for a
        // moment.
        m_pManager = std::make_unique<cRemoteDataManager>();
        m_pManager->m_RemoteGameName = "cakeshop";
        m_pManager->m_RemotePlatformName = "android";
        m_pManager->m_CrcFileName = "crcs.json";
        if (withServer)
        {
            m_Server.TrustIt();
            m_pManager->m_InitialDownloadRoots = {"127.0.0.1:" + std::to_string(m_Server.Port())};
        }
        // The names and roots are filled in before Awake, and the set is added before Start, so it
        // is already known when the manifest run begins.
        EXPECT_TRUE(m_pManager->Awake());
        // The manager owns the set and hands back a base pointer, hence the cast. The pointer
        // returned to the test is dead once m_pManager is reset.
        auto* set = static_cast<cRemoteAssetData*>(m_pManager->AddRemoteData(
            std::make_unique<cRemoteAssetData>("remote_data", cRemoteData::eFileType::JSON, "qvrd001.dat")));
        m_pManager->Start();
        return set;
    }

    // Serves a manifest listing the asset list, the list, and the asset files.
    void Serve(const std::string& list, std::map<std::string, std::string> files)
    {
        // The asset list is itself a data set with a CRC in the main manifest. A download
        // therefore takes three steps: crcs.json gives the CRC of the list, the list gives the CRC
        // of each asset, and then the asset files are fetched. The texts are captured by value
        // because the handlers outlive this call.
        m_Server.Handle("/cakeshop/android/crcs.json",
                        [crc = cRemoteData::CrcText(list)](const Request&, Response& out)
                        { out.m_sBody = "{\"crcs\": {\"remote_data\": " + crc + "}}"; });
        m_Server.Handle("/cakeshop/android/remote_data.json",
                        [list](const Request&, Response& out) { out.m_sBody = list; });
        for (const auto& [name, body] : files)
        {
            m_Server.Handle("/cakeshop/android/remote_data/files/" + name,
                            [this, name = name, body = body](const Request&, Response& out)
                            {
                                std::lock_guard lock(m_Mutex);
                                // The count is kept under the lock because AssetRequests reads the
                                // same map from the test's side.
                                ++m_AssetRequests[name];
                                out.m_sBody = body;
                            });
        }
    }

    // Frames until the manifest run, the asset downloads and the refresh are done.
    bool RunToEnd(cRemoteAssetData* set)
    {
        return Pump(
            [&]
            {
                using S = cRemoteDataManager::eState;
                // The manager's state comes to rest after the manifest, on failure as NONE and on
                // success as DOWNLOADED_CRC, but the assets follow later. The queue, the refresh
                // flag and the open requests must be checked as well, or a test would look at the
                // table too early.
                return (m_pManager->m_State == S::STATE_NONE ||
                        m_pManager->m_State == S::STATE_DOWNLOADED_CRC) &&
                       !set->IsDownloading() && !set->IsDownloadingAsset() &&
                       set->m_AssetsToProcess.empty() && !set->m_bRefreshAssets && Http::OpenCount() == 0;
            },
            m_pManager.get());
    }

    int AssetRequests(const std::string& name)
    {
        std::lock_guard lock(m_Mutex);
        // An asset that was never requested reads as 0, since the lookup creates a missing entry
        // with that value.
        return m_AssetRequests[name];
    }

    LocalHttpsServer m_Server;
    std::mutex m_Mutex;
    std::map<std::string, int> m_AssetRequests;
    std::unique_ptr<cRemoteDataManager> m_pManager;
};

TEST_F(RemoteAssetDataTest, AssetNamesAndTheSafeNameRule)
{
    // The "(Clone)" ending that the engine gives to copied objects is cut off, so a copy and its
    // original share one asset file.
    EXPECT_EQ(cRemoteAssetData::AssetNameOf("cXPData(Clone)"), "cXPData.json");
    EXPECT_EQ(cRemoteAssetData::AssetNameOf("cXPData"), "cXPData.json");
    struct Case
    {
        std::string name;
        bool safe;
    };
    // An asset name becomes part of a download address, so separators, "%", "?" and spaces are
    // refused. Two dots in a row are refused even without a slash, as in "x..json". The last case
    // fails on length alone, since its letters are allowed.
    for (const Case& c : std::vector<Case>{{"cXPData.json", true},
                                           {"cXPData.json_B-2", true},
                                           {"../evil.json", false},
                                           {"a/b.json", false},
                                           {"a\\b.json", false},
                                           {"x..json", false},
                                           {"x y.json", false},
                                           {"x%2f.json", false},
                                           {"x?.json", false},
                                           {"", false},
                                           {std::string(200, 'a'), false}})
    {
        EXPECT_EQ(cRemoteAssetData::IsSafeAssetName(c.name), c.safe) << c.name;
    }
}

TEST_F(RemoteAssetDataTest, AssetListSkipsDotKeysUnsafeNamesAndBadCrcs)
{
    // Of six entries two remain. The dot key is skipped, the path is not allowed, "7" is text and
    // 4294967295 is above the signed 32-bit limit of 2147483647, while -5 is a valid signed CRC.
    const auto json = nlohmann::ordered_json::parse(
        R"({"crcs": {".meta": 1, "A.json": -5, "x/../up.json": 1, "B.json": "7", "C.json": 4294967295, "D.json": 7}})");
    Log::Capture capture;
    const auto list = cRemoteAssetData::ReadAssetList(json);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].assetName, "A.json");
    EXPECT_EQ((*list)[0].crc, "-5");
    EXPECT_EQ((*list)[1].assetName, "D.json");
    EXPECT_TRUE(capture.Contains("asset name \"x/../up.json\" is not allowed"));
    // A list of the wrong shape gives no list rather than an empty one. The difference matters
    // because an empty list is valid and removes saved assets.
    EXPECT_FALSE(
        cRemoteAssetData::ReadAssetList(nlohmann::ordered_json::parse(R"({"crcs": [1]})")).has_value());
}

TEST_F(RemoteAssetDataTest, DownloadedAssetOverwritesKnownFieldsAndLastsAcrossRestarts)
{
    const std::string list = "{\"crcs\": {\"Table.json\": " + cRemoteData::CrcText(ASSET) +
                             ", \".comment\": 0, \"../evil.json\": 1}}";
    Serve(list, {{"Table.json", ASSET}, {"../evil.json", "{}"}});
    TestTable table;
    int applied = 0;
    cRemoteAssetData* set = StartManager(true);
    // False means that nothing was applied at registration: the set holds no copy of Table.json
    // until the download ends.
    EXPECT_FALSE(set->RegisterAsset(Register(this, "Table(Clone)", table, &applied)));
    ASSERT_TRUE(RunToEnd(set));

    EXPECT_EQ(table.m_Steps, (std::vector<std::int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(table.m_iCount, 4);
    EXPECT_EQ(table.m_sTitle, "built-in"); // not in the file: kept
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(AssetRequests("Table.json"), 1);
    // The space before ".dat" belongs to the name the set writes, so it must be repeated exactly.
    // The CRC is stored as text, as CrcText returns it.
    const auto saved =
        RemoteDataFile::ReadEncryptedJsonSerialization(m_Folder.File("remote_data_manifest .dat"));
    ASSERT_TRUE(saved.m_Value.has_value());
    EXPECT_EQ((*saved.m_Value)["Table.json"]["crc"], cRemoteData::CrcText(ASSET));

    // Next start, no network: the stored asset applies at registration and nothing downloads.
    m_pManager.reset();
    // With the main manifest failing, no new list arrives, so the values can come only from what
    // the first run stored.
    m_Server.Handle("/cakeshop/android/crcs.json",
                    [](const Request&, Response& out) { out.m_iStatus = 500; });
    TestTable fresh;
    cRemoteAssetData* again = StartManager(true);
    // The result is true before a single frame has run, which shows that the stored asset was
    // loaded while the manager was being set up. "Table" also finds what "Table(Clone)" saved.
    EXPECT_TRUE(again->RegisterAsset(Register(this, "Table", fresh)));
    EXPECT_EQ(fresh.m_Steps, (std::vector<std::int32_t>{5, 6, 7, 8}));
    ASSERT_TRUE(RunToEnd(again));
    EXPECT_EQ(AssetRequests("Table.json"), 1);
}

TEST_F(RemoteAssetDataTest, AnAssetThatBreaksTheTableIsRefusedWhole)
{
    struct Case
    {
        const char* name;
        std::string json;
    };
    // The checks run on the merged table. In the second case the count stays at 3 and fits, so the
    // zero step alone causes the refusal, and the good step 3 is not kept either. The last case is
    // no object and fails before the table is checked.
    for (const Case& c : std::vector<Case>{{"empty table", R"({"m_Steps": [], "m_iCount": 0})"},
                                           {"a step of zero", R"({"m_Steps": [3, 0, 5]})"},
                                           {"count beyond the table", R"({"m_iCount": 9})"},
                                           {"not an object", R"([1, 2])"}})
    {
        cRemoteAssetData set("remote_data");
        // The set is used without Init or a manager: SetAsset puts the text straight into it, and
        // the registration below is what tries to apply it.
        set.SetAsset("Table.json", c.json, cRemoteData::CrcText(c.json), false);
        TestTable table;
        int applied = 0;
        Log::Capture capture;
        EXPECT_FALSE(set.RegisterAsset(Register(this, "Table", table, &applied))) << c.name;
        EXPECT_EQ(table.m_Steps, (std::vector<std::int32_t>{10, 20, 30})) << c.name;
        EXPECT_EQ(table.m_iCount, 3) << c.name;
        EXPECT_EQ(applied, 0) << c.name;
        EXPECT_TRUE(capture.Contains("the previous values stay") || capture.Contains("not a JSON object"))
            << c.name;
    }
}

TEST_F(RemoteAssetDataTest, BuiltInCrcMeansNoDownload)
{
    // The built-in CRC equals the one in the server's list, so the asset counts as already
    // present. The served file has a count of 4, so an unwanted download would show in the table.
    WriteBaseManifest("{\"Table.json\": " + cRemoteData::CrcText(ASSET) + "}");
    Serve("{\"crcs\": {\"Table.json\": " + cRemoteData::CrcText(ASSET) + "}}", {{"Table.json", ASSET}});
    TestTable table;
    cRemoteAssetData* set = StartManager(true);
    set->RegisterAsset(Register(this, "Table", table));
    ASSERT_TRUE(RunToEnd(set));
    EXPECT_EQ(AssetRequests("Table.json"), 0);
    EXPECT_EQ(table.m_iCount, 3);
}

TEST_F(RemoteAssetDataTest, BadAssetDownloadsStoreNothing)
{
    struct Case
    {
        const char* name;
        std::string listed; // the text whose CRC the list gives
        std::string served;
    };
    // In the first case the served text does not match the listed CRC. In the other two it does,
    // so just the parser and the check for an object can refuse them.
    for (const Case& c : std::vector<Case>{{"CRC mismatch", ASSET, R"({"m_iCount": 1})"},
                                           {"not JSON", "{oops", "{oops"},
                                           {"a JSON array", "[1]", "[1]"}})
    {
        // Each case has to start like a first run. The manager goes first, then the preferences,
        // the saved asset manifest and the saved list, so nothing from the previous case can
        // influence the next.
        m_pManager.reset();
        Prefs::DeleteAll();
        Files::Remove(m_Folder.File("remote_data_manifest .dat"));
        Files::Remove(m_Folder.File("qvrd001.dat"));
        Serve("{\"crcs\": {\"Table.json\": " + cRemoteData::CrcText(c.listed) + "}}",
              {{"Table.json", c.served}});
        TestTable table;
        cRemoteAssetData* set = StartManager(true);
        set->RegisterAsset(Register(this, "Table", table));
        ASSERT_TRUE(RunToEnd(set)) << c.name;
        EXPECT_EQ(set->m_AssetManifest.count("Table.json"), 0u) << c.name;
        EXPECT_EQ(table.m_iCount, 3) << c.name;
    }
}

TEST_F(RemoteAssetDataTest, AnAssetNoLongerListedLeavesTheSavedManifest)
{
    {
        // The seed writes a saved manifest, as the last argument of SetAsset is true, and leaves
        // its scope before the manager creates a set of the same name.
        cRemoteAssetData seed("remote_data");
        seed.Init();
        seed.SetAsset("Old.json", ASSET, cRemoteData::CrcText(ASSET), true);
    }
    // This text equals the fallback list, so its CRC already matches and the list need not be
    // fetched. The old asset must therefore be dropped when the list is processed, not just after
    // a download.
    Serve("{\"crcs\": {}}", {});
    cRemoteAssetData* set = StartManager(true);
    EXPECT_EQ(set->m_AssetManifest.count("Old.json"), 1u);
    ASSERT_TRUE(RunToEnd(set));
    EXPECT_EQ(set->m_AssetManifest.count("Old.json"), 0u);
    const auto saved =
        RemoteDataFile::ReadEncryptedJsonSerialization(m_Folder.File("remote_data_manifest .dat"));
    ASSERT_TRUE(saved.m_Value.has_value());
    EXPECT_FALSE(saved.m_Value->contains("Old.json"));
}

TEST_F(RemoteAssetDataTest, VariantWinsAndSwitchingRefreshesOnce)
{
    cRemoteAssetData set("remote_data");
    set.Init();
    set.SetAsset("Table.json", ASSET, cRemoteData::CrcText(ASSET), false);
    // A variant is stored under the asset name with the suffix behind it, so "_B" turns Table.json
    // into Table.json_B.
    set.SetAsset("Table.json_B", VARIANT, cRemoteData::CrcText(VARIANT), false);
    TestTable table;
    int applied = 0;
    set.RegisterAsset(Register(this, "Table", table, &applied));
    EXPECT_EQ(table.m_iCount, 4);

    set.SetVariantSuffix("B");
    set.SetVariantSuffix("B");
    // Registration applied the plain file once and the first switch applied the variant. The
    // second call sets the same suffix and causes no refresh, so the count is 2 and not 3.
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(table.m_sTitle, "variant B");
    EXPECT_EQ(Prefs::GetString("Trevalk/RemoteData/VariantSuffix"), "_B");

    set.SetVariantSuffix("");
    EXPECT_EQ(Prefs::GetString("Trevalk/RemoteData/VariantSuffix"), "");
    // Switching back lays the plain file over the current values, not over the built-in ones.
    // Fields that it does not name keep what the variant set.
    EXPECT_EQ(table.m_Steps, (std::vector<std::int32_t>{5, 6, 7, 8}));
    EXPECT_EQ(table.m_sTitle, "variant B"); // the plain file does not name it

    // The suffix ends up in asset names, so one with a path in it is refused and the set stays
    // without a variant.
    set.SetVariantSuffix("../x");
    EXPECT_EQ(set.m_AssetVariantSuffix, "");
}

TEST_F(RemoteAssetDataTest, DamagedSavedManifestStartsEmpty)
{
    // Plain text stands where an encrypted file is expected. Init must report it and go on with an
    // empty manifest, so that the assets can be fetched again.
    ASSERT_TRUE(
        Files::WriteAtomic(m_Folder.File("remote_data_manifest .dat"), std::string("not encrypted at all")));
    Log::Capture capture;
    cRemoteAssetData set("remote_data");
    set.Init();
    EXPECT_TRUE(set.m_AssetManifest.empty());
    EXPECT_TRUE(capture.Contains("the saved asset manifest cannot be read"));
}

TEST_F(RemoteAssetDataTest, ObjectManagerRegistersBeforeAndAfterItsFirstFrame)
{
    // Without roots there is nothing to download from, so the values can come only from the two
    // SetAsset calls below.
    cRemoteAssetData* set = StartManager(false);
    set->SetAsset("Early.json", ASSET, cRemoteData::CrcText(ASSET), false);
    set->SetAsset("Late.json", VARIANT, cRemoteData::CrcText(VARIANT), false);
    TestTable early;
    TestTable late;
    int owner = 0;
    cRemoteDataObjectManager objects;
    objects.Awake();
    ASSERT_EQ(Main::RemoteDataObjectManager, &objects);
    objects.AddRemoteAsset(Register(&owner, "Early", early));
    EXPECT_EQ(early.m_iCount, 3); // not yet: the set is asked on the first frame
    // Start hands over what was queued since Awake. From then on AddRemoteAsset registers at once,
    // which the second table checks.
    objects.Start();
    EXPECT_EQ(early.m_iCount, 4);
    objects.AddRemoteAsset(Register(&owner, "Late", late));
    EXPECT_EQ(late.m_iCount, 2);
    EXPECT_EQ(set->m_RegisteredObj.size(), 2u);
    // One call removes both entries of the owner, from the set and from the object manager's own
    // list. Otherwise they would still refer to tables whose owner is gone.
    objects.RemoveRemoteAsset(&owner);
    EXPECT_TRUE(set->m_RegisteredObj.empty());
    EXPECT_TRUE(objects.m_RemoteAssets.empty());
    // Main holds a plain pointer to this local object, so it has to be cleared before the object
    // goes out of scope.
    objects.OnDestroy();
    EXPECT_EQ(Main::RemoteDataObjectManager, nullptr);
}

TEST_F(RemoteAssetDataTest, ObjectManagerWithoutAnAssetSetKeepsBuiltInValues)
{
    StartManager(false);
    cRemoteDataObjectManager objects;
    // Start looks for a set by this name and finds none. The registration then has nowhere to go,
    // and the table must stay as it was built.
    objects.m_RemoteDataName = "no_such_set";
    objects.Awake();
    TestTable table;
    objects.AddRemoteAsset(Register(this, "Table", table));
    objects.Start();
    EXPECT_EQ(table.m_iCount, 3);
    objects.OnDestroy();
}
} // namespace
