/*
 * Takes cPremiumCustomerManager through a VIP visit: the countdown, the wait for a character, the
 * walk to a table, the order and the end of the meal. The manager reaches the game through a
 * context, which is replaced here by a fake that gives preset answers and records calls. The
 * pending visit is kept in a cSaveDataPlayer owned by the fixture, so a second manager built over
 * the same record acts as a restart of the game. Tests set the answers and the record, call the
 * manager, then compare its state, the record and the recorded calls.
 */
#include "floor/requests/cPremiumCustomerManager.h"

#include "core/savedata/cSaveDataPlayer.h"
#include "floor/board/cSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
using eState = cPremiumCustomerManager::eState;

// Tables are real slots that nothing runs; the context keeps their index, cake tier and calls.
class PremiumTestContext : public IPremiumCustomerContext
{
public:
    cSaveDataPlayer* m_Player = nullptr;
    int m_iServed = 0;
    int m_iCounted = 0;
    bool m_bUnlocked = true;
    cSlot* m_FreeTable = nullptr;
    // The answer of ActivatePremiumCustomer; false plays the case where a table is free but no VIP
    // character can come.
    bool m_bCharacterComes = true;
    std::map<const cSlot*, int> m_Index;
    std::map<const cSlot*, int> m_Tier;
    // Each entry is the table asked for and the skipIntro flag passed with it.
    std::vector<std::pair<const cSlot*, bool>> m_Activations;
    std::vector<const cSlot*> m_FulfilledSeats;
    int m_iWalkIn = 40;

    cSaveDataPlayer* Player() override { return m_Player; }
    int PremiumCustomersServed() const override { return m_iServed; }
    void CountPremiumCustomerServed() override
    {
        // m_iServed is the total the manager reads back and may start above 0; m_iCounted starts
        // at 0 with each context, so it shows only the calls made by the current manager.
        ++m_iCounted;
        ++m_iServed;
    }
    bool IsUpgradesUnlocked() const override { return m_bUnlocked; }
    cSlot* GetRandomActiveEmptySlotWithSeat() override { return m_FreeTable; }
    bool ActivatePremiumCustomer(cSlot& table, bool skipIntro) override
    {
        // Recorded before the answer is given, so a refused call leaves an entry too.
        m_Activations.emplace_back(&table, skipIntro);
        return m_bCharacterComes;
    }
    // at() throws for a table without an index, so a test that offers another table must add it to
    // m_Index first.
    int TableIndex(const cSlot& table) const override { return m_Index.at(&table); }
    int TierOnTable(const cSlot& table) const override
    {
        const auto it = m_Tier.find(&table);
        // -1 stands for a table without a cake and so differs from tier 0, the lowest real one.
        return it == m_Tier.end() ? -1 : it->second;
    }
    void OnCustomerFulfilled(cSlot& table) override { m_FulfilledSeats.push_back(&table); }
    int GetPremiumCustomerWalkInTime() const override { return m_iWalkIn; }
};

class PremiumCustomerTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeManager(); }

    // Replaces the manager and its context but keeps m_Player and m_Table. Answers set on the old
    // context are lost, so a test changes them after this call, while m_iServedBefore must be set
    // before it to have an effect.
    void MakeManager()
    {
        m_Manager = std::make_unique<cPremiumCustomerManager>();
        auto context = std::make_unique<PremiumTestContext>();
        // The raw pointer is taken before the move below; moving the unique_ptr leaves the object
        // at the same address, so the tests can still reach it.
        m_Context = context.get();
        m_Context->m_Player = &m_Player;
        m_Context->m_FreeTable = &m_Table;
        m_Context->m_Index[&m_Table] = 2;
        m_Context->m_iServed = m_iServedBefore;
        m_Manager->SetContext(std::move(context));
    }

    // The VIP walks in, sits down and asks for a tier.
    void BringVip(int tier)
    {
        // Goes straight to the waiting state instead of running down the countdown, because
        // ActivateCustomer refuses in IDLE.
        m_Manager->SetState(eState::WAITING_FOR_CHARACTER);
        ASSERT_TRUE(m_Manager->ActivateCustomer(false));
        m_Manager->SetCustomerReady();
        // ActivateCustomer writes level 0 into the record, so the tier has to be set after it or
        // it would be overwritten.
        m_Player.SetVIPCustomerLevel(tier);
    }

    // The record and the table are declared before m_Manager, so they are destroyed after the
    // manager and the context that point to them.
    cSaveDataPlayer m_Player;
    cSlot m_Table;
    int m_iServedBefore = 0;
    std::unique_ptr<cPremiumCustomerManager> m_Manager;
    PremiumTestContext* m_Context = nullptr;
};

