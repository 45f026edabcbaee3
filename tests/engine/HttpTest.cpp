/*
 * Drives Http::Get against a local HTTPS server and checks what the result holds on success,
 * failure, redirect, cancel and shutdown. A request is queued with Get, but its callback runs only
 * on the thread that calls Http::Poll, so Fetch and the hand-written loops poll until a result
 * lands or 30 seconds pass. SetUp makes the client accept the server's certificate before any
 * transfer starts, and TearDown stops the client and drops that setting so the next test starts
 * fresh. The server's request count shows whether a failed fetch got as far as sending a request.
 */
#include "engine/Http.h"
#include "engine/Settings.h"
#include "tests/support/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace
{
using Response = LocalHttpsServer::Response;
using Request = LocalHttpsServer::Request;

// Holds the routes that need nothing from the server itself, since the map is built before the
// server exists and goes into its constructor. Routes that need the port are added afterwards in
// the HttpFixture constructor.
std::map<std::string, LocalHttpsServer::Handler> FixedRoutes()
{
    return {
        {"/text", [](const Request&, Response& out) { out.m_sBody = "hello cakes"; }},
        {"/bytes",
         [](const Request&, Response& out)
         {
             // The explicit length is needed because the literal begins with a zero byte: taken as
             // a plain C string it would end there and give an empty body.
             out.m_sBody = std::string("\x00\x01\xfe\xff", 4);
             out.m_sContentType = "application/octet-stream";
         }},
        {"/missing", [](const Request&, Response& out) { out.m_iStatus = 404; }},
        {"/broken",
         [](const Request&, Response& out)
         {
             out.m_iStatus = 500;
             out.m_sBody = "oops";
         }},
        {"/big", [](const Request&, Response& out) { out.m_sBody.assign(2u << 20, 'x'); }},
        {"/big-chunked",
         [](const Request&, Response& out)
         {
             // Same 2097152 bytes as "/big", but sent in chunks, so the client cannot learn the
             // size from a header and has to count what arrives.
             out.m_sBody.assign(2u << 20, 'x');
             out.m_bChunked = true;
         }},
    };
}

class HttpFixture : public ::testing::Test
{
protected:
    // Runs once, before the first fixture of the suite is built, so no transfer can have picked up
    // the variables yet. They stay unset for the rest of the process.
    static void SetUpTestSuite()
    {
        // A proxy from the environment must not carry test traffic anywhere.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        {
            ::unsetenv(name);
        }
    }

    // Googletest builds a new fixture for each test, so each one has its own server and a request
    // count that starts over. The handlers capture this and read m_Server when a request arrives,
    // which holds as long as the fixture lives.
    HttpFixture() : m_Server(FixedRoutes())
    {
        // Routes that need the server's own port.
        m_Server.Handle("/slow",
                        [this](const Request&, Response& out)
                        {
                            // The wait is far longer than the 0.3 second limit in TotalTimeLimit,
                            // so there the client gives up well before an answer is due.
                            m_Server.WaitUnlessStopping(30.0);
                            out.m_sBody = "late";
                        });
        m_Server.Handle("/to-https",
                        [this](const Request&, Response& out) { Redirect(out, m_Server.Url("/text")); });
        m_Server.Handle("/to-http", [this](const Request&, Response& out)
                        { Redirect(out, "http://127.0.0.1:" + std::to_string(m_Server.Port()) + "/text"); });
        // Redirects to itself without end, so only the client's own cap on redirects can finish
        // the request.
        m_Server.Handle("/loop",
                        [this](const Request&, Response& out) { Redirect(out, m_Server.Url("/loop")); });
    }

    static void Redirect(Response& out, const std::string& location)
    {
        out.m_iStatus = 302;
        out.m_sLocation = location;
    }

    void SetUp() override { m_Server.TrustIt(); }

    void TearDown() override
    {
        // Test bodies pass callbacks that refer to their local variables, and those are gone by
        // now. Shutdown drops open requests without calling back, so no later Poll can reach them.
        Http::Shutdown();
        Settings::Remove("http.ca_file");
    }

    // Fetches and polls until the callback has run (or a generous limit passes).
    std::optional<Http::Result> Fetch(const std::string& url, const Http::Options& options = {})
    {
        // Stays empty until the callback fills it, so an empty return tells the caller that the
        // time limit passed. That is why the tests assert on the optional before they look inside.
        std::optional<Http::Result> result;
        Http::Get(url, options, [&result](Http::Result r) { result = std::move(r); });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!result && std::chrono::steady_clock::now() < limit)
        {
            Http::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result;
    }

    LocalHttpsServer m_Server;
};

