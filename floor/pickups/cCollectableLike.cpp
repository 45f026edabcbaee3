/*
 * Runs a thrown like or coin from its launch to its credit. MakeTemplate bakes the settings into a
 * prefab, and Initialize has to fill the static waypoint list before Throw picks a landing spot
 * from it. After a throw, Update moves the object through RefreshPosition until the flight time
 * reaches 1, then counts down its rest on the floor. Both that countdown and a tap through
 * CollectHits end in Collect, which hands the reward on and gives the object back for reuse, so
 * Throw has to reset the per-throw state.
 */
#include "floor/pickups/cCollectableLike.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cCollectablePickupWaypointHolder.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/audio/cAudioManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// A random point inside the unit sphere.
Vec3 InsideUnitSphere()
{
    // Draws points in the surrounding cube and keeps the first that falls inside the sphere, which
    // gives an even spread. About 52 percent of draws fit, so 32 tries almost surely succeed; the
    // centre is the fallback that keeps the loop bounded.
    Random& random = Random::Shared();
    for (int i = 0; i < 32; ++i)
    {
        const Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f)
        {
            return p;
        }
    }
    return {};
}

void PlaySound(cAudioManager::eSound sound)
{
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(sound, std::nullopt, false);
    }
}

cCollectablePickupWaypointHolder* FindWaypointHolder()
{
    for (const auto& scene : World::Get().Scenes())
    {
        // A scene on its way out may still hold a waypoint holder, and its positions would then be
        // kept for the scene that replaces it.
        if (scene->IsUnloading())
        {
            continue;
        }
        for (const auto& root : scene->Roots())
        {
            if (auto* holder = root->GetComponentInChildren<cCollectablePickupWaypointHolder>(true))
            {
                return holder;
            }
        }
    }
    return nullptr;
}

// Floor likes keep lying while the tutorial teaches the player to feed a customer and collect them.
bool TutorialHoldsLikes()
{
    const cFTUEManager* tutorial = Main::FTUEManager;
    return tutorial != nullptr && (tutorial->IsTutorialActive(cFTUEManager::eType::NEW_LIKES) ||
                                   tutorial->IsTutorialActive(cFTUEManager::eType::FEED_CUSTOMER));
}
} // namespace

std::shared_ptr<const Prefab> cCollectableLike::MakeTemplate(const cPickupSettings::cCollectable& settings)
{
    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = "CollectableLike";
    // The settings are captured by value because the build function runs later, when the caller's
    // copy may be gone.
    prefab->m_Build = [settings](GameObject& object)
    {
        object.SetTag(TAG);
        auto* collider = object.AddComponent<SphereCollider>();
        // A radius of 0 or less would leave nothing for the touch ray to hit, so it falls back to
        // 0.35.
        collider->m_fRadius = settings.m_fColliderRadius > 0.0f ? settings.m_fColliderRadius : 0.35f;
        auto* collectable = object.AddComponent<cCollectableLike>();
        collectable->m_Collider = collider;
        // Without a curve of its own the object falls evenly from throw height (1) to floor (0),
        // while the horizontal default below runs from 0 to 1.
        collectable->m_VerticalCurve = settings.m_VerticalCurve.IsSet()
                                           ? settings.m_VerticalCurve.Curve()
                                           : AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        collectable->m_HorizontalCurve = settings.m_HorizontalCurve.IsSet()
                                             ? settings.m_HorizontalCurve.Curve()
                                             : AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        // A flight speed of 0 would keep a like in the air for ever, never to be collected.
        collectable->m_fTimeMod =
            std::isfinite(settings.m_fTimeMod) && settings.m_fTimeMod > 0.0f ? settings.m_fTimeMod : 1.0f;
        // The finite test comes first because std::max would let infinity through and put the
        // landing spot nowhere. Negative offsets become 0, which lands exactly on the waypoint.
        collectable->m_DestinationOffsetMod = std::isfinite(settings.m_DestinationOffsetMod)
                                                  ? std::max(0.0f, settings.m_DestinationOffsetMod)
                                                  : 0.0f;
        // An infinite time would leave an untapped collectable lying for ever. A negative one
        // becomes 0, so it is collected on the first Update after landing that the tutorial
        // doesn't hold back.
        collectable->m_fDeathTime =
            std::isfinite(settings.m_fDeathTime) ? std::max(0.0f, settings.m_fDeathTime) : 10.0f;
        auto makeLook = [&object, &settings](const char* name, const cPickupSettings::cLook& look)
        {
            GameObject* child = object.CreateChild(name);
            auto* renderer = child->AddComponent<SpriteRenderer>();
            look.ApplyTo(*renderer);
            renderer->m_iSortingOrder = settings.m_iSortingOrder;
            return child;
        };
        collectable->m_LikeHolder = makeLook("Like", settings.m_LikeLook);
        collectable->m_CoinHolder = makeLook("Coin", settings.m_CoinLook);
    };
    return prefab;
}

