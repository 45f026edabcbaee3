// The packaged cpp-httplib is a compiled library built with these switches; the header must see
// the same ones so that its classes match the library's.
// (pkg-config's flags for the library may define them already.)
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include "tests/support/LocalHttpsServer.h"

#include "engine/Settings.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// These deleters let unique_ptr release the OpenSSL objects even when a later step of making the
// certificate throws.
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree
{
    void operator()(X509* cert) const { X509_free(cert); }
};

// Builds an extension from its text form and appends it. The certificate is passed as both issuer
// and subject because it signs itself. Its public key must be set beforehand, since the "hash" key
// identifier is computed from it.
void AddExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr || X509_add_ext(cert, extension, -1) != 1)
    {
        X509_EXTENSION_free(extension);
        throw std::runtime_error("cannot add a certificate extension");
    }
    // X509_add_ext stores its own copy, so the extension is freed on success as well.
    X509_EXTENSION_free(extension);
}

// Expects the callback to return 1 on success, as OpenSSL's PEM writers do. The file is closed
// before the result is looked at, so a failed write leaves no open handle.
void WritePem(const std::string& path, const std::function<int(std::FILE*)>& write)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        throw std::runtime_error("cannot write " + path);
    }
    const int ok = write(file);
    std::fclose(file);
    if (ok != 1)
    {
        throw std::runtime_error("cannot write " + path);
    }
}

// A self-signed certificate for one IP address, valid from an hour ago for a day.
void MakeCertificate(const std::string& host, const std::string& certPath, const std::string& keyPath)
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertFree> cert(X509_new());
    if (!key || !cert)
    {
        throw std::runtime_error("cannot make a key");
    }
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    std::uint32_t serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    // The mask clears the top bit so that the serial number is never negative; 0x80000001 becomes
    // 1.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(serial & 0x7fffffff));
    // Both offsets are seconds from now. Starting in the past keeps the certificate valid for a
    // clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()),
                               -1, -1, 0);
    // Issuer equal to subject makes it self-signed. Together with CA:TRUE and keyCertSign below,
    // this lets the one file serve both as the server's certificate and as the CA a client trusts.
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    // Clients that connect by IP address match it against this entry, so a different host here is
    // what makes host verification fail.
    AddExtension(cert.get(), NID_subject_alt_name, ("IP:" + host).c_str());
    // Signing comes last because the signature covers every field and extension set above; a later
    // change would invalidate it.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
    {
        throw std::runtime_error("cannot sign the certificate");
    }
    WritePem(certPath, [&](std::FILE* file) { return PEM_write_X509(file, cert.get()); });
    // The null cipher and callback write the key unencrypted, so the server can load it without a
    // passphrase.
    WritePem(keyPath, [&](std::FILE* file)
             { return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
}
} // namespace

// Keeps the httplib type out of the header, so tests that include it need neither httplib nor its
// build switches.
struct LocalHttpsServer::Impl
{
    std::unique_ptr<httplib::SSLServer> m_pServer;
};

