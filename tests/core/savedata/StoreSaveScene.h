#pragma once
// A small Main scene for the statistics, achievements and store save components: the save-data
// manager with the three components on its object, and the store manager with its catalogue, on a
// fresh persistent folder. Every static thing they touch is reset before and after.

#include "app/GameStatics.h"
#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataComponent_Achievements.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "core/savedata/cSaveDataManager.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/store/cZovStore.h"
#include "platform/store/cZovStoreManager.h"
#include "services/social/GameServices.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace StoreSave
{
// What a restart in the same process resets (the settings and the preferences file stay).
inline void ResetStatics()
{
    World::Reset();
    Time::Reset();
    ResetGameStatics();
}

// Names of the files a folder holds.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Counts the files of a folder whose names begin with the text.
inline int CountStartingWith(const std::string& folder, const std::string& start)
{
    int count = 0;
    for (const std::string& name : FilesIn(folder))
    {
        if (name.rfind(start, 0) == 0)
        {
            ++count;
        }
    }
    return count;
}

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override
    {
        StaticState::Reset();
        Log::SetEcho(true);
    }

    // Builds the scene; the components wake at once, the files load on the first frame.
    void Build(bool encryptStore = true)
    {
        Scene* scene = World::Get().CreateScene("Main");
        GameObject* save = scene->CreateObject("SaveDataManager");
        m_Manager = save->AddComponent<cSaveDataManager>();
        m_Stats = save->AddComponent<cSaveDataComponent_Stats>();
        m_Stats->SetSaveKey("stats");
        m_Achievements = save->AddComponent<cSaveDataComponent_Achievements>();
        m_Achievements->SetSaveKey("achievements");
        m_Store = save->AddComponent<cSaveDataComponent_ZovStore>();
        m_Store->SetSaveKey("zovstore");
        m_Store->SetUseEncryption(encryptStore);
        GameObject* store = scene->CreateObject("ZovStore");
        store->AddComponent<cZovStore>();
        m_StoreManager = store->AddComponent<cZovStoreManager>();
    }

    // Tears the scene down as a restart would and builds it again on the same folder.
    void Restart(bool encryptStore = true)
    {
        ResetStatics();
        Prefs::Reload();
        Build(encryptStore);
    }

    void Frame(float seconds = 1.0f / 60.0f) { World::Get().Frame(seconds); }

    std::string PathOf(const cSaveDataComponent& component) const
    {
        return m_Manager->GetFilePath(component);
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    cSaveDataManager* m_Manager = nullptr;
    cSaveDataComponent_Stats* m_Stats = nullptr;
    cSaveDataComponent_Achievements* m_Achievements = nullptr;
    cSaveDataComponent_ZovStore* m_Store = nullptr;
    cZovStoreManager* m_StoreManager = nullptr;
};

// A game-services agent that keeps what it is sent.
class RecordingAgent : public GameServicesAgent
{
public:
    std::string SocialName() const override { return "Recorder"; }
    void SubmitAchievement(const std::string& id, double percent, bool showNotification) override
    {
        m_Submissions.push_back({{id, percent}});
        m_Notifications.push_back(showNotification);
    }
    void SubmitAchievements(const AchievementProgress& progress, bool showNotification) override
    {
        m_Submissions.push_back(progress);
        m_Notifications.push_back(showNotification);
    }

    std::vector<AchievementProgress> m_Submissions;
    std::vector<bool> m_Notifications;
};
} // namespace StoreSave
