/*
 * Drives the camera manager through a world whose frames the tests step by hand, and checks where
 * the camera stands, how it glides and which events are raised. The manager gets a table of
 * placements and a callback for the number of earning slots, which a test can change later. The
 * first frame puts the camera straight on the placement for that number; after that, raising
 * OnXPLevelChanged starts a glide that the following frames carry on until the movement time is
 * used up. The last tests check the placement data itself. Events and Main::CameraManager are
 * shared between tests, so the static state is reset after each one.
 */
#include "interface/camera/cCameraManager.h"
#include "app/GameStatics.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "interface/camera/PostProcessLayer.h"
#include "interface/presentation/cQualityManager.h"
#include "native/NativeServices.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

class CameraManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Scene = World::Get().CreateScene("Main"); }
    void TearDown() override
    {
        // A manager from MakeManager holds a callback into this fixture, so the world is reset
        // here, while the fixture's members still exist.
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
    }

    // A quality manager on a device whose window has this size.
    cQualityManager* MakeQuality(const char* windowSize)
    {
        Settings::Set("device.window_size", windowSize);
        // The services are restarted after the setting is written, so that the device starts with
        // the new window size. Setting it afterwards would leave the old window in place.
        NativeServices::Stop();
        NativeServices::Start();
        return m_Scene->CreateObject("QualityManager")->AddComponent<cQualityManager>();
    }

    // The main camera with its manager, which is not woken until the table and the tables-open
    // count are set (the scene builder sets them the same way before the first frame).
    cCameraManager* MakeManager(std::vector<cCameraSettings> table, float movementTime = 2.0f)
    {
        // Created inactive, so that adding the components does not wake them; SetActive below does
        // that once the fields are filled.
        GameObject* object = m_Scene->CreateObject("Main Camera", false);
        m_Camera = object->AddComponent<Camera>();
        m_Camera->m_bIsMain = true;
        m_Camera->m_fOrthographicSize = 7.0f;
        // This position and the size 7 occur in none of the test tables, so a camera that was not
        // moved can be told from one that was placed.
        object->GetTransform().m_LocalPosition = {100.0f, 100.0f, 100.0f};
        auto* manager = object->AddComponent<cCameraManager>();
        cCameraData data;
        data.m_MovementTime = movementTime;
        data.m_CameraSettings = std::move(table);
        manager->Apply(data);
        // The callback reads the member at each call, so a test changes the number of open tables
        // by assigning m_iEarningSlots, without touching the manager.
        manager->m_GetEarningSlots = [this] { return m_iEarningSlots; };
        object->SetActive(true);
        return manager;
    }

    static cCameraSettings Placement(int slots, Vec3 position, float size)
    {
        cCameraSettings s;
        s.m_EarningSlots = slots;
        s.m_Position = position;
        s.m_Size = size;
        return s;
    }
    // Thresholds at 1, 4 and 8 leave gaps, so counts between two placements can be tested.
    // Position and size differ in each entry, which shows which one was used.
    static std::vector<cCameraSettings> Table148()
    {
        return {Placement(1, {0, 1, -10}, 2.0f), Placement(4, {0, 2, -12}, 3.0f),
                Placement(8, {0, 3, -14}, 4.0f)};
    }

    Vec3 CameraPosition() const { return m_Camera->GetGameObject()->WorldPosition(); }

    TempFolder m_Folder;
    // Must stay below m_Folder: members are built in the order of their declaration, and this one
    // takes the folder's path.
    StaticState m_Statics{m_Folder.Path()};
    Scene* m_Scene = nullptr;
    Camera* m_Camera = nullptr;
    int m_iEarningSlots = 1;
};

TEST_F(CameraManagerTest, ThePlacementIsTheLastOneTheOpenTablesReach)
{
    cCameraManager* manager = MakeManager(Table148());
    // A placement counts from its own threshold up to the next one: 4, 5 and 7 tables all give the
    // placement for 4, and 8 gives the last. Below the first threshold, as with 0 or -3, there is
    // none.
    const struct
    {
        int tables;
        int expected; // m_EarningSlots of the placement, -1: none
    } cases[] = {{0, -1}, {1, 1}, {3, 1}, {4, 4}, {5, 4}, {7, 4}, {8, 8}, {20, 8}, {-3, -1}};
    for (const auto& c : cases)
    {
        const cCameraSettings* found = manager->GetCameraSettings(c.tables);
        EXPECT_EQ(found != nullptr ? found->m_EarningSlots : -1, c.expected) << c.tables << " tables";
    }
    manager->m_CameraSettings.clear();
    EXPECT_EQ(manager->GetCameraSettings(5), nullptr);
}

