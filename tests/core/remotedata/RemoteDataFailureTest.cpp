// Everything a server can do wrong, against a real HTTPS server on 127.0.0.1: the game must keep
// running on the copy it had (saved copy or embedded fallback), nothing may be replaced, and the
// manager must end in the state its retry rules give.

#include "tests/core/remotedata/RemoteDataTestSupport.h"

#include "tests/support/LocalHttpsServer.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace
{
using Request = LocalHttpsServer::Request;
using Response = LocalHttpsServer::Response;
using eState = cRemoteDataManager::eState;

// The gem counts differ (5 embedded, 7 saved, 12 served), so the number a test reads back tells
// which copy is in use.
const std::string FALLBACK_XML = "<tweakables><InitialGems>5</InitialGems></tweakables>";
const std::string SAVED_XML = "<tweakables><InitialGems>7</InitialGems></tweakables>";
const std::string NEW_XML = "<tweakables><InitialGems>12</InitialGems></tweakables>";
const std::string MANIFEST_PATH = "/cakeshop/android/crcs.json";
const std::string SET_PATH = "/cakeshop/android/tweakables.xml";
constexpr double TIMEOUT_SECONDS = 0.3;

// Puts crcJson in as it is, so a case can pass a number, a quoted text or a decimal and thereby
// choose the JSON type of the CRC.
std::string ManifestFor(const std::string& crcJson)
{
    return "{\"crcs\": {\"tweakables\": " + crcJson + "}}";
}

// How the server (or the network) misbehaves in one case.
struct Fault
{
    // The defaults describe a server that works: the manifest lists the CRC of the very text the
    // set serves. A case changes only what it is about, and a changed set body no longer matches
    // unless the manifest is rebuilt too.
    int m_iManifestStatus = 200;
    std::string m_sManifest = ManifestFor(cRemoteData::CrcText(NEW_XML));
    bool m_bManifestHangs = false;
    int m_iSetStatus = 200;
    std::string m_sSetBody = NEW_XML;
    bool m_bSetHangs = false;
    std::string m_sSetRedirect;
    // The handlers do not read this flag or the two below; Run acts on them by choosing the port
    // and the trusted certificate.
    bool m_bRefused = false;   // the only root refuses connections
    bool m_bUntrusted = false; // the server's certificate is not the trusted one
    bool m_bWrongHost = false; // the certificate is trusted but made for another address
};

// What the manager ends with.
struct Outcome
{
    // The constants below fill these fields by position, so the order matters: {STATE_NONE, 2, 2,
    // 0, false} means two failures, two manifest requests, no set request and no notice.
    eState m_State = eState::STATE_NONE;
    int m_iFailureCount = 0;
    int m_iManifestRequests = 0; // that reached the server
    int m_iSetRequests = 0;
    bool m_bSetTold = false; // the set's consumers were told (with the data unchanged)
};

struct Case
{
    const char* m_sName;
    Fault m_Fault;
    Outcome m_Outcome;
};

// With one root, a failing manifest fails the pass at once: one retry on the next frame, then the
// manager rests (two requests, two failed passes).
const Outcome MANIFEST_GIVES_UP{eState::STATE_NONE, 2, 2, 0, false};
// A manifest that is read but names nothing usable.
const Outcome NOTHING_LISTED{eState::STATE_DOWNLOADED_CRC, 0, 1, 0, false};
// The manifest is fine; the set's download fails and its consumers hear "unchanged".
const Outcome SET_FAILS{eState::STATE_DOWNLOADED_CRC, 0, 1, 1, true};

// Builds the table by giving each entry a healthy Fault and letting the entry's lambda change it.
// The lambdas run inside add, while crc is still alive, so they can capture it by reference.
std::vector<Case> Cases()
{
    const std::string crc = cRemoteData::CrcText(NEW_XML);
    std::vector<Case> cases;
    auto add = [&](const char* name, auto change, const Outcome& outcome)
    {
        Case c{name, Fault{}, outcome};
        change(c.m_Fault);
        cases.push_back(std::move(c));
    };
    // Only the status is wrong: the body is still the good manifest, so it has to be refused on
    // the status alone.
    add(
        "manifest 404", [](Fault& f) { f.m_iManifestStatus = 404; }, MANIFEST_GIVES_UP);
    add(
        "manifest 500", [](Fault& f) { f.m_iManifestStatus = 500; }, MANIFEST_GIVES_UP);
    // Two passes fail here as well, but no connection is made, so the server counts 0 requests.
    // Both certificate cases give the same numbers because the TLS handshake fails before a
    // request is sent.
    add(
        "refused connection", [](Fault& f) { f.m_bRefused = true; },
        Outcome{eState::STATE_NONE, 2, 0, 0, false});
    add(
        "manifest timeout", [](Fault& f) { f.m_bManifestHangs = true; }, MANIFEST_GIVES_UP);
    add(
        "untrusted certificate", [](Fault& f) { f.m_bUntrusted = true; },
        Outcome{eState::STATE_NONE, 2, 0, 0, false});
    add(
        "certificate for another host", [](Fault& f) { f.m_bWrongHost = true; },
        Outcome{eState::STATE_NONE, 2, 0, 0, false});
    // Valid JSON whose padding alone fills the limit; the 11 characters around it push it over, so
    // it is not refused as malformed text.
    add(
        "oversize manifest",
        [](Fault& f) {
            f.m_sManifest = "{\"pad\": \"" + std::string(cRemoteDataManager::MAX_MANIFEST_BYTES, 'x') + "\"}";
        },
        MANIFEST_GIVES_UP);
    add(
        "manifest not JSON", [](Fault& f) { f.m_sManifest = "crcs: tweakables"; }, MANIFEST_GIVES_UP);
    // Valid JSON, but the top level must be an object, so this counts as a failed manifest. In the
    // cases that follow only the content under crcs is unusable: the manifest counts as read and
    // no set is requested.
    add(
        "manifest an array", [](Fault& f) { f.m_sManifest = "[{\"crcs\": {}}]"; }, MANIFEST_GIVES_UP);
    add(
        "crcs an array", [&](Fault& f) { f.m_sManifest = "{\"crcs\": [" + crc + "]}"; }, NOTHING_LISTED);
    add(
        "crcs a text", [&](Fault& f) { f.m_sManifest = "{\"crcs\": \"tweakables\"}"; }, NOTHING_LISTED);
    add(
        "CRC as text", [&](Fault& f) { f.m_sManifest = ManifestFor("\"" + crc + "\""); }, NOTHING_LISTED);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and is not taken as a CRC.
    add(
        "CRC unsigned", [](Fault& f) { f.m_sManifest = ManifestFor("3000000000"); }, NOTHING_LISTED);
    add(
        "CRC decimal", [](Fault& f) { f.m_sManifest = ManifestFor("12.0"); }, NOTHING_LISTED);
    add(
        "set 404", [](Fault& f) { f.m_iSetStatus = 404; }, SET_FAILS);
    add(
        "set 500", [](Fault& f) { f.m_iSetStatus = 500; }, SET_FAILS);
    add(
        "set timeout", [](Fault& f) { f.m_bSetHangs = true; }, SET_FAILS);
    // The 302 answer still carries NEW_XML as its body, so a body with the right CRC is not enough
    // to be accepted.
    add(
        "set redirected to plain HTTP",
        [](Fault& f)
        {
            f.m_iSetStatus = 302;
            f.m_sSetRedirect = "http://127.0.0.1:9/cakeshop/android/tweakables.xml";
        },
        SET_FAILS);
    add(
        "oversize set",
        [](Fault& f) { f.m_sSetBody = std::string(cRemoteData::MAX_DOWNLOAD_BYTES + 1, ' '); }, SET_FAILS);
    add(
        "CRC mismatch",
        [](Fault& f) { f.m_sSetBody = "<tweakables><InitialGems>99</InitialGems></tweakables>"; }, SET_FAILS);
    add(
        "matching CRC but not XML",
        [](Fault& f)
        {
            // The body must be set before the manifest, whose CRC is taken from it. The CRC check
            // then passes, and only reading the cut text as XML can reject it.
            f.m_sSetBody = "<tweakables><InitialGems>99";
            f.m_sManifest = ManifestFor(cRemoteData::CrcText(f.m_sSetBody));
        },
        SET_FAILS);
    return cases;
}

class RemoteDataFailureTest : public RemoteDataFixture
{
protected:
    void SetUp() override
    {
        RemoteDataFixture::SetUp();
        Settings::Set(cRemoteDataManager::TIMEOUT_SETTING, std::to_string(TIMEOUT_SECONDS));
        m_Server.Handle(MANIFEST_PATH,
                        [this](const Request&, Response& out)
                        {
                            // Counted before any wait, so a request on which the client times out
                            // is still in the total.
                            ++m_iManifestRequests;
                            // Copied under the lock and used outside it, so a handler that hangs
                            // does not hold up Run when it stores the next fault.
                            Fault fault;
                            {
                                std::lock_guard lock(m_Mutex);
                                fault = m_Fault;
                            }
                            if (fault.m_bManifestHangs)
                            {
                                // 3 seconds against a client limit of 0.3, so the client gives up
                                // first.
                                m_Server.WaitUnlessStopping(TIMEOUT_SECONDS * 10);
                            }
                            out.m_iStatus = fault.m_iManifestStatus;
                            out.m_sBody = fault.m_sManifest;
                        });
        m_Server.Handle(SET_PATH,
                        [this](const Request&, Response& out)
                        {
                            ++m_iSetRequests;
                            Fault fault;
                            {
                                std::lock_guard lock(m_Mutex);
                                fault = m_Fault;
                            }
                            if (fault.m_bSetHangs)
                            {
                                m_Server.WaitUnlessStopping(TIMEOUT_SECONDS * 10);
                            }
                            out.m_iStatus = fault.m_iSetStatus;
                            out.m_sBody = fault.m_sSetBody;
                            out.m_sLocation = fault.m_sSetRedirect;
                        });
        WriteFallback("qvdl001.dat", FALLBACK_XML);
        cRemoteDataManager::RemoteDataProcessed.Add(this, 0,
                                                    [this](cRemoteData* set, const std::string&)
                                                    {
                                                        m_bTold = true;
                                                        m_bChanged = m_bChanged || set->m_bDataChanged;
                                                    });
    }

    // Runs the manager's first frame and its frames until the run has ended.
    std::unique_ptr<cRemoteDataManager> Run(const Fault& fault)
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Fault = fault;
        }
        // One test makes many runs on the same fixture, so the last run's counts and notices are
        // cleared before the new manager can send a request.
        m_iManifestRequests = 0;
        m_iSetRequests = 0;
        m_bTold = false;
        m_bChanged = false;
        if (fault.m_bUntrusted)
        {
            Settings::Set("http.ca_file", m_WrongHost.CaFile()); // another self-signed certificate
        }
        else if (fault.m_bWrongHost)
        {
            m_WrongHost.TrustIt();
        }
        else
        {
            m_Server.TrustIt();
        }
        const int port = fault.m_bRefused     ? m_Closed.Port()
                         : fault.m_bWrongHost ? m_WrongHost.Port()
                                              : m_Server.Port();
        auto manager = std::make_unique<cRemoteDataManager>();
        // Game, platform and file name make up the path /cakeshop/android/crcs.json, which must
        // agree with MANIFEST_PATH or no handler is reached.
        manager->m_RemoteGameName = "cakeshop";
        manager->m_RemotePlatformName = "android";
        manager->m_CrcFileName = "crcs.json";
        manager->m_InitialDownloadRoots = {"127.0.0.1:" + std::to_string(port)};
        EXPECT_TRUE(manager->Awake());
        // The manager takes ownership of the set; m_pSet only points to it, so Gems may be called
        // only while the returned manager lives.
        m_pSet = manager->AddRemoteData(
            std::make_unique<cRemoteData>("tweakables", cRemoteData::eFileType::XML, "qvdl001.dat"));
        manager->Start();
        // A resting state is not enough: a set download or an open HTTP request could still change
        // the data and the counts, so all three conditions must hold.
        const bool ended = Pump(
            [&]
            {
                return (manager->m_State == eState::STATE_NONE ||
                        manager->m_State == eState::STATE_DOWNLOADED_CRC) &&
                       !m_pSet->IsDownloading() && Http::OpenCount() == 0;
            },
            manager.get());
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method must
        // return the manager.
        EXPECT_TRUE(ended);
        return manager;
    }

    int Gems() const { return m_pSet->GetIntFromXml("/tweakables/InitialGems", {}, 0); }

    LocalHttpsServer m_Server;
    // Serves on 127.0.0.1 with a certificate made for 127.0.0.2.
    LocalHttpsServer m_WrongHost{{}, "127.0.0.2"};
    LocalHttpsServer::ClosedPort m_Closed;
    std::mutex m_Mutex;
    Fault m_Fault;
    std::atomic<int> m_iManifestRequests = 0;
    std::atomic<int> m_iSetRequests = 0;
    cRemoteData* m_pSet = nullptr;
    bool m_bTold = false;
    bool m_bChanged = false;
};

