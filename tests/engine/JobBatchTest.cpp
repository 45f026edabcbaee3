#include "engine/JobBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// Every job runs exactly once and its slot is ready when Finish returns, whether the threads or the
// caller take it, and whatever order the caller finishes the jobs in.
TEST(JobBatchTest, EveryJobRunsOnceAndIsReadyWhenFinished)
{
    struct sCase
    {
        const char* m_szName;
        std::size_t m_iThreads;
        bool m_bBackwards;
    };
    const sCase cases[] = {
        {"no threads, caller alone", 0, false},
        {"one thread", 1, false},
        {"more threads than jobs", 64, false},
        {"three threads, last job first", 3, true},
    };
    constexpr std::size_t JOBS = 40;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        std::vector<int> slots(JOBS, 0);
        std::vector<std::atomic<int>> runs(JOBS);
        {
            JobBatch batch(
                JOBS,
                [&](std::size_t i)
                {
                    runs[i].fetch_add(1);
                    slots[i] = static_cast<int>(i * i);
                },
                c.m_iThreads);
            for (std::size_t k = 0; k < JOBS; ++k)
            {
                const std::size_t i = c.m_bBackwards ? JOBS - 1 - k : k;
                batch.Finish(i);
                EXPECT_EQ(slots[i], static_cast<int>(i * i)) << "job " << i;
            }
        }
        for (std::size_t i = 0; i < JOBS; ++i)
        {
            EXPECT_EQ(runs[i].load(), 1) << "job " << i;
        }
    }
}

TEST(JobBatchTest, AJobsExceptionIsThrownWhereItsResultIsTaken)
{
    for (const std::size_t threads : {std::size_t{0}, std::size_t{2}})
    {
        SCOPED_TRACE(threads);
        JobBatch batch(
            3,
            [](std::size_t i)
            {
                if (i == 1)
                {
                    throw std::runtime_error("bad file");
                }
            },
            threads);
        EXPECT_NO_THROW(batch.Finish(0));
        EXPECT_THROW(batch.Finish(1), std::runtime_error);
        EXPECT_NO_THROW(batch.Finish(2));
    }
}

// While a thread holds the job the caller waits for, the caller runs the next ones: here the held
// job can only end once the next one has run, and the batch's one thread is busy with it.
TEST(JobBatchTest, TheCallerRunsLaterJobsWhileAThreadHoldsItsJob)
{
    std::atomic<bool> firstBegun{false};
    std::atomic<bool> secondRan{false};
    bool firstSawSecond = false;
    JobBatch batch(
        2,
        [&](std::size_t i)
        {
            if (i == 1)
            {
                secondRan.store(true);
                return;
            }
            firstBegun.store(true);
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!secondRan.load() && std::chrono::steady_clock::now() < giveUp)
            {
                std::this_thread::yield();
            }
            firstSawSecond = secondRan.load();
        },
        1);
    while (!firstBegun.load())
    {
        std::this_thread::yield(); // the thread has job 0 in hand
    }
    batch.Finish(0);
    EXPECT_TRUE(firstSawSecond);
    EXPECT_TRUE(secondRan.load());
}

// A batch given up early waits for the jobs in hand and starts no more.
TEST(JobBatchTest, ABatchGivenUpEarlyEndsWithoutRunningTheRest)
{
    std::atomic<int> runs{0};
    std::atomic<bool> release{false};
    {
        // Declared before the batch, so it is joined after the batch has ended: it lets the two jobs in
        // hand end only once the batch's end has begun.
        std::jthread opener(
            [&]
            {
                while (runs.load() < 2)
                {
                    std::this_thread::yield();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                release.store(true);
            });
        JobBatch batch(
            1000,
            [&](std::size_t)
            {
                runs.fetch_add(1);
                while (!release.load())
                {
                    std::this_thread::yield();
                }
            },
            2);
        while (runs.load() < 2)
        {
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(runs.load(), 2);
}
} // namespace
