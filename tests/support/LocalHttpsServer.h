#pragma once
// A real HTTPS server on 127.0.0.1 for tests of downloads. It listens on a free port from its
// construction to its destruction, with a self-signed certificate made at run time in its own
// temporary folder. Tests trust it by pointing the setting "http.ca_file" at CaFile() (TrustIt()
// does that). Handlers are given by exact path; other paths answer 404. Nothing here reaches any
// address other than 127.0.0.1.

#include "tests/support/TempFolder.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class LocalHttpsServer
{
public:
    struct Request
    {
        std::string m_sPath;                          // without the query
        std::map<std::string, std::string> m_Params;  // the query's parameters
        std::map<std::string, std::string> m_Headers; // names as sent
    };

    struct Response
    {
        int m_iStatus = 200;
        std::string m_sBody;
        std::string m_sContentType = "text/plain";
        std::string m_sLocation; // sent as the Location header when not empty (redirects)
        bool m_bChunked = false; // sent in chunks with no Content-Length (size known only at the end)
    };

    using Handler = std::function<void(const Request&, Response&)>;

    // Starts serving the handlers, by exact path. certificateHost is the IP address the
    // certificate is made for (another address than 127.0.0.1 makes host verification fail).
    explicit LocalHttpsServer(std::map<std::string, Handler> handlers = {},
                              const std::string& certificateHost = "127.0.0.1");
    // Stops the server and waits for its threads; handlers waiting in WaitUnlessStopping return.
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // Adds or replaces the handler of a path (safe while serving).
    void Handle(const std::string& path, Handler handler);

    int Port() const { return m_iPort; }
    // "https://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;
    // The PEM file of the server's certificate, to be trusted as a CA.
    const std::string& CaFile() const { return m_sCaFile; }
    // Sets "http.ca_file" to CaFile().
    void TrustIt() const;
    // Requests that reached a handler (any path), counted as they arrive.
    int RequestCount() const { return m_iRequests; }

    // For slow handlers: waits up to the given time, returning early when the server stops.
    void WaitUnlessStopping(double seconds) const;

    // A port on 127.0.0.1 that refuses connections while the object lives (bound, never listening).
    class ClosedPort
    {
    public:
        ClosedPort();
        ~ClosedPort();
        ClosedPort(const ClosedPort&) = delete;
        ClosedPort& operator=(const ClosedPort&) = delete;
        // Adds or replaces the handler of a path (safe while serving).
        void Handle(const std::string& path, Handler handler);

        int Port() const { return m_iPort; }

    private:
        int m_iSocket = -1;
        int m_iPort = 0;
    };

private:
    struct Impl;

    TempFolder m_Folder;
    std::string m_sCaFile;
    std::unique_ptr<Impl> m_pImpl;
    mutable std::mutex m_Mutex;
    std::map<std::string, Handler> m_Handlers;
    std::thread m_Thread;
    int m_iPort = 0;
    std::atomic<int> m_iRequests = 0;
    std::atomic<bool> m_bStopping = false;
};