void cCollectableLike::Initialize()
{
    if (m_bWaypointsFilled)
    {
        return;
    }
    // Set before the search, so the fallback points are final too: a holder that appears later is
    // not read until ResetStatics clears the flag.
    m_bWaypointsFilled = true;
    m_CollectablesWaypoints.clear();
    if (const cCollectablePickupWaypointHolder* holder = FindWaypointHolder())
    {
        const GameObject* object = holder->GetGameObject();
        // Positions are copied, so moving the children later doesn't move the landing spots. A
        // holder with no children leaves the list empty, and NearestWaypoint then answers with the
        // origin.
        for (std::size_t i = 0; i < object->ChildCount(); ++i)
        {
            m_CollectablesWaypoints.push_back(object->Child(i)->WorldPosition());
        }
        return;
    }
    m_CollectablesWaypoints.push_back({1.139f, 0.0f, -1.571f});
    m_CollectablesWaypoints.push_back({0.612f, 0.0f, -0.988f});
    Log::Error("No collectable waypoints found!");
}

void cCollectableLike::ResetStatics()
{
    m_CollectablesWaypoints.clear();
    m_bWaypointsFilled = false;
}

Vec3 cCollectableLike::NearestWaypoint(const Vec3& from, const std::vector<Vec3>& waypoints)
{
    if (waypoints.empty())
    {
        return {};
    }
    // The first waypoint is taken without the depth test, so there is a result even when none lies
    // behind the thrower. Squared distances are enough for comparing.
    Vec3 best = waypoints.front();
    float bestDistance = (best - from).SqrLength();
    for (std::size_t i = 1; i < waypoints.size(); ++i)
    {
        const float distance = (waypoints[i] - from).SqrLength();
        // From z = 0 with waypoints on the z axis at -1, 0.5 and -0.2: the first starts at squared
        // distance 1, the second wins with 0.25 and a greater z, and the third is closer at 0.04
        // but fails the depth test, so 0.5 is returned.
        if (distance < bestDistance && waypoints[i].z > from.z)
        {
            best = waypoints[i];
            bestDistance = distance;
        }
    }
    return best;
}

void cCollectableLike::Throw(eType type, std::optional<cCurrencyTier> currency)
{
    m_Type = type;
    if (m_LikeHolder != nullptr)
    {
        m_LikeHolder->SetActive(type == eType::LIKE);
    }
    if (m_CoinHolder != nullptr)
    {
        m_CoinHolder->SetActive(type == eType::COIN);
    }
    m_Currency = std::move(currency);
    // A reused object still holds the state of its last throw; without these resets it would count
    // as landed, or be collected early.
    m_bAsleep = false;
    m_fTimer = 0.0f;
    m_fDeathTimer = 0.0f;
    // The start is read from the object itself, so the caller has to place it before calling
    // Throw.
    m_StartPosition = GetGameObject()->WorldPosition();
    const Vec3 spread = InsideUnitSphere() * m_DestinationOffsetMod;
    // Only x and z of the random offset are used, so the spot lies within m_DestinationOffsetMod
    // of the waypoint on the ground plane.
    m_Destination =
        NearestWaypoint(m_StartPosition, m_CollectablesWaypoints) + Vec3{spread.x, 0.0f, spread.z};
    m_Destination.y = 0.0f;
    GetGameObject()->SetActive(true);
    PlaySound(cAudioManager::eSound::COLLECTABLE_LIKE_POPOUT);
}

