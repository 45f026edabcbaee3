/*
 * Runs the manager with one XML set against a local HTTPS server and checks what each outcome
 * leaves behind. A run fetches the manifest, compares its CRC with that of the copy in use,
 * downloads the set if they differ, checks and stores it, and then tells the listeners. The server
 * handlers read their replies from fixture members under a mutex, so a test calls Serve first,
 * then makes a manager, then runs it to the end. The later tests cover root addresses, version
 * prompts and the cap on attempts.
 */
#include "tests/core/remotedata/RemoteDataTestSupport.h"

#include "tests/support/LocalHttpsServer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
using Request = LocalHttpsServer::Request;
using Response = LocalHttpsServer::Response;

const std::string FALLBACK_XML = "<tweakables><InitialGems>5</InitialGems></tweakables>";
const std::string NEW_XML = "<tweakables><InitialGems>12</InitialGems></tweakables>";
const std::string MANIFEST_PATH = "/cakeshop/linux/crc.json";
const std::string SET_PATH = "/cakeshop/linux/tweakables.xml";

// The CRC is pasted in as raw JSON, without quotes, so that a test can also pass text, a decimal
// or a number that is too large.
std::string ManifestFor(const std::string& crcJson)
{
    return "{\"crcs\": {\"tweakables\": " + crcJson + "}}";
}

class RemoteDataManagerTest : public RemoteDataFixture
{
protected:
    void SetUp() override
    {
        RemoteDataFixture::SetUp();
        m_Server.TrustIt();
        // The handlers are registered once but look up the members at each request, so Serve can
        // change the reply between runs.
        m_Server.Handle(MANIFEST_PATH,
                        [this](const Request&, Response& out)
                        {
                            ++m_iManifestRequests;
                            std::lock_guard lock(m_Mutex);
                            out.m_iStatus = m_iManifestStatus;
                            out.m_sBody = m_sManifest;
                        });
        m_Server.Handle(SET_PATH,
                        [this](const Request&, Response& out)
                        {
                            ++m_iSetRequests;
                            std::lock_guard lock(m_Mutex);
                            out.m_iStatus = m_iSetStatus;
                            out.m_sBody = m_sSetBody;
                        });
        // The fallback is what the set runs on until a download succeeds. It has to be written
        // before MakeManager adds the set.
        WriteFallback("tw001.dat", FALLBACK_XML);
        // The event is static, so this one listener hears every manager a test creates. It notes
        // m_bDataChanged at the moment of the call, which tells a replaced set from one that was
        // merely processed.
        cRemoteDataManager::RemoteDataProcessed.Add(this, 0,
                                                    [this](cRemoteData* set, const std::string& name)
                                                    {
                                                        m_Told.push_back(name);
                                                        m_LastChanged = set->m_bDataChanged;
                                                    });
    }

    // One lock covers the four values, so a request cannot see a new body with an old status. The
    // status of the set comes before that of the manifest.
    void Serve(const std::string& manifest, const std::string& setBody, int setStatus = 200,
               int manifestStatus = 200)
    {
        std::lock_guard lock(m_Mutex);
        m_sManifest = manifest;
        m_sSetBody = setBody;
        m_iSetStatus = setStatus;
        m_iManifestStatus = manifestStatus;
    }

    std::string Root() const { return "127.0.0.1:" + std::to_string(m_Server.Port()); }

    // Points m_pSet at the set of the newest manager. That manager owns it, so Gems and other
    // reads through m_pSet are valid only while the returned manager lives.
    std::unique_ptr<cRemoteDataManager> MakeManager()
    {
        auto manager = std::make_unique<cRemoteDataManager>();
        manager->m_RemoteGameName = "cakeshop";
        manager->m_RemotePlatformName = "linux";
        manager->m_CrcFileName = "crc.json";
        // The roots must be in place before Awake, which works out the list of download roots that
        // the manager then uses.
        manager->m_InitialDownloadRoots = {Root()};
        EXPECT_TRUE(manager->Awake());
        m_pSet = manager->AddRemoteData(
            std::make_unique<cRemoteData>("tweakables", cRemoteData::eFileType::XML, "tw001.dat"));
        return manager;
    }

