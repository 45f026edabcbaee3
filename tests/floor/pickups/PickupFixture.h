#pragma once
// A small shop for the pickup tests: the coins-and-likes scene (save data, currency manager and,
// when asked, the time manager), an interface canvas with the pickup overlay and two HUD targets
// (the like bar and the coin balance), the shop's main camera as the game frames it, and three floor
// waypoints. The pickup kinds are rows built in code, so each test states the values it relies on.

#include "app/scenes/ExecutionOrder.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickup.h"
#include "floor/pickups/cPickupDestination.h"
#include "floor/pickups/cPickupManager.h"
#include "tests/core/currency/CurrencyScene.h"

#include <vector>

namespace PickupTest
{
using ePickupType = cPickupManager::ePickupType;
using eDestination = cPickupManager::ePickupDestination;
using eCurrencies = cCurrencyManager::eCurrencies;
using CurrencyTest::Coins;
using CurrencyTest::ValueOf;

inline constexpr float FRAME = 1.0f / 60.0f;

// A kind with straight-line curves: a burst of `explode` s, no wait, a flight of `flight` s.
inline cPickupManager::cPickupData Row(ePickupType type, int maxSpawn = 5, int capacity = 5,
                                       float flight = 0.5f, float explode = 0.1f)
{
    cPickupManager::cPickupData row;
    row.m_PickupType = type;
    row.m_MaxSpawn = maxSpawn;
    row.m_StartingCapacity = capacity;
    row.m_ExplodeTime = explode;
    row.m_FlightTime = flight;
    row.m_ExplodeRadius = 20.0f;
    const cPickupSettings::cCurve ramp = cPickupSettings::Ramp();
    row.m_ExplodeMovementCurve = ramp;
    row.m_ExplodeScaleCurve = ramp;
    row.m_FlightMovementCurve = ramp;
    row.m_FlightScaleCurve = ramp;
    row.m_Look.m_Size = {40.0f, 40.0f};
    return row;
}

// The rows most tests fly: likes one at a time, table coins in bursts of up to 3, floor coins.
inline std::vector<cPickupManager::cPickupData> DefaultRows()
{
    return {Row(ePickupType::THUMB_HAPPY, 1, 4), Row(ePickupType::COINS, 3, 6),
            Row(ePickupType::COINS_3D, 1, 2)};
}

class Fixture : public CurrencyTest::Fixture
{
protected:
    void SetUp() override
    {
        CurrencyTest::Fixture::SetUp();
        RegisterExecutionOrder(World::Get());
    }

    // The scene with the given kinds; the pickup manager is made as its page makes it.
    void BuildShop(std::vector<cPickupManager::cPickupData> rows = DefaultRows(), bool withTimeManager = true,
                   bool withDestinations = true)
    {
        CurrencyTest::Options options;
        options.m_bTimeManager = withTimeManager;
        Build(options);
        m_Scene = World::Get().FindScene("CurrencyTest");

        GameObject* cameraObject = m_Scene->CreateObject("Main Camera");
        cameraObject->GetTransform().m_LocalPosition = {0.0f, 12.27f, -14.68f};
        cameraObject->GetTransform().m_LocalEulerAngles = {35.0f, 0.0f, 0.0f};
        m_Camera = cameraObject->AddComponent<Camera>();
        m_Camera->m_fOrthographicSize = 2.5f;
        m_Camera->m_bIsMain = true;

        cCollectableLike::m_CollectablesWaypoints = {
            {0.0f, 0.0f, 1.0f}, {0.8f, 0.0f, 2.0f}, {-0.8f, 0.0f, 2.0f}};
        cCollectableLike::m_bWaypointsFilled = true;

        GameObject* ui = m_Scene->CreateObject("UI");
        ui->AddComponent<RectTransform>();
        ui->AddComponent<Canvas>();
        GameObject* page = ui->CreateChild("Page", false);
        page->AddComponent<RectTransform>()->Stretch();
        page->CreateChild("PickupHolder")->AddComponent<RectTransform>()->Stretch();
        m_Manager = page->AddComponent<cPickupManager>();
        m_Manager->m_bLoadSettings = false;
        m_Manager->m_AllPickups = std::move(rows);
        m_Manager->OnAwake(); // as the page does when it is created
        page->SetActive(true);

        if (withDestinations)
        {
            m_LikeBar = MakeDestination(*ui, "LikeBar", eDestination::THUMB_BAR, {540.0f, 1800.0f});
            m_CoinBalance =
                MakeDestination(*ui, "CoinBalance", eDestination::COIN_BALANCE, {200.0f, 1800.0f});
        }
        Frame();
    }

    // A HUD target at an interface position.
    cPickupDestination* MakeDestination(GameObject& parent, const char* name, eDestination id,
                                        const Vec2& position)
    {
        GameObject* object = parent.CreateChild(name, false);
        object->AddComponent<RectTransform>()->SetAnchored({0.0f, 0.0f}, {80.0f, 80.0f}, position);
        auto* destination = object->AddComponent<cPickupDestination>();
        destination->m_PickupDestination = id;
        object->SetActive(true);
        return destination;
    }

    // The coin popup manager with a pool of `count`, a pace of `delay` s and popups of `time` s.
    cCoinSpaffManager* MakeCoinSpaffs(int count = 20, float delay = 0.25f, float time = 3.0f)
    {
        GameObject* object = m_Scene->CreateObject("CoinSpaffManager", false);
        auto* spaffs = object->AddComponent<cCoinSpaffManager>();
        spaffs->m_bLoadSettings = false;
        spaffs->m_iMaxCount = count;
        spaffs->m_fSpaffDelay = delay;
        spaffs->m_fTime = time;
        object->SetActive(true);
        Frame();
        return spaffs;
    }

    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += FRAME)
        {
            Frame(FRAME);
        }
    }

    double Likes() const { return ValueOf(m_Currencies->GetCurrency(eCurrencies::LIKES)); }
    double CoinBalance() const { return ValueOf(m_Currencies->GetCurrency(eCurrencies::COINS)); }

    int Flying(ePickupType type) const
    {
        int count = 0;
        if (const cPickupManager::cPickupData* row = m_Manager->GetRow(type))
        {
            for (const cPickup* pickup : row->m_Instances)
            {
                count += pickup->IsInFlight() ? 1 : 0;
            }
        }
        return count;
    }

    // The first like or coin out on the floor.
    cCollectableLike* FirstOut() const
    {
        return m_Manager->m_CollectableLikesActiveList.empty()
                   ? nullptr
                   : m_Manager->m_CollectableLikesActiveList.front();
    }

    Scene* m_Scene = nullptr;
    Camera* m_Camera = nullptr;
    cPickupManager* m_Manager = nullptr;
    cPickupDestination* m_LikeBar = nullptr;
    cPickupDestination* m_CoinBalance = nullptr;
};
} // namespace PickupTest
