#pragma once
// A fresh persistent folder, preferences, clock and registry for each save-data test, and a way to
// run the save-data manager's start the way the game scene does (and to start again, as after a
// restart).

#include "app/GameStatics.h"
#include "core/Main.h"
#include "core/remotedata/PlintharMain.h"
#include "core/savedata/cSaveDataComponent_Player.h"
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
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace SaveDataTest
{
// 2026-01-31 17:30:00 UTC.
inline constexpr double START_UNIX_SECONDS = 1769880600.0;

// Every file in a folder whose name starts with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    }
    return found;
}

class Fixture : public ::testing::Test
{
protected:
    using AddComponents = std::function<void(GameObject&)>;

    void SetUp() override
    {
        Log::SetEcho(false);
        Files::SetFailBeforeRenameForTests(false);
        Clock::Set(START_UNIX_SECONDS);
        Clock::SetTimeZone("Europe/Paris");
    }

    void TearDown() override
    {
        StaticState::Reset();
        Files::SetFailBeforeRenameForTests(false);
        Clock::SetTimeZone("");
        Clock::UseSystem();
        Log::SetEcho(true);
    }

    // The player component as the game scene adds it.
    static void AddPlayer(GameObject& object, bool encrypted = true, const std::string& key = "Player")
    {
        auto* player = object.AddComponent<cSaveDataComponent_Player>();
        player->SetSaveKey(key);
        player->SetUseEncryption(encrypted);
    }

    // Builds the save-data object (components, then the manager) and runs the first frame, in which
    // the manager loads. A second call is a fresh start of the game on the same folder.
    cSaveDataManager* Start(const AddComponents& add = [](GameObject& o) { AddPlayer(o); })
    {
        // The previous run quits as the game does (its quit steps run, the preferences are
        // committed), then everything starts again from the disk.
        World::Get().Quit();
        World::Reset();
        Time::Reset();
        Main::Reset();
        Prefs::Reload();
        World::Get().RegisterScene("SaveTest",
                                   [add](Scene& scene)
                                   {
                                       GameObject* object = scene.CreateObject("SaveDataManager");
                                       add(*object);
                                       object->AddComponent<cSaveDataManager>();
                                   });
        World::Get().LoadScene("SaveTest");
        World::Get().Frame(1.0f / 60.0f);
        return Main::SaveDataManager;
    }

    std::string PathOf(const std::string& name) const { return Paths::Join(m_Folder.Path(), name); }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
};
} // namespace SaveDataTest
