#include "features/tutorial/cFTUEManager.h"
#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

class FTUEManagerTest : public ::testing::Test
{
protected:
    StaticState m_Statics;

    void SetUp() override { m_Scene = World::Get().CreateScene("Main"); }
    void TearDown() override { StaticState::Reset(); }

    cFTUEManager* Make() { return m_Scene->CreateObject("FTUEManager")->AddComponent<cFTUEManager>(); }

    Scene* m_Scene = nullptr;
};

// `--no-tutorial` is the setting "tutorial.disabled=1": the manager's switch comes on when it is
// created, and every tutorial then counts as completed without any saved flag changing.
TEST_F(FTUEManagerTest, TheNoTutorialSettingCompletesEveryTutorial)
{
    Settings::Set("tutorial.disabled", "1");
    cFTUEManager* tutorial = Make();
    EXPECT_EQ(Main::FTUEManager, tutorial);
    EXPECT_TRUE(tutorial->m_DisableTutorial);

    cSaveDataPlayer record;
    for (int type = 0; type < static_cast<int>(cFTUEManager::eType::COUNT); ++type)
    {
        EXPECT_TRUE(record.IsTutorialCompleted(type))
            << cFTUEManager::TypeName(static_cast<cFTUEManager::eType>(type));
        EXPECT_FALSE(record.m_bTutorialCompleted[static_cast<std::size_t>(type)]);
    }
}

TEST_F(FTUEManagerTest, WithoutTheSettingTheSavedFlagsDecide)
{
    Settings::Set("tutorial.disabled", "0");
    cFTUEManager* tutorial = Make();
    EXPECT_FALSE(tutorial->m_DisableTutorial);
    cSaveDataPlayer record;
    EXPECT_FALSE(record.IsTutorialCompleted(static_cast<int>(cFTUEManager::eType::MERGING)));
    record.SetTutorialCompleted(static_cast<int>(cFTUEManager::eType::MERGING));
    EXPECT_TRUE(record.IsTutorialCompleted(static_cast<int>(cFTUEManager::eType::MERGING)));
    EXPECT_FALSE(record.IsTutorialCompleted(static_cast<int>(cFTUEManager::eType::STORE)));

    GameObject::Destroy(tutorial->GetGameObject());
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(Main::FTUEManager, nullptr);
}