TEST_F(CameraManagerTest, TallWindowsAddTheSizeOffset)
{
    // The limit is a height of twice the width, and it must be exceeded: 2160 / 1080 is exactly 2
    // and adds nothing, while one more pixel adds 0.1 to the size.
    const struct
    {
        const char* window;
        float expected;
    } cases[] = {{"1080x2400", 10.1f}, {"1080x1920", 10.0f}, {"1080x2160", 10.0f}, {"1080x2161", 10.1f}};
    for (const auto& c : cases)
    {
        // Each case starts from fresh statics and a new scene, so Main::CameraManager is the
        // manager made for this window and not the one before.
        StaticState::Reset();
        m_Scene = World::Get().CreateScene("Main");
        MakeQuality(c.window);
        MakeManager({Placement(1, {}, 10.0f)});
        EXPECT_FLOAT_EQ(Main::CameraManager->m_CameraSettings[0].GetSize(), c.expected) << c.window;
    }
    // Without a quality manager nothing says the screen is tall.
    StaticState::Reset();
    m_Scene = World::Get().CreateScene("Main");
    MakeManager({Placement(1, {}, 10.0f)});
    EXPECT_FLOAT_EQ(Main::CameraManager->m_CameraSettings[0].GetSize(), 10.0f);
}

TEST_F(CameraManagerTest, TheFirstFramePlacesTheCameraWithoutAGlide)
{
    m_iEarningSlots = 5;
    int changes = 0;
    // Added before the manager exists, so a raise while it wakes would be counted as well.
    cCameraManager::OnCameraChanged.Add(this, 1, [&] { ++changes; });
    cCameraManager* manager = MakeManager(Table148());
    // Checked before the first frame: waking alone registers the manager and finds its camera.
    EXPECT_EQ(Main::CameraManager, manager);
    EXPECT_EQ(manager->m_MainCamera, m_Camera);
    World::Get().Frame(1.0f / 60.0f);
    // Five tables reach the placement for 4 but not the one for 8, hence (0, 2, -12) and size 3.
    EXPECT_EQ(CameraPosition(), (Vec3{0, 2, -12}));
    EXPECT_FLOAT_EQ(m_Camera->m_fOrthographicSize, 3.0f);
    ASSERT_NE(manager->m_CurrentSettings, nullptr);
    EXPECT_EQ(manager->m_CurrentSettings->m_EarningSlots, 4);
    EXPECT_FALSE(manager->IsGliding());
    EXPECT_EQ(changes, 0);
}

TEST_F(CameraManagerTest, WithNoPlacementTheCameraStaysWhereTheScenePutIt)
{
    m_iEarningSlots = 0;
    cCameraManager* manager = MakeManager(Table148());
    World::Get().Frame(1.0f / 60.0f);
    // A level change with no placement to go to must not start a glide either.
    cEventManager::OnXPLevelChanged.Raise();
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(CameraPosition(), (Vec3{100, 100, 100}));
    EXPECT_FLOAT_EQ(m_Camera->m_fOrthographicSize, 7.0f);
    EXPECT_EQ(manager->m_CurrentSettings, nullptr);
    EXPECT_FALSE(manager->IsGliding());

    // An empty table behaves the same.
    StaticState::Reset();
    m_Scene = World::Get().CreateScene("Main");
    // Four tables would match a placement in the usual table, so here only the empty table can
    // keep the camera in place.
    m_iEarningSlots = 4;
    MakeManager({});
    World::Get().Frame(1.0f / 60.0f);
    cEventManager::OnXPLevelChanged.Raise();
    World::Get().Frame(1.0f / 60.0f);
    EXPECT_EQ(CameraPosition(), (Vec3{100, 100, 100}));
}

