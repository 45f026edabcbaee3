#pragma once
// HTTPS GET for downloads (remote tuning data, assets). Requests are queued and run one at a time by
// a single worker thread through libcurl; finished results wait until the engine loop calls Poll on
// the main thread, which runs their callbacks there. Game code therefore never sees another thread.
//
// Rules:
// - Only "https://" addresses are fetched, with peer and host verification on; any other scheme is
//   refused before a connection is made. Redirects are followed up to 5 times, and only to HTTPS.
// - The trusted certificates are the system's, or, in their place, only those of the file named
//   by the setting "http.ca_file" (tests trust their own local server that way).
// - Each request has a body size limit and connect and total timeouts; a body over the limit stops
//   the transfer with the error "too large".
// - Get, Poll, Cancel, CancelAll and Shutdown are called from the main thread. A cancelled request
//   never calls back, and neither does any request still open at Shutdown.

#include "engine/Files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Http
{
// Why a request failed.
enum class eError
{
    NONE,
    BAD_URL,          // not an https:// address, or malformed
    CONNECT,          // host not found or connection refused
    TLS,              // certificate not trusted, wrong host, handshake failed
    TIMEOUT,          // connect or total time limit passed
    TOO_LARGE,        // body over the size limit
    HTTP_STATUS,      // the server answered with a status other than 2xx
    REDIRECT_REFUSED, // a redirect to another scheme, or too many redirects
    OTHER,
};

struct Options
{
    std::size_t m_iMaxBytes = 32u << 20;
    // Non-positive times mean the defaults.
    double m_fConnectTimeoutSeconds = 10.0;
    double m_fTimeoutSeconds = 60.0;
};

struct Result
{
    // True for a completed transfer with a 2xx status.
    bool m_bOk = false;
    // The HTTP status of the last response, 0 when none arrived.
    int m_iStatus = 0;
    Bytes m_Body;
    eError m_Error = eError::NONE;
    // Empty when ok; otherwise a short reason ("too large", "HTTP status 404", curl's message).
    std::string m_sError;

    // The body as text.
    std::string Text() const { return std::string(m_Body.begin(), m_Body.end()); }
};

using RequestId = std::uint64_t;
using Callback = std::function<void(Result)>;

// Queues a GET; the callback runs from a later Poll. Returns the request's id (never 0).
RequestId Get(const std::string& url, const Options& options, Callback callback);
RequestId Get(const std::string& url, Callback callback);

// Runs the callbacks of finished requests on the calling (main) thread; returns how many ran.
int Poll();

// Drops one request: queued, under way (the transfer is stopped) or finished but not yet polled.
void Cancel(RequestId id);
// Drops every open request.
void CancelAll();
// Drops every open request and stops the worker thread (joined). A later Get starts it again.
void Shutdown();

// Requests queued, under way or waiting for Poll.
std::size_t OpenCount();
} // namespace Http