bool cCollectableLike::RefreshPosition()
{
    const float t = Mathf::Clamp01(m_fTimer);
    // Clamped so that the object never travels past its start or landing spot, whatever the curve
    // does.
    const float h = Mathf::Clamp01(m_HorizontalCurve.Evaluate(t));
    Vec3 position = m_StartPosition + (m_Destination - m_StartPosition) * h;
    float lift = 0.0f;
    const cPickupManager* manager = Main::PickupManager;
    // Comparing the square with 0.25 tests for an offset larger than 0.5 in either direction;
    // smaller ones count as no lift.
    if (manager != nullptr && manager->CollectableLikeUiOffset * manager->CollectableLikeUiOffset > 0.25f)
    {
        // The floor sits above world height 0 by the interface's bottom border, in world units.
        lift = manager->CollectableLikeUiOffset *
               manager->CalculateSourceWorldToScreenCoordinateRatio({position.x, 0.0f, position.z});
    }
    // The vertical curve is not clamped, so it can shape bounces. With a start height of 2, a lift
    // of 0.4 and a curve value of 0.5 the height is 0.4 + 0.5 * 1.6 = 1.2; a value of 1 gives the
    // start height and 0 gives the lift.
    position.y = lift + m_VerticalCurve.Evaluate(t) * (m_StartPosition.y - lift);
    GetGameObject()->SetWorldPosition(position);
    return t >= 1.0f;
}

void cCollectableLike::Update()
{
    if (!m_bAsleep)
    {
        // The timer is a fraction of the flight, not seconds: a speed of 2 lands the object after
        // half a second.
        m_fTimer += Time::DeltaTime() * m_fTimeMod;
        if (RefreshPosition())
        {
            m_bAsleep = true;
        }
        return;
    }
    // The tutorial pauses the countdown without resetting it. Taps still collect, because Collect
    // makes no such check.
    if (TutorialHoldsLikes())
    {
        return;
    }
    m_fDeathTimer += Time::DeltaTime();
    if (m_fDeathTimer >= m_fDeathTime)
    {
        Collect();
    }
}

void cCollectableLike::Collect()
{
    // The countdown and a tap can both reach an object; without this test the second call would
    // pay the reward again.
    if (!GetGameObject()->ActiveSelf())
    {
        return; // already collected: it is back in the pool
    }
    cPickupManager* manager = Main::PickupManager;
    // Taken before the object is handed back, since the pickup and the coin text both start from
    // this spot.
    const Vec3 position = GetGameObject()->WorldPosition();
    if (m_Type == eType::COIN)
    {
        // Copied out because m_Currency is cleared before the amount is shown.
        const cCurrencyTier amount = m_Currency.value_or(cCurrencyTier{});
        if (manager != nullptr)
        {
            // The amount rides on the pickup and is credited when that arrives. Without a manager
            // nothing flies, so the branch below credits it at once.
            manager->SpawnWorldPickup(cPickupManager::ePickupType::COINS_3D,
                                      cPickupManager::ePickupDestination::COIN_BALANCE, position, 1, 0.0f,
                                      m_Currency);
        }
        else if (m_Currency && Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, *m_Currency);
        }
        m_Currency.reset();
        if (Main::CoinSpaffManager != nullptr)
        {
            Main::CoinSpaffManager->ActivateCoinSpaffInWorld(amount.GenerateText(true), position);
        }
        PlaySound(cAudioManager::eSound::COINS_RECEIVED);
    }
    else
    {
        if (manager != nullptr)
        {
            manager->SpawnWorldPickup(cPickupManager::ePickupType::THUMB_HAPPY,
                                      cPickupManager::ePickupDestination::THUMB_BAR, position, 1);
        }
        else if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::LIKES,
                                               cCurrencyTier(0, 1.0, true));
        }
        PlaySound(cAudioManager::eSound::COLLECTABLE_LIKE_COLLECTED);
        // Raised for likes but not for coins, and at the moment of collection, before a spawned
        // pickup has reached the like bar.
        cEventManager::OnCollectLike.Raise();
    }
    if (manager != nullptr)
    {
        // Has to stay last: once handed back, the object may be thrown again, and nothing here may
        // touch it after that.
        manager->RepoolCollectableLike(this);
    }
    else
    {
        GetGameObject()->SetActive(false);
    }
}

bool cCollectableLike::CollectHits(const std::vector<RaycastHit>& hits)
{
    bool collected = false;
    for (const RaycastHit& hit : hits)
    {
        if (hit.m_Collider == nullptr)
        {
            continue;
        }
        GameObject* object = hit.m_Collider->GetGameObject();
        // The activity test skips objects that are already switched off, so a stale hit doesn't
        // count as a claimed touch.
        if (object == nullptr || !object->CompareTag(TAG) || !object->ActiveInHierarchy())
        {
            continue;
        }
        if (auto* collectable = object->GetComponent<cCollectableLike>())
        {
            // The loop goes on after a success, so one tap picks up every collectable the ray
            // passed through.
            collectable->Collect();
            collected = true;
        }
    }
    return collected;
}
