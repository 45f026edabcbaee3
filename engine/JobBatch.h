#pragma once
// A batch of independent jobs run on a few threads of their own while the caller takes them in
// order (reading and parsing the files a load needs while the main thread builds from the first).
//
// Rules:
// - job(i) works only on what index i gives it (its own slot of the caller's results): no logging,
//   no shared state. The caller reads slot i once Finish(i) has returned.
// - Finish(i) runs job(i) on the calling thread when no thread has begun it yet, so the batch needs
//   no threads at all to make progress and results never depend on the threads' pace. While a
//   thread has job(i) in hand, Finish(i) runs the jobs after it instead of waiting idle.
// - An exception thrown by job(i) is thrown again by Finish(i).
// - The destructor waits for the jobs in hand; jobs no thread has begun by then are not run.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class JobBatch
{
public:
    JobBatch(std::size_t count, std::function<void(std::size_t)> job, std::size_t threads);
    ~JobBatch();
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // Returns once job(index) has run.
    void Finish(std::size_t index);

    // The threads worth starting for a batch: one fewer than the machine's cores, at most `most`.
    static std::size_t ThreadsFor(std::size_t most);

private:
    void Loop();
    void Run(std::size_t index);

    const std::size_t m_iCount;
    const std::function<void(std::size_t)> m_Job;
    std::atomic<std::size_t> m_iNext{0}; // the first job nobody has begun
    std::mutex m_Mutex;
    std::condition_variable m_Finished;
    std::vector<char> m_Done; // per job, under m_Mutex
    std::vector<std::exception_ptr> m_Errors;
    std::vector<std::thread> m_Threads;
};
