#pragma once
// A scripted view of the game for the request chooser: every answer is a field, percentage rolls and
// random picks come from queues (a roll queue that runs dry fails the test).

#include "floor/requests/ICakeRequestContext.h"

#include <gtest/gtest.h>

#include <deque>

class CakeRequestTestContext : public ICakeRequestContext
{
public:
    int m_iHighest = 5;
    bool m_bNewLikesDone = true;
    bool m_bMerging = false;
    std::deque<int> m_SavedRequests;
    int m_iServedSinceMax = 0;
    int m_iMaxCakeRequestedCalls = 0;
    int m_iMaxLevel = 9;
    int m_iMinDrop = 0;
    int m_iQuickBuy = 2;
    int m_iFreeSlots = 3;
    int m_iFreeRequestSlots = 3;
    bool m_bCanAfford = true;
    std::deque<int> m_Rolls;
    // Each random pick gives min + the next offset (0 when none is queued).
    std::deque<int> m_Picks;
    int m_iRollsDrawn = 0;
    int m_iPicksDrawn = 0;

    int GetHighestMergeItemLevel() const override { return m_iHighest; }
    bool IsNewLikesTutorialCompleted() const override { return m_bNewLikesDone; }
    int TakeSavedCustomerRequest() override
    {
        if (m_SavedRequests.empty())
        {
            return -1;
        }
        const int tier = m_SavedRequests.front();
        m_SavedRequests.pop_front();
        return tier;
    }
    int GetCustomersServedSinceMaxRequest() const override { return m_iServedSinceMax; }
    void MaxCakeRequested() override { ++m_iMaxCakeRequestedCalls; }
    bool IsMergingTutorialActive() const override { return m_bMerging; }
    int GetMaxLevel() const override { return m_iMaxLevel; }
    int GetMinDropLevel(int /*highestTier*/) const override { return m_iMinDrop; }
    int GetQuickBuyLevel() const override { return m_iQuickBuy; }
    int NumberOfFreeSlots() const override { return m_iFreeSlots; }
    int FreeRequestSlots() const override { return m_iFreeRequestSlots; }
    bool CanAffordQuickBuy() const override { return m_bCanAfford; }
    int RollPercent() override
    {
        ++m_iRollsDrawn;
        if (m_Rolls.empty())
        {
            ADD_FAILURE() << "a percentage roll was drawn that the case did not expect";
            return 100;
        }
        const int roll = m_Rolls.front();
        m_Rolls.pop_front();
        return roll;
    }
    int RandomRange(int min, int max) override
    {
        ++m_iPicksDrawn;
        int offset = 0;
        if (!m_Picks.empty())
        {
            offset = m_Picks.front();
            m_Picks.pop_front();
        }
        return max <= min ? min : min + offset;
    }
};