TEST_F(HttpFixture, FetchesTextAndBytes)
{
    const auto text = Fetch(m_Server.Url("/text"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->m_bOk);
    EXPECT_EQ(text->m_iStatus, 200);
    EXPECT_EQ(text->Text(), "hello cakes");
    EXPECT_TRUE(text->m_sError.empty());

    const auto bytes = Fetch(m_Server.Url("/bytes"));
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->m_bOk);
    // The zero byte in front and the bytes above 0x7f must survive, which shows the body is kept
    // by length and not handled as text.
    EXPECT_EQ(bytes->m_Body, (Bytes{0x00, 0x01, 0xfe, 0xff}));
}

TEST_F(HttpFixture, ErrorStatusesAreNotOk)
{
    for (const auto& [path, status] : {std::pair{"/missing", 404}, std::pair{"/broken", 500}})
    {
        const auto result = Fetch(m_Server.Url(path));
        ASSERT_TRUE(result) << path;
        EXPECT_FALSE(result->m_bOk) << path;
        // A reply with an error status still reports its number. A request that got no reply
        // reports 0, as RefusedConnection checks, so callers can tell the two apart.
        EXPECT_EQ(result->m_iStatus, status) << path;
        EXPECT_EQ(result->m_Error, Http::eError::HTTP_STATUS) << path;
        EXPECT_EQ(result->m_sError, "HTTP status " + std::to_string(status));
    }
}

TEST_F(HttpFixture, RefusedConnection)
{
    LocalHttpsServer::ClosedPort closed;
    const auto result = Fetch("https://127.0.0.1:" + std::to_string(closed.Port()) + "/text");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->m_bOk);
    EXPECT_EQ(result->m_iStatus, 0);
    EXPECT_EQ(result->m_Error, Http::eError::CONNECT);
    EXPECT_FALSE(result->m_sError.empty());
}

TEST_F(HttpFixture, TotalTimeLimit)
{
    Http::Options options;
    // The server accepts the connection and then stays silent, so this exercises the limit on the
    // whole request rather than a failure to connect.
    options.m_fTimeoutSeconds = 0.3;
    const auto result = Fetch(m_Server.Url("/slow"), options);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->m_bOk);
    EXPECT_EQ(result->m_Error, Http::eError::TIMEOUT);
}

TEST_F(HttpFixture, UntrustedCertificateFails)
{
    // Undoes what SetUp arranged, leaving the client no reason to accept the server's certificate.
    Settings::Remove("http.ca_file");
    const auto result = Fetch(m_Server.Url("/text"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->m_bOk);
    EXPECT_EQ(result->m_Error, Http::eError::TLS);
    EXPECT_TRUE(result->m_Body.empty());
    // The handshake fails before any HTTP is sent, so the server must not have counted a request.
    EXPECT_EQ(m_Server.RequestCount(), 0);
}

TEST_F(HttpFixture, CertificateForAnotherHostFails)
{
    LocalHttpsServer other({{"/text", [](const Request&, Response& out) { out.m_sBody = "x"; }}},
                           "127.0.0.2");
    // This server is made acceptable too, so the TLS error can only come from the host its
    // certificate names, not from an unknown issuer.
    other.TrustIt();
    const auto result = Fetch(other.Url("/text"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->m_bOk);
    EXPECT_EQ(result->m_Error, Http::eError::TLS);
    EXPECT_EQ(other.RequestCount(), 0);
}

TEST_F(HttpFixture, BodyOverTheLimitStopsTheTransfer)
{
    Http::Options options;
    // 1048576 bytes, half of the 2097152 byte body that both big routes send.
    options.m_iMaxBytes = 1u << 20;
    const auto result = Fetch(m_Server.Url("/big"), options);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->m_bOk);
    EXPECT_EQ(result->m_Error, Http::eError::TOO_LARGE);
    EXPECT_EQ(result->m_sError, "too large");
    // Nothing of an oversized body is handed over, not even the part that fits the limit.
    EXPECT_TRUE(result->m_Body.empty());

    // Without a length announced, the transfer stops once the limit is passed.
    const auto chunked = Fetch(m_Server.Url("/big-chunked"), options);
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->m_Error, Http::eError::TOO_LARGE);
    EXPECT_EQ(chunked->m_sError, "too large");
    EXPECT_TRUE(chunked->m_Body.empty());

    options.m_iMaxBytes = 2u << 20; // exactly the body's size is allowed
    for (const char* path : {"/big", "/big-chunked"})
    {
        const auto fits = Fetch(m_Server.Url(path), options);
        ASSERT_TRUE(fits) << path;
        EXPECT_TRUE(fits->m_bOk) << path;
        EXPECT_EQ(fits->m_Body.size(), 2u << 20) << path;
    }
}

