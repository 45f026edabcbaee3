#pragma once
// A small game scene for the coins and likes: the save data (player, statistics and store records),
// the store with the gems account, the currency manager with an income rate the test sets, and, when
// asked, the VIP benefits and the time manager. A fresh persistent folder and a fixed clock per test;
// every static thing the scene touches is reset before and after.

#include "app/GameStatics.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cTimeManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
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
#include "features/cVIPPassManager.h"
#include "platform/store/cZovStore.h"
#include "platform/store/cZovStoreManager.h"
#include "services/social/GameServices.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace CurrencyTest
{
// 2026-01-31 17:30:00 UTC.
inline constexpr double START_UNIX_SECONDS = 1769880600.0;

// An amount of coins at tier 0, normalised.
inline cCurrencyTier Coins(double amount)
{
    return cCurrencyTier(0, amount, true);
}

// The value of an amount as a plain number.
inline double ValueOf(const cCurrencyTier& amount)
{
    return cCurrencyTier::BringToTier(amount.m_Currency, amount.m_Tier, 0);
}

// What a restart in the same process resets (the settings and the preferences file stay).
inline void ResetStatics()
{
    World::Reset();
    Time::Reset();
    ResetGameStatics();
}

// What the scene holds besides the save data, the store and the currency manager.
struct Options
{
    bool m_bVIP = false;
    bool m_bTimeManager = false;
};

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Clock::Set(START_UNIX_SECONDS);
        Clock::SetTimeZone("UTC");
    }

    void TearDown() override
    {
        World::Get().Quit();
        StaticState::Reset();
        Clock::SetTimeZone("");
        Clock::UseSystem();
        Log::SetEcho(true);
    }

    // Builds the scene; the save data loads (and OnGameDataStart is raised) in the first frame,
    // which runs when `run` is set.
    void Build(Options options = {}, bool run = true)
    {
        m_Options = options;
        World::Get().RegisterScene("CurrencyTest", [this](Scene& scene) { Populate(scene); });
        World::Get().LoadScene("CurrencyTest");
        if (run)
        {
            Frame();
        }
    }

    // Quits as the game does and starts again on the same folder (the income rate is kept).
    void Restart()
    {
        World::Get().Quit();
        ResetStatics();
        Prefs::Reload();
        Build(m_Options);
    }

    void Frame(float seconds = 1.0f / 60.0f) { World::Get().Frame(seconds); }

    // The bands of the worked examples: (1 h, 1.0), (2 h, 0.5), then (no end, 0.25).
    static std::vector<cCurrencyManager::cOfflineBand> ExampleBands()
    {
        return {{1.0f, 1.0f}, {2.0f, 0.5f}, {0.0f, 0.25f}};
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    Options m_Options;
    // Coins per second the tables earn (with the bonus and premium share as the caller asks).
    cCurrencyTier m_Rate = Coins(10.0);
    cCurrencyManager* m_Currencies = nullptr;
    cSaveDataComponent_ZovStore* m_Store = nullptr;
    cTimeManager* m_Time = nullptr;

private:
    void Populate(Scene& scene)
    {
        GameObject* save = scene.CreateObject("SaveDataManager");
        auto* player = save->AddComponent<cSaveDataComponent_Player>();
        player->SetSaveKey("Player");
        auto* stats = save->AddComponent<cSaveDataComponent_Stats>();
        stats->SetSaveKey("Stats");
        m_Store = save->AddComponent<cSaveDataComponent_ZovStore>();
        m_Store->SetSaveKey("ZovStore");
        save->AddComponent<cSaveDataManager>();
        GameObject* store = scene.CreateObject("ZovStore");
        store->AddComponent<cZovStore>();
        store->AddComponent<cZovStoreManager>();
        m_Currencies = scene.CreateObject("CurrencyManager")->AddComponent<cCurrencyManager>();
        m_Currencies->m_OfflineEarnings = ExampleBands();
        m_Currencies->m_Income.m_EarnPerSecond = [this](bool, bool) { return m_Rate; };
        if (m_Options.m_bVIP)
        {
            scene.CreateObject("VIPPassManager")->AddComponent<cVIPPassManager>();
        }
        m_Time = m_Options.m_bTimeManager ? scene.CreateObject("TimeManager")->AddComponent<cTimeManager>()
                                          : nullptr;
    }
};
} // namespace CurrencyTest
