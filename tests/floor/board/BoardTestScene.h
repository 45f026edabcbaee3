#pragma once
// A small scene for the board's own rules, without the rest of the game: the player and statistics
// records, the board with the game's tier table, its slot and bin managers, and an interface canvas
// holding the board's visuals. A test may prepare the loaded record (and the slots) in a step that
// runs after the save data has loaded and before the board restores its cakes.

#include "app/GameStatics.h"
#include "app/scenes/ExecutionOrder.h"
#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/BoardScene.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace BoardTest
{
// Runs a step on its first frame, between the save data's load and the board's restore.
class cPrepare : public Component
{
public:
    std::function<void()> m_Step;
    void Start() override
    {
        if (m_Step)
            m_Step();
    }
};

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
        Settings::Set("tutorial.disabled", "1");
        Clock::Set(1'767'268'800.0);
        Clock::SetTimeZone("UTC");
        RegisterExecutionOrder(World::Get());
        World::Get().SetExecutionOrder<cPrepare>(-10);
    }

    void TearDown() override
    {
        World::Get().Quit();
        StaticState::Reset();
        Clock::SetTimeZone("");
        Clock::UseSystem();
        Log::SetEcho(true);
    }

    // Builds the scene and runs its first frame (load, prepare, restore).
    void Build(std::function<void()> prepare = {})
    {
        m_Prepare = std::move(prepare);
        World::Get().RegisterScene("BoardTest", [this](Scene& scene) { Populate(scene); });
        World::Get().LoadScene("BoardTest");
        Frame();
    }

    // Quits (the records are saved) and builds the scene again on the same folder.
    void Restart(std::function<void()> prepare = {})
    {
        World::Get().Quit();
        World::Reset();
        Time::Reset();
        ResetGameStatics();
        Prefs::Reload();
        RegisterExecutionOrder(World::Get());
        World::Get().SetExecutionOrder<cPrepare>(-10);
        Build(std::move(prepare));
    }

    void Frame(float seconds = 1.0f / 60.0f) { World::Get().Frame(seconds); }
    void Wait(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            Frame();
    }

    static cMergeItemsManager& Board() { return *Main::MergeItemsManager; }
    static cSlotManager& Slots() { return *Main::SlotManager; }
    static cSlot& Slot(int index) { return *Main::SlotManager->GetSlot(index); }
    static cSaveDataPlayer& Record() { return *Main::SaveDataPlayer(); }
    static int TierOn(int index)
    {
        const cMergeItem* cake = Slot(index).GetCurrentMergeItem();
        return cake != nullptr ? cake->GetLevel() : -1;
    }
    cMergeItem* Place(int slot, int tier)
    {
        cMergeItem* cake = Board().ActivateItem(tier, &Slot(slot), cMergeItemBox::eBoxType::NONE, false);
        EXPECT_NE(cake, nullptr);
        Wait(0.3f);
        return cake;
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    GameObject* m_SlotsHolder = nullptr;

private:
    void Populate(Scene& scene)
    {
        GameObject* save = scene.CreateObject("SaveDataManager");
        save->AddComponent<cSaveDataComponent_Player>()->SetSaveKey("Player");
        save->AddComponent<cSaveDataComponent_Stats>()->SetSaveKey("Stats");
        save->AddComponent<cSaveDataManager>();

        GameObject* ui = scene.CreateObject("UI");
        ui->AddComponent<Canvas>();
        ui->AddComponent<EventSystem>();
        GameObject* grid = ui->CreateChild("GridHolder");
        grid->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.0f}, {980.0f, 860.0f}, {0.0f, 660.0f});
        m_SlotsHolder = grid->CreateChild("MergeSlotsHolder");
        m_SlotsHolder->AddComponent<RectTransform>()->Stretch();
        GameObject* items = grid->CreateChild("MergeItemsHolder");
        items->AddComponent<RectTransform>()->Stretch();

        if (m_Prepare)
            scene.CreateObject("Prepare")->AddComponent<cPrepare>()->m_Step = m_Prepare;
        auto* board = scene.CreateObject("MergeItemsManager")->AddComponent<cMergeItemsManager>();
        board->m_MergeItemsHolder = items;
        board->m_MergeSlotsHolder = m_SlotsHolder;
        AddBoardServices(scene);
    }

    std::function<void()> m_Prepare;
};
} // namespace BoardTest
