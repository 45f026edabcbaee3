#include "engine/JobBatch.h"

#include <algorithm>
#include <system_error>

JobBatch::JobBatch(std::size_t count, std::function<void(std::size_t)> job, std::size_t threads)
    : m_iCount(count), m_Job(std::move(job)), m_Done(count, 0), m_Errors(count)
{
    threads = std::min(threads, count);
    m_Threads.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
    {
        try
        {
            m_Threads.emplace_back(&JobBatch::Loop, this);
        }
        catch (const std::system_error&)
        {
            break; // the system has no thread to spare: fewer threads, or the caller alone, do the jobs
        }
    }
}

JobBatch::~JobBatch()
{
    m_iNext.store(m_iCount);
    for (std::thread& thread : m_Threads)
    {
        thread.join();
    }
}

std::size_t JobBatch::ThreadsFor(std::size_t most)
{
    const std::size_t cores = std::thread::hardware_concurrency();
    return std::min(cores > 1 ? cores - 1 : 0, most);
}

void JobBatch::Finish(std::size_t index)
{
    // Begins every job up to index that no thread has begun. While job index is then in another
    // thread's hands, the caller takes on the next jobs rather than wait: a thread kept off the
    // processor holds the caller up by no more than the rest of its one job.
    for (;;)
    {
        std::size_t next = m_iNext.load();
        if (next > index)
        {
            std::unique_lock lock(m_Mutex);
            if (m_Done[index] != 0 || next >= m_iCount)
            {
                m_Finished.wait(lock, [&] { return m_Done[index] != 0; });
                break;
            }
        }
        if (m_iNext.compare_exchange_weak(next, next + 1))
        {
            Run(next);
        }
    }
    if (m_Errors[index])
    {
        std::rethrow_exception(m_Errors[index]);
    }
}

void JobBatch::Loop()
{
    for (;;)
    {
        const std::size_t index = m_iNext.fetch_add(1);
        if (index >= m_iCount)
        {
            return;
        }
        Run(index);
    }
}

void JobBatch::Run(std::size_t index)
{
    std::exception_ptr error;
    try
    {
        m_Job(index);
    }
    catch (...)
    {
        error = std::current_exception();
    }
    {
        std::lock_guard lock(m_Mutex);
        m_Done[index] = 1;
        m_Errors[index] = error;
    }
    m_Finished.notify_all();
}
