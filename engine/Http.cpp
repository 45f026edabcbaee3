/*
 * Queues HTTPS downloads for one worker thread and hands their results back through callbacks. Get
 * files the callback under a new id and queues a job; WorkerLoop runs the jobs in order, without
 * the lock, and appends results to the finished list; Poll takes that list and calls back. The
 * entry in the callback map keeps a request alive: cancelling erases it, and a result without one
 * is dropped. One mutex guards the shared state, while two atomic flags reach a transfer already
 * running.
 */
#include "engine/Http.h"

#include "engine/Log.h"
#include "engine/ProgramModule.h"
#include "engine/Settings.h"
#include "engine/http/HttpTransfer.h"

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
    // Starts at 1 because 0 in current means that no job is running.
    RequestId nextId = 1;
    RequestId current = 0;
    std::atomic<bool> abortCurrent = false;
    std::atomic<bool> stopping = false;
    std::thread worker;
    TransferFunction* transfer = nullptr; // from the module, found with the first download

    ~State() { Stop(); }

    // Empties the lists, raises both flags and joins the worker, so it blocks until a running
    // transfer returns. The flags change under the mutex: otherwise the worker could test its
    // condition, miss the wake and sleep on while join waits.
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
        // Lowered only after the join, so a worker started by a later Get does not exit at once.
        stopping = false;
    }
};

State& GetState()
{
    static State state;
    return state;
}

// Ignores case in the scheme and needs something after it: its eight characters alone fail, nine
// can pass. Spaces and control characters are refused anywhere, while bytes from 0x80 up pass
// thanks to the unsigned cast.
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

Result Perform(const Job& job, State& state, TransferFunction* transfer)
{
    Result result;
    // Still null when no Get so far has found the entry point; the request then fails through Poll
    // like any other.
    if (transfer == nullptr)
    {
        result.m_Error = eError::OTHER;
        result.m_sError = "the HTTPS client (module " + std::string(TRANSFER_MODULE) + ") cannot be loaded";
        return result;
    }
    transfer({job.m_sUrl, job.m_Options, job.m_sCaFile, &state.abortCurrent, &state.stopping}, result);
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
        // Reset in the same locked step that sets current, so Cancel finds the job either still
        // queued or current, and an abort meant for the previous job cannot stop this one.
        state.abortCurrent = false;
        TransferFunction* transfer = state.transfer;
        lock.unlock();

        Result result = Perform(job, state, transfer);

        lock.lock();
        state.current = 0;
        if (!state.abortCurrent && !state.stopping && state.callbacks.count(job.m_Id) != 0)
        {
            state.finished.push_back({job.m_Id, std::move(result)});
        }
    }
}

} // namespace

RequestId Get(const std::string& url, const Options& options, Callback callback)
{
    // Settings are read here, on the main thread, never from the worker.
    const std::string caFile = Settings::Get("http.ca_file");
    State& state = GetState();
    // libcurl and its TLS libraries are mapped with the first download, never at start (the module
    // is loaded once; later calls only look the entry point up).
    TransferFunction* transfer =
        IsHttps(url) ? ProgramModule::Function<TransferFunction>(TRANSFER_MODULE, TRANSFER_ENTRY) : nullptr;
    std::lock_guard lock(state.mutex);
    if (transfer != nullptr)
    {
        state.transfer = transfer;
    }
    const RequestId id = state.nextId++;
    state.callbacks.emplace(id, std::move(callback));
    if (!IsHttps(url))
    {
        Result refused;
        refused.m_Error = eError::BAD_URL;
        refused.m_sError = "only https:// addresses are fetched";
        // Goes straight to the finished list without the worker, so even a refusal is called back
        // from Poll and not from inside Get.
        state.finished.push_back({id, std::move(refused)});
        return id;
    }
    state.queue.push_back({id, url, options, caFile});
    if (!state.worker.joinable())
    {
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
        // Callbacks run without the lock, so they may call Get or Cancel; what finishes meanwhile
        // waits for the next Poll.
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
    // A running transfer can only be asked to stop; WorkerLoop then discards its result.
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

// An entry lives from Get until Poll takes it or a cancel drops it, so the map's size covers
// queued, running and finished requests.
std::size_t OpenCount()
{
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.callbacks.size();
}
} // namespace Http