    // Starts the manager and runs frames until its run has ended (idle or read, nothing waiting).
    bool RunToEnd(cRemoteDataManager& manager)
    {
        manager.Start();
        return Pump(
            [&]
            {
                using S = cRemoteDataManager::eState;
                // NONE is the rest after a failed manifest and DOWNLOADED_CRC the rest after a
                // good one. The set may still be loading in the second state, so its own download
                // and the open requests are checked too.
                return (manager.m_State == S::STATE_NONE || manager.m_State == S::STATE_DOWNLOADED_CRC) &&
                       !m_pSet->IsDownloading() && Http::OpenCount() == 0;
            },
            &manager);
    }

    // The default of 0 appears in neither XML text, so a missing or unreadable value cannot pass
    // for the fallback's 5 or the download's 12.
    int Gems() const { return m_pSet->GetIntFromXml("/tweakables/InitialGems", {}, 0); }

    LocalHttpsServer m_Server;
    std::mutex m_Mutex;
    std::string m_sManifest;
    std::string m_sSetBody;
    int m_iSetStatus = 200;
    int m_iManifestStatus = 200;
    std::atomic<int> m_iManifestRequests = 0;
    std::atomic<int> m_iSetRequests = 0;
    cRemoteData* m_pSet = nullptr;
    std::vector<std::string> m_Told;
    bool m_LastChanged = false;
};

TEST_F(RemoteDataManagerTest, ManifestAddressFollowsTheRootLayout)
{
    auto manager = MakeManager();
    EXPECT_EQ(manager->GetCRCPath(), "https://" + Root() + "/cakeshop/linux/crc.json");
    EXPECT_EQ(m_pSet->GetDownloadPath(), "https://" + Root() + "/cakeshop/linux/tweakables.xml");
    manager->m_AddRandomSeedToAvoidCache = true;
    const std::string suffix = manager->CacheBustingSuffix();
    // "?rnd=" has 5 characters and must stand at the very start. The random part behind it adds 8
    // or 9, so the whole suffix has 13 or 14.
    ASSERT_EQ(suffix.rfind("?rnd=", 0), 0u);
    EXPECT_GE(suffix.size(), 5u + 8u);
    EXPECT_LE(suffix.size(), 5u + 9u);
}

TEST_F(RemoteDataManagerTest, EmptyGameNameSwitchesRemoteDataOff)
{
    // A bare manager has no game name. Awake then returns false and leaves Instance empty, so
    // other code can tell that remote data is off.
    cRemoteDataManager manager;
    EXPECT_FALSE(manager.Awake());
    EXPECT_EQ(cRemoteDataManager::Instance, nullptr);
}

TEST_F(RemoteDataManagerTest, ChangedCrcDownloadsReplacesStoresAndTells)
{
    const std::string crc = cRemoteData::CrcText(NEW_XML);
    // The CRC belongs to the new text while the set still runs on the fallback, so the two differ
    // and a download starts.
    Serve(ManifestFor(crc), NEW_XML);
    {
        // The inner scope destroys the first manager, so the second one below starts from the
        // files and preferences alone, like a restarted game.
        auto manager = MakeManager();
        ASSERT_TRUE(RunToEnd(*manager));
        EXPECT_EQ(manager->m_State, cRemoteDataManager::eState::STATE_DOWNLOADED_CRC);
        EXPECT_EQ(Gems(), 12);
        EXPECT_EQ(m_pSet->GetSavedCRCValue(), crc);
        EXPECT_EQ(m_Told, std::vector<std::string>{"tweakables"});
        EXPECT_TRUE(m_LastChanged);
        const std::optional<Bytes> saved = Files::ReadBytes(m_Folder.File("tw001.dat"));
        ASSERT_TRUE(saved.has_value());
        // The saved copy carries its length in front, so it must be decoded before it can be
        // compared with the text in memory.
        EXPECT_EQ(cRemoteData::DecodeLengthPrefixed(*saved), m_pSet->DataText());
    }
    // A restart with the same manifest runs on the saved copy and downloads nothing.
    m_Told.clear();
    auto again = MakeManager();
    ASSERT_TRUE(RunToEnd(*again));
    EXPECT_EQ(Gems(), 12);
    // The counter was not reset, so the 1 is the download of the first run and the restart added
    // none.
    EXPECT_EQ(m_iSetRequests, 1);
    // Listeners are told even when nothing was downloaded; only the flag says that the data is the
    // same. Code that waits for the set can therefore rely on one call per run.
    EXPECT_EQ(m_Told, std::vector<std::string>{"tweakables"});
    EXPECT_FALSE(m_LastChanged);
}