TEST_F(PremiumCustomerTest, UntilTheFirstVipIsServedEveryLaunchRestartsTheCountdown)
{
    // With no VIP served yet, the saved 7 seconds are dropped for the context's walk-in time of
    // 40.
    m_Player.SetVIPCustomerWalkInTime(7.0f);
    m_Manager->FirstFrame();
    EXPECT_FLOAT_EQ(m_Player.GetVIPCustomerWalkInTime(), 40.0f);
    EXPECT_EQ(m_Manager->GetState(), eState::IDLE);

    // A countdown already at 0 still makes the VIP wait for a character, and still restarts.
    m_Player.SetVIPCustomerWalkInTime(0.0f);
    MakeManager();
    m_Manager->FirstFrame();
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_CHARACTER);
    EXPECT_FLOAT_EQ(m_Player.GetVIPCustomerWalkInTime(), 40.0f);
}

TEST_F(PremiumCustomerTest, AfterAVipWasServedTheSavedCountdownCarriesOn)
{
    m_iServedBefore = 1;
    MakeManager();
    m_Player.SetVIPCustomerWalkInTime(25.0f);
    m_Player.SetVIPCustomerLevel(4);
    m_Player.SetVIPCustomerSlotID(1);
    m_Manager->FirstFrame();
    EXPECT_EQ(m_Manager->GetState(), eState::IDLE);
    // A range instead of an exact value, as the first frame may already take a little off the 25
    // seconds.
    EXPECT_LE(m_Player.GetVIPCustomerWalkInTime(), 25.0f);
    EXPECT_GT(m_Player.GetVIPCustomerWalkInTime(), 24.0f);
    EXPECT_EQ(m_Player.GetVIPCustomerLevel(), -1) << "no visit is pending";
    EXPECT_EQ(m_Player.GetVIPCustomerSlotID(), -1);
}

TEST_F(PremiumCustomerTest, TheCountdownRunsOnlyOnceTheUpgradesAreUnlocked)
{
    m_Player.SetVIPCustomerWalkInTime(1.0f);
    m_Context->m_bUnlocked = false;
    // Five seconds would use up the one second left, so an unchanged 1.0 shows that the lock stops
    // the countdown.
    m_Manager->Step(5.0f);
    EXPECT_FLOAT_EQ(m_Player.GetVIPCustomerWalkInTime(), 1.0f);
    m_Context->m_bUnlocked = true;
    m_Manager->Step(0.5f);
    EXPECT_FLOAT_EQ(m_Player.GetVIPCustomerWalkInTime(), 0.5f);
    EXPECT_EQ(m_Manager->GetState(), eState::IDLE);
    // 0.5 minus 0.6 would be -0.1; the record stops at 0 and the same step moves the manager on to
    // waiting.
    m_Manager->Step(0.6f);
    EXPECT_FLOAT_EQ(m_Player.GetVIPCustomerWalkInTime(), 0.0f) << "floor 0";
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_CHARACTER);
}

TEST_F(PremiumCustomerTest, ActivateCustomerBringsTheVipToAFreeTableOnlyWhenWaiting)
{
    EXPECT_FALSE(m_Manager->ActivateCustomer(true)) << "idle";
    EXPECT_TRUE(m_Context->m_Activations.empty());

    m_Manager->QueueCustomer();
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_CHARACTER);
    m_Context->m_FreeTable = nullptr;
    EXPECT_FALSE(m_Manager->ActivateCustomer(true)) << "no free table";
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_CHARACTER);

    m_Context->m_FreeTable = &m_Table;
    m_Context->m_bCharacterComes = false;
    EXPECT_FALSE(m_Manager->ActivateCustomer(true)) << "no VIP character free";
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_CHARACTER);
    EXPECT_EQ(m_Player.GetVIPCustomerSlotID(), -1) << "no table kept for a VIP who did not come";
    EXPECT_EQ(m_Player.GetVIPCustomerLevel(), -1);

    m_Context->m_bCharacterComes = true;
    EXPECT_TRUE(m_Manager->ActivateCustomer(true));
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_SLOT);
    EXPECT_EQ(m_Manager->m_CurrentSlot, &m_Table);
    // The index that MakeManager gave m_Table in the context.
    EXPECT_EQ(m_Player.GetVIPCustomerSlotID(), 2);
    EXPECT_EQ(m_Player.GetVIPCustomerLevel(), 0) << "on its way";
    // The refusal for want of a character is the first entry and the success the second; the calls
    // made while idle or without a table never reached the context.
    ASSERT_EQ(m_Context->m_Activations.size(), 2u) << "the table is asked only when there is one";
    EXPECT_TRUE(m_Context->m_Activations.back().second) << "skip intro passed on";
}

