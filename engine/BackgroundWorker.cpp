/*
 * Runs one job at a time on a second thread. Start fills the job slot and wakes Loop, which runs
 * the job, empties the slot and wakes anyone in Wait; one mutex guards the slot and both flags.
 */
#include "engine/BackgroundWorker.h"

BackgroundWorker::~BackgroundWorker()
{
    Wait();
    {
        std::lock_guard lock(m_Mutex);
        m_bStop = true;
    }
    m_Wake.notify_one();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

bool BackgroundWorker::Start(Job& job)
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_bBusy)
        {
            return false;
        }
        m_pJob = &job;
        m_bBusy = true;
    }
    if (!m_Thread.joinable())
    {
        m_Thread = std::thread(&BackgroundWorker::Loop, this);
    }
    m_Wake.notify_one();
    return true;
}

bool BackgroundWorker::IsBusy() const
{
    std::lock_guard lock(m_Mutex);
    return m_bBusy;
}

void BackgroundWorker::Wait()
{
    std::unique_lock lock(m_Mutex);
    m_Finished.wait(lock, [this] { return !m_bBusy; });
}

void BackgroundWorker::Loop()
{
    std::unique_lock lock(m_Mutex);
    while (true)
    {
        // The condition is tested before sleeping, so a wake sent before the thread got here is
        // not lost.
        m_Wake.wait(lock, [this] { return m_pJob != nullptr || m_bStop; });
        if (m_pJob == nullptr)
        {
            return; // stopped with nothing in hand
        }
        Job* job = m_pJob;
        // Unlocked during the job, so IsBusy and a refused Start need not wait for its end.
        lock.unlock();
        job->Run();
        lock.lock();
        m_pJob = nullptr;
        m_bBusy = false;
        m_Finished.notify_all();
    }
}