TEST_F(RemoteDataManagerTest, FallbackCrcInManifestDownloadsNothing)
{
    // The CRC is that of the fallback but the served body is the new text, so a needless download
    // would show as 12 gems.
    Serve(ManifestFor(cRemoteData::CrcText(FALLBACK_XML)), NEW_XML);
    auto manager = MakeManager();
    ASSERT_TRUE(RunToEnd(*manager));
    EXPECT_EQ(m_iSetRequests, 0);
    EXPECT_EQ(Gems(), 5);
}

TEST_F(RemoteDataManagerTest, FailedSetDownloadsKeepTheOldCopy)
{
    struct Case
    {
        const char* name;
        int status;
        std::string manifestCrc;
        std::string body;
    };
    // Each case leaves one reason to refuse. The two status cases have the right CRC and body, the
    // third has a wrong CRC, and the last has a matching CRC for text whose tag is never closed.
    const std::vector<Case> cases = {
        {"not found", 404, cRemoteData::CrcText(NEW_XML), NEW_XML},
        {"server error", 500, cRemoteData::CrcText(NEW_XML), NEW_XML},
        {"CRC mismatch", 200, "12345", NEW_XML},
        {"matching CRC but not XML", 200, cRemoteData::CrcText("<tweakables>"), "<tweakables>"},
    };
    for (const Case& c : cases)
    {
        // Preferences and the saved copy are cleared so that the set starts from the fallback
        // again and its saved CRC is that of the fallback.
        Prefs::DeleteAll();
        Files::Remove(m_Folder.File("tw001.dat"));
        m_Told.clear();
        Serve(ManifestFor(c.manifestCrc), c.body, c.status);
        auto manager = MakeManager();
        ASSERT_TRUE(RunToEnd(*manager)) << c.name;
        EXPECT_EQ(Gems(), 5) << c.name;
        EXPECT_EQ(m_pSet->GetSavedCRCValue(), cRemoteData::CrcText(FALLBACK_XML)) << c.name;
        // No file may be written for a refused body, or the next start would load it in place of
        // the fallback.
        EXPECT_FALSE(Files::Exists(m_Folder.File("tw001.dat"))) << c.name;
        EXPECT_EQ(m_Told, std::vector<std::string>{"tweakables"}) << c.name;
        EXPECT_FALSE(m_LastChanged) << c.name;
    }
}

TEST_F(RemoteDataManagerTest, BadManifestsReplaceNothing)
{
    struct Case
    {
        const char* name;
        std::string manifest;
    };
    const std::string crc = cRemoteData::CrcText(NEW_XML);
    // The new text is served and ready, so a manifest accepted by mistake would show as 12 gems.
    // The fourth case has the right digits but in quotes, and 4294967295 is above the signed limit
    // of 2147483647.
    const std::vector<Case> cases = {
        {"not JSON", "crcs: tweakables"},
        {"an array", "[1, 2, 3]"},
        {"crcs an array", "{\"crcs\": [" + crc + "]}"},
        {"CRC as text", ManifestFor("\"" + crc + "\"")},
        {"CRC beyond 32 signed bits", ManifestFor("4294967295")},
        {"CRC decimal", ManifestFor("1.5")},
    };
    for (const Case& c : cases)
    {
        Serve(c.manifest, NEW_XML);
        auto manager = MakeManager();
        ASSERT_TRUE(RunToEnd(*manager)) << c.name;
        EXPECT_EQ(Gems(), 5) << c.name;
        // The counter runs on through the loop, so 0 means that no case so far has asked for the
        // set.
        EXPECT_EQ(m_iSetRequests, 0) << c.name;
    }
}

TEST_F(RemoteDataManagerTest, ManifestErrorsRetryOncePerPassThenRest)
{
    for (int status : {404, 500})
    {
        // The counter belongs to the fixture, not to the manager, so it has to start again for
        // each status.
        m_iManifestRequests = 0;
        Serve("", "", 200, status);
        auto manager = MakeManager();
        ASSERT_TRUE(RunToEnd(*manager)) << status;
        // One root: the first failure completes a pass and retries, the second rests.
        EXPECT_EQ(m_iManifestRequests, 2) << status;
        EXPECT_EQ(manager->m_State, cRemoteDataManager::eState::STATE_NONE) << status;
        EXPECT_EQ(manager->m_FailureCount, 2) << status;
        EXPECT_EQ(Gems(), 5) << status;
    }
}

