#pragma once
// A thread of its own for work the main thread must not wait on (the save's disk writes and
// flushes): one job at a time, handed over with Start and taken back once IsBusy says it is done, or
// by Wait.
//
// Rules:
// - A job, and everything it works on, belongs to the worker from Start until IsBusy returns false
//   (or Wait returns); the main thread leaves them alone meanwhile.
// - Start is refused while a job is in hand: callers queue or coalesce their own requests.
// - The thread starts with the first job; the destructor waits for the job in hand, then ends it.
// - Handing a job over allocates nothing.

#include <condition_variable>
#include <mutex>
#include <thread>

class BackgroundWorker
{
public:
    // A piece of work for the thread.
    class Job
    {
    public:
        virtual ~Job() = default;
        // Runs on the worker's thread.
        virtual void Run() = 0;
    };

    BackgroundWorker() = default;
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // Hands the job to the thread; false (nothing started) while another is in hand.
    bool Start(Job& job);
    // True from Start until the job has run to its end. Never blocks for long.
    bool IsBusy() const;
    // Blocks until the job in hand (if any) has run to its end.
    void Wait();

private:
    void Loop();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Finished;
    Job* m_pJob = nullptr;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_Thread;
};
