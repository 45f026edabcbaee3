/*
 * Makes one blocking HTTPS GET with libcurl and turns its outcome into a Result. The exported
 * entry first makes sure libcurl is set up, then Perform configures a handle, runs it and reads
 * the status before freeing it. During the run libcurl calls back into WriteBody, which appends to
 * the result's body, and CheckAbort, which polls the job's stop flags; both get the same Transfer
 * from Perform's stack.
 */
#include "engine/http/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace
{
using namespace Http;

constexpr long MAX_REDIRECTS = 5;

// A limit in whole milliseconds, from 1 to 86400000 (a day). The lower bound matters because
// libcurl reads 0 as "use the default": 0.0002 s would round to 0 and lose the limit, so it
// becomes 1.
long Milliseconds(double seconds, double fallback)
{
    // Written as a negation so that NaN, which fails every comparison, takes the fallback too.
    if (!(seconds > 0.0) || !std::isfinite(seconds))
    {
        seconds = fallback;
    }
    return std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0));
}

struct Transfer
{
    Result* m_pResult = nullptr;
    std::size_t m_iMaxBytes = 0;
    // Set by WriteBody so that Perform can tell a body over the limit from other write errors,
    // which end with the same libcurl code.
    bool m_bTooLarge = false;
    const sTransferJob* m_pJob = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    Bytes& body = transfer.m_pResult->m_Body;
    // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 10 and
    // 8 bytes held, a chunk of 2 is stored and one of 3 is refused whole.
    if (length > transfer.m_iMaxBytes - body.size())
    {
        transfer.m_bTooLarge = true;
        return 0; // stops the transfer
    }
    body.insert(body.end(), data, data + length);
    return length;
}

// A non-zero return makes libcurl give up the transfer, which Classify then reports as OTHER. Both
// flags are read on each call, so they must stay alive until Perform returns.
int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const sTransferJob& job = *static_cast<Transfer*>(user)->m_pJob;
    return *job.m_pAbort || *job.m_pStopping ? 1 : 0;
}

eError Classify(CURLcode code)
{
    switch (code)
    {
    case CURLE_URL_MALFORMAT:
        return eError::BAD_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return eError::CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
        return eError::TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return eError::TLS;
    case CURLE_FILESIZE_EXCEEDED:
        return eError::TOO_LARGE;
    // A redirect to anything but https ends with this code, because of the protocol lists set in
    // Perform.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
        return eError::REDIRECT_REFUSED;
    default:
        return eError::OTHER;
    }
}

Result Perform(const sTransferJob& job)
{
    Result result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.m_Error = eError::OTHER;
        result.m_sError = "cannot start a transfer";
        return result;
    }
    // Starts empty, so that an untouched buffer can be recognised after a failure.
    char errorText[CURL_ERROR_SIZE] = {};
    Transfer transfer{&result, job.m_Options.m_iMaxBytes, false, &job};
    const Options defaults;

    curl_easy_setopt(curl, CURLOPT_URL, job.m_sUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host; VERIFYPEER alone checks only its chain.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.m_sCaFile.empty())
    {
        // The file replaces the system's certificates: neither the bundle nor the folder of
        // certificates the library was built with is trusted beside it.
        curl_easy_setopt(curl, CURLOPT_CAINFO, job.m_sCaFile.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    // Signals cannot be used for time limits on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     Milliseconds(job.m_Options.m_fConnectTimeoutSeconds, defaults.m_fConnectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     Milliseconds(job.m_Options.m_fTimeoutSeconds, defaults.m_fTimeoutSeconds));
    // Lets libcurl refuse early when the server announces a larger size; WriteBody still counts
    // the bytes that really arrive. The cap keeps a huge unsigned limit from turning negative in
    // the signed curl_off_t.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(job.m_Options.m_iMaxBytes, INT64_MAX)));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "cakeshop");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress reporting is off by default, and without it CheckAbort would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must come before the clean-up, which frees the handle. The status stays 0 when no response
    // arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    result.m_iStatus = static_cast<int>(status);
    if (code == CURLE_OK)
    {
        if (status >= 200 && status < 300)
        {
            result.m_bOk = true;
        }
        else
        {
            // The transfer itself worked, so the body of the error answer is kept, unlike after a
            // libcurl failure.
            result.m_Error = eError::HTTP_STATUS;
            result.m_sError = "HTTP status " + std::to_string(status);
        }
        return result;
    }
    result.m_Body.clear();
    if (transfer.m_bTooLarge || code == CURLE_FILESIZE_EXCEEDED)
    {
        result.m_Error = eError::TOO_LARGE;
        result.m_sError = "too large";
        return result;
    }
    result.m_Error = Classify(code);
    result.m_sError = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    return result;
}

// libcurl's global set-up, once for the process; false when it failed.
bool InitCurlOnce()
{
    // The outcome is remembered: after a failed set-up later calls return false without another
    // try. Threads that arrive during the first call wait for it.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}
} // namespace

// The module's entry point: one GET, made on the calling thread.
extern "C" __attribute__((visibility("default"))) void cakeshop_HttpTransfer(const Http::sTransferJob& job,
                                                                             Http::Result& result)
{
    if (!InitCurlOnce())
    {
        result = Result{};
        result.m_Error = eError::OTHER;
        result.m_sError = "libcurl could not be initialised";
        return;
    }
    result = Perform(job);
}
