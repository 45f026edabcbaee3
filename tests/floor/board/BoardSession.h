#pragma once
// The whole game on a fresh data folder with the tutorial switched off, driven frame by frame, for
// the board's tests: helpers put cakes on slots, find slots on the screen and drag through the real
// input path (Input::Push), as a player's finger would.

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

class BoardSession : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Seed = 1;
        m_Options.m_Settings.push_back("tutorial.disabled=1");
        StartBoard();
    }

    // Starts the game and runs until the board has loaded and takes touches. The box timer is held
    // off so that no standard box lands unasked (tests that want it set it back).
    void StartBoard()
    {
        ASSERT_TRUE(StartSession());
        ASSERT_TRUE(RunUntil(
            []
            {
                return Main::MergeItemsManager != nullptr && Main::MergeItemsManager->HasLoaded() &&
                       Main::MergeItemsManager->m_fForcePositionTime <= 0.0f;
            }));
        Board().m_fAddItemTime = 1.0e9f;
    }

    // Quits as the game does (it saves) and starts again on the same folder.
    void Restart()
    {
        StopSession();
        StartBoard();
    }

    void Wait(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.999f)); }

    static cMergeItemsManager& Board() { return *Main::MergeItemsManager; }
    static cSlot& Slot(int index) { return *Main::SlotManager->GetSlot(index); }
    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }
    static int SavedStat(cSaveDataStats::eStats stat)
    {
        return Main::SaveDataStats()->GetStatAsInt(stat, cSaveDataStats::eStatType::SAVE_STAT);
    }
    // The tier on a slot, -1 when it holds no cake.
    static int TierOn(int index)
    {
        const cMergeItem* cake = Slot(index).GetCurrentMergeItem();
        return cake != nullptr ? cake->GetLevel() : -1;
    }

    // A cake of that tier on the slot, without box, settled (its scale-in over).
    cMergeItem* Place(int slot, int tier, cMergeItemBox::eBoxType box = cMergeItemBox::eBoxType::NONE)
    {
        cMergeItem* cake = Board().ActivateItem(tier, &Slot(slot), box, false);
        EXPECT_NE(cake, nullptr);
        Wait(0.3f);
        return cake;
    }

    static Vec2 SlotPoint(int index) { return BoardSpace::WorldToScreen(Slot(index).GetPosition()); }

    // Down, held a moment, moved in steps, lifted: a frame after each.
    void Drag(const Vec2& from, const Vec2& to, int steps = 10)
    {
        Input::Push(0, Input::ePhase::DOWN, from);
        Frames(1);
        for (int i = 0; i < 9; ++i)
        {
            Input::Push(0, Input::ePhase::MOVE, from);
            Frames(1);
        }
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Input::Push(0, Input::ePhase::MOVE, from + (to - from) * t);
            Frames(1);
        }
        Input::Push(0, Input::ePhase::UP, to);
        Frames(1);
    }
    void DragSlot(int from, int to) { Drag(SlotPoint(from), SlotPoint(to)); }
};