TEST_F(HttpFixture, OtherSchemesAreRefusedWithoutAConnection)
{
    const std::string port = std::to_string(m_Server.Port());
    // The first three have a scheme other than https, the fourth has none, the fifth lacks a host
    // and the last has a raw space in its path. They share one error kind, so callers need not
    // tell a wrong scheme from a malformed address.
    const std::vector<std::string> urls = {"http://127.0.0.1:" + port + "/text",
                                           "ftp://127.0.0.1:" + port + "/text",
                                           "file:///etc/hostname",
                                           "127.0.0.1:" + port + "/text",
                                           "https://",
                                           "https://127.0.0.1:" + port + "/te xt"};
    for (const std::string& url : urls)
    {
        const auto result = Fetch(url);
        ASSERT_TRUE(result) << url;
        EXPECT_FALSE(result->m_bOk) << url;
        EXPECT_EQ(result->m_Error, Http::eError::BAD_URL) << url;
    }
    EXPECT_EQ(m_Server.RequestCount(), 0);
}

TEST_F(HttpFixture, RedirectsStayOnHttps)
{
    const auto followed = Fetch(m_Server.Url("/to-https"));
    ASSERT_TRUE(followed);
    EXPECT_TRUE(followed->m_bOk);
    EXPECT_EQ(followed->Text(), "hello cakes");
    // One request for "/to-https" and one for "/text", where it led.
    EXPECT_EQ(m_Server.RequestCount(), 2);

    const auto refused = Fetch(m_Server.Url("/to-http"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->m_bOk);
    EXPECT_EQ(refused->m_Error, Http::eError::REDIRECT_REFUSED);
    // Only "/to-http" itself was added: the client read the redirect and did not go on to its http
    // target.
    EXPECT_EQ(m_Server.RequestCount(), 3);

    const auto loop = Fetch(m_Server.Url("/loop"));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->m_Error, Http::eError::REDIRECT_REFUSED);
    EXPECT_EQ(m_Server.RequestCount(), 3 + 6); // the first request and 5 redirects
}

TEST_F(HttpFixture, CallbacksRunOnlyFromPollInOrder)
{
    std::vector<std::string> seen;
    Http::Get(m_Server.Url("/text"), [&seen](Http::Result r) { seen.push_back(r.Text()); });
    Http::Get(m_Server.Url("/missing"),
              [&seen](Http::Result r) { seen.push_back(std::to_string(r.m_iStatus)); });
    Http::Get("http://127.0.0.1/", [&seen](Http::Result) { seen.push_back("refused"); });
    // Get must not call back from inside itself, even for the http address that it can refuse
    // without a transfer.
    EXPECT_TRUE(seen.empty());
    // The refused request counts as open as well, until Poll has delivered its result.
    EXPECT_EQ(Http::OpenCount(), 3u);

    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.size() < 3 && std::chrono::steady_clock::now() < limit)
    {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(seen.size(), 3u);
    // The refusal is known at once; the two transfers finish in queue order.
    EXPECT_EQ(seen[0], "refused");
    EXPECT_EQ(seen[1], "hello cakes");
    EXPECT_EQ(seen[2], "404");
    EXPECT_EQ(Http::OpenCount(), 0u);
}

TEST_F(HttpFixture, CancelledRequestsNeverCallBack)
{
    int calls = 0;
    const Http::RequestId slow = Http::Get(m_Server.Url("/slow"), [&calls](Http::Result) { ++calls; });
    const Http::RequestId queued = Http::Get(m_Server.Url("/text"), [&calls](Http::Result) { ++calls; });
    EXPECT_NE(slow, queued);
    // Cancel drops one request by its id and leaves "/slow" open, which CancelAll then removes.
    Http::Cancel(queued);
    Http::CancelAll();
    EXPECT_EQ(Http::OpenCount(), 0u);

    // A later request still works, and is the only one heard from.
    const auto after = Fetch(m_Server.Url("/text"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->m_bOk);
    // One more poll gives a stray callback from the cancelled requests a chance to show before the
    // count is checked.
    Http::Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpFixture, ShutdownDropsOpenRequests)
{
    int calls = 0;
    Http::Get(m_Server.Url("/slow"), [&calls](Http::Result) { ++calls; });
    Http::Get(m_Server.Url("/text"), [&calls](Http::Result) { ++calls; });
    // With this one, Shutdown meets both real transfers and a refusal whose callback is still
    // waiting for Poll.
    Http::Get("http://127.0.0.1/", [&calls](Http::Result) { ++calls; });
    Http::Shutdown();
    EXPECT_EQ(Http::Poll(), 0);
    EXPECT_EQ(calls, 0);

    // The worker starts again on demand.
    const auto after = Fetch(m_Server.Url("/text"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->m_bOk);
}

TEST_F(HttpFixture, ACallbackMayQueueTheNextRequest)
{
    std::optional<Http::Result> second;
    // The inner Get runs while Poll is delivering the outer result, so Poll has to cope with its
    // queue growing under it. The second result arrives through the loop below.
    Http::Get(m_Server.Url("/to-https"), [&](Http::Result)
              { Http::Get(m_Server.Url("/bytes"), [&second](Http::Result r) { second = std::move(r); }); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!second && std::chrono::steady_clock::now() < limit)
    {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_Body.size(), 4u);
}
} // namespace