TEST_F(RemoteDataManagerTest, RootsRotateAndAGoodManifestReturnsToTheFirst)
{
    Serve(ManifestFor(cRemoteData::CrcText(FALLBACK_XML)), NEW_XML);
    // Nothing answers on this port, so the first root fails to connect and the manager has to move
    // on to the second.
    LocalHttpsServer::ClosedPort closed;
    auto manager = std::make_unique<cRemoteDataManager>();
    manager->m_RemoteGameName = "cakeshop";
    manager->m_RemotePlatformName = "linux";
    manager->m_CrcFileName = "crc.json";
    manager->m_InitialDownloadRoots = {"127.0.0.1:" + std::to_string(closed.Port()), Root()};
    ASSERT_TRUE(manager->Awake());
    m_pSet = manager->AddRemoteData(
        std::make_unique<cRemoteData>("tweakables", cRemoteData::eFileType::XML, "tw001.dat"));
    ASSERT_TRUE(RunToEnd(*manager));
    EXPECT_EQ(manager->m_State, cRemoteDataManager::eState::STATE_DOWNLOADED_CRC);
    // The index goes from 0 to 1 after the failure, and the good manifest from the second root
    // sets it back to 0, so the next run tries the main root first.
    EXPECT_EQ(manager->m_CurrentDownloadRoot, 0);
    EXPECT_EQ(manager->m_FailureCount, 0);
    // One failed and one good request make 2. Unlike m_FailureCount, this total is not cleared by
    // success, which is what allows it to serve as a cap.
    EXPECT_EQ(manager->m_CRCAttempts, 2);
}

TEST_F(RemoteDataManagerTest, RegisteringAfterProcessingTellsAtOnce)
{
    Serve(ManifestFor(cRemoteData::CrcText(FALLBACK_XML)), NEW_XML);
    auto manager = MakeManager();
    ASSERT_TRUE(RunToEnd(*manager));
    int told = 0;
    // The set was processed before this listener existed. Registering has to call it straight
    // away, or a component created late would wait for an event that has already passed.
    cRemoteDataManager::RegisterComponent(
        &told, 0, [&](cRemoteData*, const std::string&) { ++told; }, "tweakables");
    EXPECT_EQ(told, 1);
    // The callback refers to a local variable and the listener list is static, so it must be
    // removed before the test returns.
    cRemoteDataManager::UnregisterComponent(&told, 0);
}

TEST_F(RemoteDataManagerTest, RootFormCheck)
{
    struct Case
    {
        std::string root;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"cdn.example.com", true},
                                           {"cdn.example.com/data/v2", true},
                                           {"127.0.0.1:8443", true},
                                           {"user@cdn.example.com", false},
                                           {"cdn.example.com/x?y=1", false},
                                           {"cdn.example.com/x#y", false},
                                           {"cdn.example.com/../etc", false},
                                           {"http://cdn.example.com", false},
                                           {"", false},
                                           {"cdn.example.com:", false},
                                           {"cdn.example.com:65535/data", true},
                                           {"cdn.example.com:65536/data", false},
                                           {"cdn.example.com:99999", false},
                                           {"cdn.example.com:0", false},
                                           {"cdn example.com", false}})
    {
        EXPECT_EQ(cRemoteDataManager::IsWellFormedRoot(c.root), c.ok) << c.root;
    }
}

TEST_F(RemoteDataManagerTest, ConfigRootsMustBeAllowListed)
{
    auto manager = MakeManager();
    // With this flag the manager handles a set named "config" without the test adding one; further
    // down it is found by that name.
    manager->m_AutomaticallyAddConfigAtRunTime = true;
    const std::string config = "{\"config\": {\"cdn\": [\"evil.example.com\"]}}";
    const std::string other = "{\"config\": {\"cdn\": [\"other.example.com/remote\"]}}";
    Serve("{\"crcs\": {\"config\": " + cRemoteData::CrcText(config) + "}}", "");
    m_Server.Handle("/cakeshop/linux/config.json",
                    [&](const Request&, Response& out) { out.m_sBody = config; });
    ASSERT_TRUE(RunToEnd(*manager));
    // The config was listed with its right CRC and served, yet its root is on no allow-list, so
    // the first root stays the only one.
    EXPECT_EQ(manager->m_DownloadRoots, std::vector<std::string>{Root()});

    // An allow-listed root is taken and stored.
    Settings::Set(cRemoteDataManager::ALLOWED_ROOTS_SETTING, "a.example.com, other.example.com/remote");
    cRemoteData* set = manager->GetRemoteDataSetWithName("config");
    ASSERT_NE(set, nullptr);
    // The set is filled and announced by hand, which takes the same path as a finished download
    // without needing another server.
    ASSERT_TRUE(set->SetData(other));
    cRemoteDataManager::NotifyRemoteDataProcessed(set, "config");
    // The roots from the config replace the earlier list instead of being added to it. They are
    // also stored, and the manager goes back to requesting the manifest, now from the new root.
    EXPECT_EQ(manager->m_DownloadRoots, std::vector<std::string>{"other.example.com/remote"});
    EXPECT_EQ(Prefs::GetString("main_cdns"), "[\"other.example.com/remote\"]");
    EXPECT_EQ(manager->m_State, cRemoteDataManager::eState::STATE_DOWNLOAD_CRC_REQUEST);
}

