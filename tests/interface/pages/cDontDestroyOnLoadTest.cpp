// An object kept across scene changes: it outlives the unloading of the scene that made it, by a
// scene load that replaces every scene and by an unload of that scene by name.

#include "interface/pages/cDontDestroyOnLoad.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace
{
class DontDestroyOnLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Reset();
        World::Get().RegisterScene("First",
                                   [](Scene& scene)
                                   {
                                       GameObject* kept = scene.CreateObject("Kept");
                                       kept->CreateChild("KeptChild");
                                       kept->AddComponent<cDontDestroyOnLoad>();
                                       scene.CreateObject("Plain");
                                   });
        World::Get().RegisterScene("Second", [](Scene& scene) { scene.CreateObject("SecondMarker"); });
    }
    void TearDown() override { World::Reset(); }
};

TEST_F(DontDestroyOnLoadTest, TheObjectAndItsChildrenOutliveTheirScene)
{
    ASSERT_NE(World::Get().LoadScene("First"), nullptr);
    GameObject* kept = World::Get().Find("Kept");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->GetScene(), nullptr);
    EXPECT_TRUE(kept->GetScene()->IsPersistent());
    EXPECT_EQ(kept->GetScene()->Name(), World::DONT_DESTROY_SCENE);
    ASSERT_NE(kept->FindChild("KeptChild"), nullptr);
    EXPECT_EQ(kept->FindChild("KeptChild")->GetScene(), kept->GetScene());

    // A load that replaces every scene.
    World::Get().LoadScene("Second");
    World::Get().Frame(0.01f);
    EXPECT_EQ(World::Get().Find("Plain"), nullptr);
    EXPECT_NE(World::Get().Find("SecondMarker"), nullptr);
    EXPECT_EQ(World::Get().Find("Kept"), kept);
    EXPECT_EQ(World::Get().ActiveScene()->Name(), "Second");

    // An additive load and the unload of the first scene by name, as the loading screen does.
    World::Get().LoadScene("First"); // a second "Kept" joins the same kept scene
    auto op = World::Get().LoadSceneAsync("Second", true);
    for (int i = 0; i < 10 && !op->m_bIsDone; ++i)
    {
        World::Get().Frame(0.01f);
    }
    World::Get().UnloadSceneAsync("First");
    World::Get().Frame(0.01f);
    EXPECT_EQ(World::Get().FindScene("First"), nullptr);
    EXPECT_EQ(World::Get().Find("Plain"), nullptr);
    Scene* keptScene = World::Get().FindScene(World::DONT_DESTROY_SCENE);
    ASSERT_NE(keptScene, nullptr);
    EXPECT_EQ(keptScene->Roots().size(), 2u);
}
} // namespace