LocalHttpsServer::LocalHttpsServer(std::map<std::string, Handler> handlers,
                                   const std::string& certificateHost)
    : m_pImpl(std::make_unique<Impl>()), m_Handlers(std::move(handlers))
{
    m_sCaFile = m_Folder.File("cert.pem");
    const std::string keyFile = m_Folder.File("key.pem");
    MakeCertificate(certificateHost, m_sCaFile, keyFile);

    // The server reads both PEM files while it is constructed, so they must already be written.
    m_pImpl->m_pServer = std::make_unique<httplib::SSLServer>(m_sCaFile.c_str(), keyFile.c_str());
    httplib::SSLServer& server = *m_pImpl->m_pServer;
    if (!server.is_valid())
    {
        throw std::runtime_error("cannot start the local HTTPS server");
    }
    // One pattern catches every GET path and the map is searched per request, which is why
    // Handle() can add paths while the server runs.
    server.Get(".*",
               [this](const httplib::Request& in, httplib::Response& out)
               {
                   ++m_iRequests;
                   Request request;
                   request.m_sPath = in.path;
                   // A parameter given twice keeps its last value: "?a=1&a=2" leaves a as 2.
                   for (const auto& [key, value] : in.params)
                   {
                       request.m_Params[key] = value;
                   }
                   for (const auto& [key, value] : in.headers)
                   {
                       request.m_Headers[key] = value;
                   }
                   // The handler is copied out under the lock and called after it is released, so
                   // a slow handler blocks neither Handle() nor other requests, and replacing it
                   // cannot destroy one that is still running.
                   Handler handler;
                   {
                       std::lock_guard lock(m_Mutex);
                       const auto it = m_Handlers.find(in.path);
                       if (it != m_Handlers.end())
                       {
                           handler = it->second;
                       }
                   }
                   Response response;
                   // A path registered with an empty function also ends in the 404 branch.
                   if (handler)
                   {
                       handler(request, response);
                   }
                   else
                   {
                       response.m_iStatus = 404;
                       response.m_sBody = "not found";
                   }
                   out.status = response.m_iStatus;
                   if (!response.m_sLocation.empty())
                   {
                       out.set_header("Location", response.m_sLocation);
                   }
                   if (!response.m_bChunked)
                   {
                       out.set_content(response.m_sBody, response.m_sContentType.c_str());
                       return;
                   }
                   // The provider is called after this lambda has returned and the response is
                   // gone, so the body moves into shared ownership.
                   auto body = std::make_shared<std::string>(std::move(response.m_sBody));
                   out.set_chunked_content_provider(response.m_sContentType.c_str(),
                                                    [body](std::size_t offset, httplib::DataSink& sink)
                                                    {
                                                        // The offset is the number of bytes already sent. A
                                                        // body of 100000 bytes goes out as 65536, then
                                                        // 34464, and the third call ends the stream; an
                                                        // empty body ends it on the first call.
                                                        if (offset >= body->size())
                                                        {
                                                            sink.done();
                                                            return true;
                                                        }
                                                        const std::size_t n = std::min<std::size_t>(
                                                            64u << 10, body->size() - offset);
                                                        return sink.write(body->data() + offset, n);
                                                    });
               });
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    // The checks that throw also come before it, because destroying a thread that was not joined
    // would end the process.
    m_iPort = server.bind_to_any_port("127.0.0.1");
    if (m_iPort <= 0)
    {
        throw std::runtime_error("cannot bind the local HTTPS server");
    }
    m_Thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() only reaches a server that is already running.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < limit)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LocalHttpsServer::~LocalHttpsServer()
{
    // Set before stop() so that handlers in WaitUnlessStopping return soon; otherwise the join
    // would last as long as their full wait.
    m_bStopping = true;
    m_pImpl->m_pServer->stop();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
    // Released only after the join, because the listening thread uses the server until it ends.
    m_pImpl->m_pServer.reset();
}

std::string LocalHttpsServer::Url(const std::string& path) const
{
    // The path must start with a slash and may carry a query: "/a?x=1" reaches the handler for
    // "/a" with x set to 1.
    return "https://127.0.0.1:" + std::to_string(m_iPort) + path;
}

void LocalHttpsServer::Handle(const std::string& path, Handler handler)
{
    std::lock_guard lock(m_Mutex);
    // A request that has already copied the old handler finishes with it; later requests get the
    // new one.
    m_Handlers[path] = std::move(handler);
}

void LocalHttpsServer::TrustIt() const
{
    // The setting lasts until the settings are cleared, as StaticState::Reset does, so call this
    // after such a reset.
    Settings::Set("http.ca_file", m_sCaFile);
}

void LocalHttpsServer::WaitUnlessStopping(double seconds) const
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The flag is polled every 5 ms, which bounds how long a waiting handler holds up the
    // destructor.
    while (!m_bStopping && std::chrono::steady_clock::now() < limit)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

LocalHttpsServer::ClosedPort::ClosedPort()
{
    m_iSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then reads back which one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_iSocket < 0 || ::bind(m_iSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(m_iSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        if (m_iSocket >= 0)
        {
            ::close(m_iSocket);
        }
        throw std::runtime_error("cannot reserve a local port");
    }
    m_iPort = ntohs(address.sin_port);
}

LocalHttpsServer::ClosedPort::~ClosedPort()
{
    if (m_iSocket >= 0)
    {
        ::close(m_iSocket);
    }
}