TEST_F(RemoteDataManagerTest, StoredRootsThatAreNotAllowedAreIgnored)
{
    // Stored before the manager is made because the roots are read during its set-up. Neither
    // entry survives, as one is not on the allow-list and the other is no text, so the initial
    // root is used.
    Prefs::SetString("main_cdns", "[\"evil.example.com\", 5]");
    auto manager = MakeManager();
    EXPECT_EQ(manager->m_DownloadRoots, std::vector<std::string>{Root()});
}

TEST_F(RemoteDataManagerTest, VersionLimits)
{
    auto manager = MakeManager();
    manager->m_BuildNumber = 120;
    std::vector<bool> prompts;
    cRemoteDataManager::VersionUpdateIndicated.Add(this, 0, [&](bool forced) { prompts.push_back(forced); });
    // A minimum of 121 is above build 120, so the update is forced, and the prompt comes back at
    // each check.
    Prefs::SetInt("crc_config_kmin_key", 121);
    manager->ProcessKMinVMin();
    manager->ProcessKMinVMin();
    EXPECT_EQ(prompts, (std::vector<bool>{true, true}));
    prompts.clear();
    Prefs::SetInt("crc_config_kmin_key", 0);
    // With the minimum out of the way, a newer version of 121 just suggests an update. The second
    // check stays silent, so the player is asked once.
    Prefs::SetInt("crc_config_v_key", 121);
    manager->ProcessKMinVMin();
    manager->ProcessKMinVMin();
    EXPECT_EQ(prompts, (std::vector<bool>{false}));
}
} // namespace

namespace
{
TEST_F(RemoteDataManagerTest, ManifestTransportFailuresKeepTheCopy)
{
    struct Case
    {
        const char* name;
        bool trusted;
        std::string manifest;
    };
    // The padding is 2 shifted left by 20, or 2097152 characters. The text is still valid JSON
    // with an empty CRC list, so its size is the only reason to refuse it.
    const std::string big = "{\"crcs\": {}, \"pad\": \"" + std::string(2u << 20, 'x') + "\"}";
    // The first manifest is well formed and its CRC of 1 does not match the fallback, so accepting
    // it would lead to a request for the set.
    for (const Case& c : std::vector<Case>{{"untrusted certificate", false, ManifestFor("1")},
                                           {"oversize manifest", true, big}})
    {
        if (c.trusted)
        {
            // The case before pointed the CA setting at a file that does not exist. Trust must be
            // restored here, or this case would fail on the certificate and never reach the size
            // check.
            m_Server.TrustIt();
        }
        else
        {
            Settings::Set("http.ca_file", m_Folder.File("no-such-ca.pem"));
        }
        Serve(c.manifest, NEW_XML);
        auto manager = MakeManager();
        ASSERT_TRUE(RunToEnd(*manager)) << c.name;
        EXPECT_EQ(manager->m_State, cRemoteDataManager::eState::STATE_NONE) << c.name;
        EXPECT_EQ(Gems(), 5) << c.name;
        EXPECT_EQ(m_iSetRequests, 0) << c.name;
    }
}

TEST_F(RemoteDataManagerTest, AttemptCapStopsFurtherRequests)
{
    Serve(ManifestFor(cRemoteData::CrcText(FALLBACK_XML)), NEW_XML);
    auto manager = MakeManager();
    // A full run first brings the manager to rest, so the count taken next is stable and a later
    // request would stand out.
    ASSERT_TRUE(RunToEnd(*manager));
    const int before = m_iManifestRequests;
    // One above the cap, so the next call to StartCRCDownload must return without opening a
    // request, even though the server would answer correctly.
    manager->m_CRCAttempts = cRemoteDataManager::MAX_CRC_ATTEMPTS + 1;
    manager->StartCRCDownload();
    EXPECT_EQ(Http::OpenCount(), 0u);
    EXPECT_EQ(m_iManifestRequests, before);
}
} // namespace