TEST_F(CameraManagerTest, ALevelChangeGlidesToTheNewPlacementAndEndsExactlyThere)
{
    constexpr float DT = 1.0f / 60.0f;
    cCameraManager* manager = MakeManager(Table148(), 2.0f);
    World::Get().Frame(DT);
    ASSERT_EQ(CameraPosition(), (Vec3{0, 1, -10}));

    int changes = 0;
    cCameraManager::OnCameraChanged.Add(this, 1, [&] { ++changes; });
    m_iEarningSlots = 8;
    cEventManager::OnXPLevelChanged.Raise();
    // The raise itself starts the glide and stores the start values; no frame has run in between.
    EXPECT_TRUE(manager->IsGliding());
    EXPECT_EQ(manager->m_MoveFromPosition, (Vec3{0, 1, -10}));
    EXPECT_FLOAT_EQ(manager->m_MoveFromSize, 2.0f);

    // The frame at which the timer first reaches 2 s, counted with the same float steps.
    int expectedFrames = 0;
    // Summing the steps is safer than taking 2 s × 60 = 120 frames, because 1/60 is not exact in
    // binary and the rounded sum may reach 2 a frame earlier or later.
    for (float timer = 0.0f; timer < 2.0f;)
    {
        timer += Time::DeltaTime(); // the frame time the loop hands out
        ++expectedFrames;
    }
    int frames = 0;
    float lastY = 1.0f;
    // The cap of 1000 frames ends the test if the glide never does.
    while (manager->IsGliding() && frames < 1000)
    {
        World::Get().Frame(DT);
        ++frames;
        EXPECT_GE(CameraPosition().y, lastY); // moving out, never back
        lastY = CameraPosition().y;
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(changes, frames); // every frame of the glide, the last included
    // Compared without tolerance, so the last frame has to land on the placement's own values, not
    // on an interpolation close to them.
    EXPECT_EQ(CameraPosition(), (Vec3{0, 3, -14}));
    EXPECT_FLOAT_EQ(m_Camera->m_fOrthographicSize, 4.0f);
    // The timer rests at -1 while no glide runs.
    EXPECT_FLOAT_EQ(manager->m_fMovementTimer, -1.0f);

    World::Get().Frame(DT);
    EXPECT_EQ(changes, frames); // idle again: no more raises
}

TEST_F(CameraManagerTest, ASecondLevelChangeHalfWayRestartsFromWhereTheCameraStands)
{
    constexpr float DT = 0.125f; // exact in binary, so the timer lands on 1 s and 2 s
    cCameraManager* manager =
        MakeManager({Placement(1, {0, 0, 0}, 2.0f), Placement(2, {0, 8, 0}, 6.0f)}, 2.0f);
    World::Get().Frame(DT);
    m_iEarningSlots = 2;
    cEventManager::OnXPLevelChanged.Raise();
    // Eight frames of 0.125 s make 1 s, half of the movement time. The smooth step is 0.5² × (3 -
    // 2 × 0.5) = 0.5, so y is 8 × 0.5 = 4.
    for (int i = 0; i < 8; ++i)
    {
        World::Get().Frame(DT);
    }
    ASSERT_FLOAT_EQ(manager->m_fMovementTimer, 1.0f);
    const Vec3 halfWay = CameraPosition();
    EXPECT_FLOAT_EQ(halfWay.y, 4.0f); // smooth step of 0.5

    cEventManager::OnXPLevelChanged.Raise();
    EXPECT_FLOAT_EQ(manager->m_fMovementTimer, 1.0f); // the elapsed time is kept
    EXPECT_EQ(manager->m_MoveFromPosition, halfWay);
    World::Get().Frame(DT);
    // t = smooth step of 1.125 / 2: the camera jumps back to about half-way from the new start.
    const float t = 0.5625f * 0.5625f * (3.0f - 2.0f * 0.5625f);
    // t is about 0.593, so y is about 6.37. Without the restart it would be 8 × 0.593, about 4.75.
    EXPECT_NEAR(CameraPosition().y, 4.0f + 4.0f * t, 1e-4f);
    // Starts at 1 because one frame after the second raise has already run above.
    int frames = 1;
    while (manager->IsGliding() && frames < 100)
    {
        World::Get().Frame(DT);
        ++frames;
    }
    EXPECT_EQ(frames, 8); // still ends when the timer reaches 2 s
    EXPECT_FLOAT_EQ(CameraPosition().y, 8.0f);
}

TEST_F(CameraManagerTest, ALevelChangeToTheSamePlacementStillRaisesTheGlideFrames)
{
    cCameraManager* manager = MakeManager(Table148(), 0.5f);
    World::Get().Frame(0.125f);
    int changes = 0;
    cCameraManager::OnCameraChanged.Add(this, 1, [&] { ++changes; });
    cEventManager::OnXPLevelChanged.Raise();
    while (manager->IsGliding() && changes < 100)
    {
        World::Get().Frame(0.125f);
    }
    // 0.5 s in steps of 0.125 s are four frames, and each raises the event although the camera
    // does not move.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(CameraPosition(), (Vec3{0, 1, -10}));
}

TEST_F(CameraManagerTest, AGlideOfNoLengthArrivesAtOnce)
{
    // With a movement time of 0, dividing the timer by it would give infinity or NaN, which is why
    // the size is checked to be finite below.
    cCameraManager* manager = MakeManager(Table148(), 0.0f);
    World::Get().Frame(0.1f);
    m_iEarningSlots = 4;
    cEventManager::OnXPLevelChanged.Raise();
    World::Get().Frame(0.1f);
    EXPECT_FALSE(manager->IsGliding());
    EXPECT_EQ(CameraPosition(), (Vec3{0, 2, -12}));
    EXPECT_TRUE(std::isfinite(m_Camera->m_fOrthographicSize));
}

TEST_F(CameraManagerTest, PostProcessingStaysOffAtEveryLevel)
{
    GameObject* object = m_Scene->CreateObject("Main Camera");
    object->AddComponent<Camera>();
    // Added before the manager, so the layer is already there for the manager to find and switch
    // off.
    auto* post = object->AddComponent<PostProcessLayer>();
    object->AddComponent<cCameraManager>();
    EXPECT_FALSE(post->Enabled());
    // Switched on by hand, so that only the manager's reaction to the quality change can switch it
    // off again.
    post->SetEnabled(true);
    cQualityManager::OnQualityChanged.Raise(cQualityManager::eQuality::HIGH);
    EXPECT_FALSE(post->Enabled());
}

TEST_F(CameraManagerTest, ADestroyedManagerHearsNoMoreLevelChanges)
{
    cCameraManager* manager = MakeManager(Table148());
    World::Get().Frame(0.1f);
    GameObject::Destroy(manager->GetGameObject());
    // A frame is run before the checks, so the test does not depend on Destroy taking effect at
    // once.
    World::Get().Frame(0.1f);
    EXPECT_EQ(Main::CameraManager, nullptr);
    // The manager was the only listener on both events, so a count of 0 shows that it removed
    // itself from each.
    EXPECT_EQ(cEventManager::OnXPLevelChanged.Count(), 0u);
    EXPECT_EQ(cQualityManager::OnQualityChanged.Count(), 0u);
    cEventManager::OnXPLevelChanged.Raise(); // nothing left to reach
}

TEST_F(CameraManagerTest, TheGameDataFileIsValidAndAscending)
{
    Log::Capture log;
    std::vector<std::string> problems;
    cCameraManager::ValidateDataFile(problems);
    for (const std::string& problem : problems)
    {
        ADD_FAILURE() << problem;
    }
    const cCameraData data = cCameraManager::LoadData();
    // Stops the test on an empty table, because front() below needs an entry.
    ASSERT_FALSE(data.m_CameraSettings.empty());
    EXPECT_LE(data.m_CameraSettings.front().m_EarningSlots, 1); // the first table is framed
}

TEST_F(CameraManagerTest, BadTablesAreReportedAndNotUsed)
{
    cCameraData data;
    data.m_MovementTime = 0.0f;
    // Entry 0 is valid. Entry 1 repeats the count 4 and has a negative size; entry 2 falls back to
    // 2 and has NaN in its position. A repeated count is a problem too, so the counts must
    // strictly rise.
    data.m_CameraSettings = {Placement(4, {}, 2.0f), Placement(4, {}, -1.0f),
                             Placement(2, {NAN, 0, 0}, 1.0f)};
    const std::vector<std::string> problems = cCameraManager::CheckValues(data);
    const auto has = [&](const std::string& text)
    {
        for (const std::string& p : problems)
        {
            if (p.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("m_MovementTime"));
    EXPECT_TRUE(has("m_CameraSettings[1].m_Size"));
    EXPECT_TRUE(has("m_CameraSettings[1].m_EarningSlots"));
    EXPECT_TRUE(has("m_CameraSettings[2].m_Position"));
    EXPECT_TRUE(has("m_CameraSettings[2].m_EarningSlots"));
    // A wrong order is reported at the later entry, so the valid first one is not named.
    EXPECT_FALSE(has("m_CameraSettings[0]"));
}