TEST_F(PremiumCustomerTest, ServingTheVipCountsOnceAndTellsTheSeatOnce)
{
    BringVip(7);
    EXPECT_EQ(m_Manager->GetState(), eState::ACTIVE);
    EXPECT_FALSE(m_Manager->IsCustomerFulfilled()) << "no cake";
    m_Context->m_Tier[&m_Table] = 6;
    EXPECT_FALSE(m_Manager->IsCustomerFulfilled()) << "the wrong cake";
    m_Manager->Step(0.1f);
    EXPECT_TRUE(m_Context->m_FulfilledSeats.empty());

    m_Context->m_Tier[&m_Table] = 7;
    EXPECT_TRUE(m_Manager->IsCustomerFulfilled());
    // IsCustomerFulfilled only answers the question; the step does the counting and tells the
    // seat. The second step finds the same cake still on the table and must not repeat either.
    m_Manager->Step(0.1f);
    m_Manager->Step(0.1f);
    EXPECT_EQ(m_Context->m_FulfilledSeats.size(), 1u);
    EXPECT_EQ(m_Context->m_iCounted, 1);
    EXPECT_TRUE(m_Player.GetVIPCustomerSuccess());
    EXPECT_TRUE(m_Manager->m_bFulfilled);
}

TEST_F(PremiumCustomerTest, ARestartDuringAVisitBringsTheVipBackWithoutCountingItAgain)
{
    m_iServedBefore = 1;
    MakeManager();
    BringVip(5);
    m_Context->m_Tier[&m_Table] = 5;
    m_Manager->Step(0.1f);
    ASSERT_EQ(m_Context->m_iCounted, 1);
    // A VIP was already served, so FirstFrame keeps this 0 instead of restarting at 40, and the
    // new manager goes straight to waiting.
    m_Player.SetVIPCustomerWalkInTime(0.0f);

    // The game quits while the VIP eats and starts again on the same record.
    MakeManager();
    m_Manager->FirstFrame();
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_CHARACTER);
    BringVip(5);
    m_Context->m_Tier[&m_Table] = 5;
    m_Manager->Step(0.1f);
    EXPECT_EQ(m_Context->m_iCounted, 0) << "the saved success flag kept the visit counted once";
    // The new context began with an empty list, so 1 means the seat is told again after the
    // restart, although the visit is not counted again.
    EXPECT_EQ(m_Context->m_FulfilledSeats.size(), 1u);
}

TEST_F(PremiumCustomerTest, TheMealOverSendsTheVipAwayAndStartsANewCountdown)
{
    BringVip(3);
    m_Context->m_Tier[&m_Table] = 3;
    m_Manager->Step(0.1f);
    // Changed from the default 40 so that the check at the end can tell a freshly read walk-in
    // time from an old one.
    m_Context->m_iWalkIn = 90;

    m_Manager->TimerFinished();
    EXPECT_EQ(m_Manager->GetState(), eState::IDLE);
    EXPECT_FALSE(m_Player.GetVIPCustomerSuccess());
    EXPECT_EQ(m_Player.GetVIPCustomerSlotID(), -1);
    EXPECT_EQ(m_Player.GetVIPCustomerLevel(), -1);
    ASSERT_FALSE(m_Context->m_Activations.empty());
    EXPECT_EQ(m_Context->m_Activations.back().first, &m_Table);
    EXPECT_FALSE(m_Context->m_Activations.back().second);
    EXPECT_EQ(m_Manager->m_CurrentSlot, nullptr);
    EXPECT_FALSE(m_Manager->m_bFulfilled);
    // The tier 3 cake is still on the table in the context, but with the visit over it no longer
    // fulfils anything.
    EXPECT_FALSE(m_Manager->IsCustomerFulfilled());
    EXPECT_FLOAT_EQ(m_Player.GetVIPCustomerWalkInTime(), 90.0f);
}

TEST_F(PremiumCustomerTest, AStateOutsideTheFourIsRefused)
{
    m_Manager->SetState(eState::WAITING_FOR_SLOT);
    // 4 and -1 lie just past each end of the four states. The throw must leave the current state
    // as it was, which is why a state other than IDLE is set first.
    EXPECT_THROW(m_Manager->SetState(static_cast<eState>(4)), std::out_of_range);
    EXPECT_THROW(m_Manager->SetState(static_cast<eState>(-1)), std::out_of_range);
    EXPECT_EQ(m_Manager->GetState(), eState::WAITING_FOR_SLOT);
    EXPECT_STREQ(cPremiumCustomerManager::StateName(eState::ACTIVE), "ACTIVE");
    // Unlike SetState, StateName accepts a value out of range and returns a placeholder text.
    EXPECT_STREQ(cPremiumCustomerManager::StateName(static_cast<eState>(9)), "?");
}

TEST_F(PremiumCustomerTest, WithoutAPlayerRecordNothingHappens)
{
    m_Context->m_Player = nullptr;
    m_Manager->FirstFrame();
    // Longer than the 40 seconds of walk-in time, so a countdown running without a record would
    // show up as a change of state.
    m_Manager->Step(100.0f);
    EXPECT_EQ(m_Manager->GetState(), eState::IDLE);
    EXPECT_FLOAT_EQ(m_Manager->GetCountdown(), 0.0f);
}
} // namespace
