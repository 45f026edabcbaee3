// The frame with rewards everywhere: likes lying on the floor and being thrown, pickups flying to
// the HUD with their trails, coin popups on screen, the coin rain and the sprinkles running, drawn
// by the headless renderer. It must
// allocate nothing (allocs_per_frame 0): pickups, collectables and popups all come from pools made
// before the measured frames, and showing, moving and drawing them reuses every buffer.

#include "bench/AllocationCounter.h"
#include "bench/BenchRenderer.h"

#include "app/GameStatics.h"
#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickupDestination.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/pickups/cPickupParticles.h"

#include <benchmark/benchmark.h>

namespace
{
using ePickupType = cPickupManager::ePickupType;
using eDestination = cPickupManager::ePickupDestination;

constexpr float FRAME = 1.0f / 60.0f;
// Long enough that nothing lands (or expires) while the benchmark measures.
constexpr float FOREVER = 1.0e6f;

// Builds in code one row of the pickup table, which the benchmark uses in place of loaded
// settings.
cPickupManager::cPickupData Row(ePickupType type, int capacity)
{
    cPickupManager::cPickupData row;
    row.m_PickupType = type;
    row.m_MaxSpawn = 6;
    row.m_StartingCapacity = capacity;
    // The explode phase lasts 0.3 s, or 18 frames, and is over well within the 120 warm-up frames.
    // The flight after it would take 60 million frames, so the measured frames see pickups in
    // flight throughout.
    row.m_ExplodeTime = 0.3f;
    row.m_FlightTime = FOREVER;
    row.m_ExplodeRadius = 80.0f;
    row.m_Rotate = type == ePickupType::COINS;
    row.m_RotateSpeed = 360.0f;
    const cPickupSettings::cCurve ramp = cPickupSettings::Ramp();
    row.m_ExplodeMovementCurve = ramp;
    row.m_ExplodeScaleCurve = ramp;
    row.m_FlightMovementCurve = ramp;
    row.m_FlightScaleCurve = ramp;
    row.m_Look.m_sLabel = "+1";
    if (type == ePickupType::COINS)
    {
        // Only the flat coins get a trail; the other two types fly without one.
        row.m_Trail = {0.25f, 30.0f, 0.0f, "#FFE27ACC"};
    }
    return row;
}

// The object is created inactive and activated last, so the component already has its destination
// id and spin settings when it comes alive.
cPickupDestination* Destination(GameObject& ui, const char* name, eDestination id, const Vec2& position)
{
    GameObject* object = ui.CreateChild(name, false);
    object->AddComponent<RectTransform>()->SetAnchored({0.0f, 0.0f}, {80.0f, 80.0f}, position);
    auto* destination = object->AddComponent<cPickupDestination>();
    destination->m_PickupDestination = id;
    destination->m_Rotate = true;
    destination->m_RotationsPerPickup = 1;
    // Keeps a spin started by a pickup from running out during the measurement.
    destination->m_DurationPerPickup = FOREVER;
    object->SetActive(true);
    return destination;
}

// Builds a small scene by hand instead of starting a game session, fills it with rewards, warms it
// up and then counts allocations. The order matters: resets, renderer, camera and waypoints,
// managers, destinations, and only then the spawns that use them.
void BM_FrameWithPickupsInFlight(benchmark::State& state)
{
    Log::SetEcho(false);
    World::Reset();
    Time::Reset();
    ResetGameStatics();
    Scene* scene = World::Get().CreateScene("PickupBench");
    DrawingNullRenderer renderer;
    Render::SetCurrent(&renderer);

    scene->CreateObject("CurrencyManager")->AddComponent<cCurrencyManager>();
    GameObject* cameraObject = scene->CreateObject("Main Camera");
    cameraObject->GetTransform().m_LocalPosition = {0.0f, 12.27f, -14.68f};
    cameraObject->GetTransform().m_LocalEulerAngles = {35.0f, 0.0f, 0.0f};
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->m_fOrthographicSize = 2.5f;
    camera->m_bIsMain = true;
    // These fields are static and not part of the scene, so they are set after ResetGameStatics
    // has run. The flag marks the list as already filled.
    cCollectableLike::m_CollectablesWaypoints = {{0.0f, 0.0f, 1.0f}, {0.8f, 0.0f, 2.0f}, {-0.8f, 0.0f, 2.0f}};
    cCollectableLike::m_bWaypointsFilled = true;

    GameObject* ui = scene->CreateObject("UI");
    ui->AddComponent<RectTransform>();
    ui->AddComponent<Canvas>();
    // The page stays inactive until the manager on it has its rows and settings.
    GameObject* page = ui->CreateChild("Page", false);
    page->AddComponent<RectTransform>()->Stretch();
    page->CreateChild("PickupHolder")->AddComponent<RectTransform>()->Stretch();
    auto* pickups = page->AddComponent<cPickupManager>();
    pickups->m_bLoadSettings = false;
    // Capacities cover the load spawned below: 12 for ten flying likes, and 24 for four payments
    // of at most six coins each. A larger load needs larger capacities here, or the pools may have
    // to grow.
    pickups->m_AllPickups = {Row(ePickupType::THUMB_HAPPY, 12), Row(ePickupType::COINS, 24),
                             Row(ePickupType::COINS_3D, 4)};
    pickups->m_CollectableSettings.m_fDeathTime = FOREVER;
    // Called by hand while the page is still inactive, once the rows, the settings and the
    // PickupHolder child are in place.
    pickups->OnAwake();
    page->SetActive(true);
    Destination(*ui, "LikeBar", eDestination::THUMB_BAR, {540.0f, 1800.0f});
    Destination(*ui, "CoinBalance", eDestination::COIN_BALANCE, {200.0f, 1800.0f});
    // Built inactive for the same reason as the page: the fields must be set before the manager
    // wakes.
    GameObject* spaffObject = scene->CreateObject("CoinSpaffManager", false);
    auto* spaffs = spaffObject->AddComponent<cCoinSpaffManager>();
    spaffs->m_bLoadSettings = false;
    spaffs->m_fTime = FOREVER;
    // Shorter than one frame of about 0.017 s, so the queue of popups empties early in the
    // warm-up.
    spaffs->m_fSpaffDelay = 0.01f;
    spaffObject->SetActive(true);
    // One frame with everything active but nothing spawned, so the managers and destinations have
    // been stepped before they are used.
    World::Get().Frame(FRAME);

    // Ten likes on the floor, four table payments and ten likes on their way to the bar, the coin
    // rain, and twenty popups showing.
    for (int i = 0; i < 10; ++i)
    {
        pickups->SpawnCollectable({0.1f * static_cast<float>(i), 1.2f, 0.5f}, cCollectableLike::eType::LIKE);
        // These likes go straight to the bar, while the collectables spawned above stay on the
        // floor, so both paths are loaded.
        pickups->SpawnWorldPickup(ePickupType::THUMB_HAPPY, eDestination::THUMB_BAR, Vec3{0.0f, 0.0f, 1.0f},
                                  1);
    }
    for (int i = 0; i < 4; ++i)
    {
        // The payments start side by side, at x 300, 400, 500 and 600.
        pickups->SpawnUIPickup(ePickupType::COINS, eDestination::COIN_BALANCE,
                               Vec3{300.0f + 100.0f * i, 700.0f, 0.0f}, 6);
    }
    pickups->m_CoinRain->Play();
    // Set before Play; a single burst would have died out before the measured frames.
    pickups->m_Sprinkles->GetSystem()->m_bLooping = true; // a burst every cycle while measured
    pickups->m_Sprinkles->Play();
    for (int i = 0; i < 20; ++i)
    {
        spaffs->ActivateCoinSpaff("1.50K", Vec3{540.0f, 900.0f, 0.0f});
    }
    for (int i = 0; i < 120; ++i) // the likes land, the popups all show, every buffer has grown
    {
        World::Get().Frame(FRAME);
        Render::DrawFrame({0.0f, 0.0f, 0.0f, 1.0f});
    }

    // Taken after the warm-up, so filling the pools and growing the buffers is not counted.
    const std::uint64_t before = AllocationCounter::Count();
    std::uint64_t frames = 0;
    for (auto _ : state)
    {
        World::Get().Frame(FRAME);
        Render::DrawFrame({0.0f, 0.0f, 0.0f, 1.0f});
        ++frames;
    }
    const std::uint64_t allocations = AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // The counters are read before World::Reset destroys their managers. They show that the load
    // lasted: about ten likes and up to 24 coins should be in flight, and an allocation figure of
    // 0 means little if these have dropped to nothing.
    state.counters["pickups_in_flight"] =
        pickups->GetPickupAmount(ePickupType::THUMB_HAPPY) + pickups->GetPickupAmount(ePickupType::COINS);
    state.counters["likes_on_floor"] = pickups->m_nActiveLikes;
    state.counters["popups_showing"] = spaffs->ShowingCount();

    // The renderer is a local of this function, so the global pointer is cleared before it goes.
    // The statics are reset last, so that later benchmarks do not start from this scene's state.
    Render::SetCurrent(nullptr);
    World::Reset();
    ResetGameStatics();
    Log::SetEcho(true);
}
BENCHMARK(BM_FrameWithPickupsInFlight);
} // namespace