TEST_F(RemoteDataFailureTest, EveryFaultKeepsTheCopyTheGameHad)
{
    for (const Case& c : Cases())
    {
        for (const bool saved : {true, false})
        {
            const std::string label = std::string(c.m_sName) + (saved ? " (saved copy)" : " (fallback)");
            // Stored values and the saved file outlive a manager, so each round first removes what
            // the round before left.
            Prefs::DeleteAll();
            Files::Remove(m_Folder.File("qvdl001.dat"));
            // Stays empty in the fallback rounds, where the comparison after the run then demands
            // that no file has appeared.
            std::optional<Bytes> before;
            if (saved)
            {
                WriteSavedCopy("qvdl001.dat", SAVED_XML);
                // A marker value: reading -777 again after the run shows that the stored CRC was
                // not rewritten.
                Prefs::SetString("m_Prefs_tweakables", "-777");
                before = Files::ReadBytes(m_Folder.File("qvdl001.dat"));
            }
            auto manager = Run(c.m_Fault);

            const Outcome& expected = c.m_Outcome;
            EXPECT_EQ(manager->m_State, expected.m_State) << label;
            EXPECT_EQ(manager->m_FailureCount, expected.m_iFailureCount) << label;
            EXPECT_EQ(manager->m_CurrentDownloadRoot, 0) << label;
            EXPECT_EQ(m_iManifestRequests, expected.m_iManifestRequests) << label;
            EXPECT_EQ(m_iSetRequests, expected.m_iSetRequests) << label;
            EXPECT_EQ(m_bTold, expected.m_bSetTold) << label;
            EXPECT_FALSE(m_bChanged) << label;

            // Nothing replaced: the data, its source, the saved file and the CRC are as loaded.
            EXPECT_EQ(Gems(), saved ? 7 : 5) << label;
            EXPECT_EQ(m_pSet->m_Source,
                      saved ? cRemoteData::eSource::SAVED_COPY : cRemoteData::eSource::EMBEDDED)
                << label;
            EXPECT_EQ(m_pSet->GetSavedCRCValue(), saved ? "-777" : cRemoteData::CrcText(FALLBACK_XML))
                << label;
            EXPECT_EQ(Files::ReadBytes(m_Folder.File("qvdl001.dat")), before) << label;
        }
    }
}

