#include "engine/Http.h"

#include "engine/Log.h"
#include "engine/Settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Http
{
namespace
{
constexpr long MAX_REDIRECTS = 5;

struct Job
{
    RequestId m_Id = 0;
    std::string m_sUrl;
    Options m_Options;
    std::string m_sCaFile;
};

struct Finished
{
    RequestId m_Id = 0;
    Result m_Result;
};

struct State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<Finished> finished;
    // Callbacks stay here, on the main thread's side: the worker never holds, runs or destroys one.
    std::unordered_map<RequestId, Callback> callbacks;
    RequestId nextId = 1;
    RequestId current = 0;
    std::atomic<bool> abortCurrent = false;
    std::atomic<bool> stopping = false;
    std::thread worker;

    ~State() { Stop(); }

    void Stop()
    {
        {
            std::lock_guard lock(mutex);
            callbacks.clear();
            queue.clear();
            finished.clear();
            abortCurrent = true;
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable())
        {
            worker.join();
        }
        stopping = false;
    }
};

State& GetState()
{
    static State state;
    return state;
}

bool IsHttps(const std::string& url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i)
    {
        const char c = url[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i])
        {
            return false;
        }
    }
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
}

long Milliseconds(double seconds, double fallback)
{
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
    bool m_bTooLarge = false;
    State* m_pState = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    Bytes& body = transfer.m_pResult->m_Body;
    if (length > transfer.m_iMaxBytes - body.size())
    {
        transfer.m_bTooLarge = true;
        return 0; // stops the transfer
    }
    body.insert(body.end(), data, data + length);
    return length;
}

int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const State& state = *static_cast<Transfer*>(user)->m_pState;
    return state.abortCurrent || state.stopping ? 1 : 0;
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
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
        return eError::REDIRECT_REFUSED;
    default:
        return eError::OTHER;
    }
}

Result Perform(const Job& job, State& state)
{
    Result result;
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        result.m_Error = eError::OTHER;
        result.m_sError = "cannot start a transfer";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Transfer transfer{&result, job.m_Options.m_iMaxBytes, false, &state};
    const Options defaults;

    curl_easy_setopt(curl, CURLOPT_URL, job.m_sUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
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
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(job.m_Options.m_iMaxBytes, INT64_MAX)));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "cakeshop");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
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

void WorkerLoop(State& state)
{
    std::unique_lock lock(state.mutex);
    while (true)
    {
        state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
        if (state.stopping)
        {
            return;
        }
        Job job = std::move(state.queue.front());
        state.queue.pop_front();
        state.current = job.m_Id;
        state.abortCurrent = false;
        lock.unlock();

        Result result = Perform(job, state);

        lock.lock();
        state.current = 0;
        if (!state.abortCurrent && !state.stopping && state.callbacks.count(job.m_Id) != 0)
        {
            state.finished.push_back({job.m_Id, std::move(result)});
        }
    }
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                       {
                           Log::Error("Http: libcurl could not be initialised");
                       }
                   });
}
} // namespace

RequestId Get(const std::string& url, const Options& options, Callback callback)
{
    // Settings are read here, on the main thread, never from the worker.
    const std::string caFile = Settings::Get("http.ca_file");
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    const RequestId id = state.nextId++;
    state.callbacks.emplace(id, std::move(callback));
    if (!IsHttps(url))
    {
        Result refused;
        refused.m_Error = eError::BAD_URL;
        refused.m_sError = "only https:// addresses are fetched";
        state.finished.push_back({id, std::move(refused)});
        return id;
    }
    state.queue.push_back({id, url, options, caFile});
    if (!state.worker.joinable())
    {
        InitCurlOnce();
        state.worker = std::thread([&state] { WorkerLoop(state); });
    }
    state.wake.notify_one();
    return id;
}

RequestId Get(const std::string& url, Callback callback)
{
    return Get(url, Options{}, std::move(callback));
}

int Poll()
{
    State& state = GetState();
    std::vector<Finished> finished;
    {
        std::lock_guard lock(state.mutex);
        finished.swap(state.finished);
    }
    int ran = 0;
    for (Finished& done : finished)
    {
        Callback callback;
        {
            // Looked up one at a time: an earlier callback may cancel a later request.
            std::lock_guard lock(state.mutex);
            const auto it = state.callbacks.find(done.m_Id);
            if (it == state.callbacks.end())
            {
                continue;
            }
            callback = std::move(it->second);
            state.callbacks.erase(it);
        }
        ++ran;
        if (!callback)
        {
            continue;
        }
        try
        {
            callback(std::move(done.m_Result));
        }
        catch (const std::exception& e)
        {
            Log::Error("Http: a request's callback failed: {}", e.what());
        }
    }
    return ran;
}

void Cancel(RequestId id)
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.callbacks.erase(id);
    std::erase_if(state.queue, [id](const Job& job) { return job.m_Id == id; });
    std::erase_if(state.finished, [id](const Finished& done) { return done.m_Id == id; });
    if (state.current == id)
    {
        state.abortCurrent = true;
    }
}

void CancelAll()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.callbacks.clear();
    state.queue.clear();
    state.finished.clear();
    if (state.current != 0)
    {
        state.abortCurrent = true;
    }
}

void Shutdown()
{
    GetState().Stop();
}

std::size_t OpenCount()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.callbacks.size();
}
} // namespace Http