TEST_F(RemoteDataFailureTest, AttemptCapHoldsAcrossRetries)
{
    // Every run fails; timed runs reset the count, but no run makes more than 11 requests.
    Fault fault;
    fault.m_iManifestStatus = 500;
    auto manager = Run(fault);
    // Run has left the manager resting after two failed requests. Setting the count puts it one
    // attempt short of being refused, without making every attempt for real, and the request
    // counter is cleared to leave those two out.
    manager->m_CRCAttempts = cRemoteDataManager::MAX_CRC_ATTEMPTS;
    manager->SetDownloadState(eState::STATE_DOWNLOAD_CRC_REQUEST);
    m_iManifestRequests = 0;
    ASSERT_TRUE(Pump([&] { return manager->m_State == eState::STATE_NONE && Http::OpenCount() == 0; },
                     manager.get()));
    EXPECT_EQ(m_iManifestRequests, 1); // the 11th; the 12th is refused before any request
    EXPECT_EQ(manager->m_CRCAttempts, cRemoteDataManager::MAX_CRC_ATTEMPTS + 1);
    manager->StartCRCDownload();
    EXPECT_EQ(Http::OpenCount(), 0u);
    EXPECT_EQ(Gems(), 5);
}

TEST_F(RemoteDataFailureTest, TwoRootsRotateThenRest)
{
    // A refuses, B answers 500: A, B (a whole pass failed), A again, then rest on STATE_NONE.
    Fault fault;
    fault.m_iManifestStatus = 500;
    {
        std::lock_guard lock(m_Mutex);
        m_Fault = fault;
    }
    m_Server.TrustIt();
    auto manager = std::make_unique<cRemoteDataManager>();
    manager->m_RemoteGameName = "cakeshop";
    manager->m_RemotePlatformName = "android";
    manager->m_CrcFileName = "crcs.json";
    manager->m_InitialDownloadRoots = {"127.0.0.1:" + std::to_string(m_Closed.Port()),
                                       "127.0.0.1:" + std::to_string(m_Server.Port())};
    ASSERT_TRUE(manager->Awake());
    m_pSet = manager->AddRemoteData(
        std::make_unique<cRemoteData>("tweakables", cRemoteData::eFileType::XML, "qvdl001.dat"));
    manager->Start();
    ASSERT_TRUE(Pump([&] { return manager->m_State == eState::STATE_NONE && Http::OpenCount() == 0; },
                     manager.get()));
    // The three attempts are A, B, A. One whole pass over both roots failed, so the failure count
    // is 1, and the last failure on A moves the index from 0 to 1. Only the attempt on B reached
    // the server, hence one request.
    EXPECT_EQ(manager->m_CRCAttempts, 3);
    EXPECT_EQ(manager->m_FailureCount, 1);
    EXPECT_EQ(manager->m_CurrentDownloadRoot, 1); // the next timed run tries B
    EXPECT_EQ(m_iManifestRequests, 1);
    EXPECT_EQ(Gems(), 5);
}
} // namespace
