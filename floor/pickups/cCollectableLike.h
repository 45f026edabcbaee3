#pragma once
// A like-thumb (or a coin) thrown onto the shop floor. A happy customer leaving its seat throws one
// per like it earned; it bounces out to a spot near the nearest floor waypoint and lies there until
// the player taps it or m_fDeathTime passes, then it flies to its counter as a pickup, which credits
// it on arrival. Collectables are pooled by the pickup manager and only switched on and off.
//
// The object carries the tag "CollectableLike" and a sphere collider, so the main view's touch
// receiver finds it with its physics ray (CollectHits).

#include "core/currency/cCurrencyTier.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationCurve.h"
#include "floor/pickups/cPickupSettings.h"

#include <memory>
#include <optional>
#include <vector>

class GameObject;
class SphereCollider;
struct Prefab;
struct RaycastHit;

class cCollectableLike : public Component
{
public:
    enum class eType
    {
        LIKE = 0,
        COIN = 1,
    };

    // The tag on a collectable's collider object.
    static constexpr const char* TAG = "CollectableLike";

    AnimationCurve m_VerticalCurve;   // 1 at the throw, 0 on the floor
    AnimationCurve m_HorizontalCurve; // 0 at the throw, 1 at the landing spot
    Vec3 m_StartPosition;
    float m_fTimer = 0.0f; // flight time, 0 to 1
    float m_fTimeMod = 1.0f;
    Vec3 m_Destination{0.0f, 0.0f, 1.0f};
    float m_DestinationOffsetMod = 0.3f;
    bool m_bAsleep = false;
    float m_fDeathTimer = 0.0f;
    float m_fDeathTime = 10.0f;
    eType m_Type = eType::LIKE;
    GameObject* m_LikeHolder = nullptr;
    GameObject* m_CoinHolder = nullptr;
    std::optional<cCurrencyTier> m_Currency;
    SphereCollider* m_Collider = nullptr;

    // The floor waypoints shared by every collectable, filled once (Initialize).
    inline static std::vector<Vec3> m_CollectablesWaypoints;
    inline static bool m_bWaypointsFilled = false;

    // The pooled object a collectable is made from: "CollectableLike", tagged, with a sphere
    // collider and a like look and a coin look as children ("Like", "Coin").
    static std::shared_ptr<const Prefab> MakeTemplate(const cPickupSettings::cCollectable& settings);

    // Fills the waypoint list once from the scene's waypoint holder (its children, in order); without
    // a holder, two fixed points and the error "No collectable waypoints found!".
    static void Initialize();
    // Forgets the waypoints (tests, and a restart in the same process).
    static void ResetStatics();

    // Starts a throw from the current position: the look of its type, the currency it carries, a
    // landing spot near the nearest waypoint, and the pop-out sound.
    void Throw(eType type, std::optional<cCurrencyTier> currency);
    // Collects it now: it flies to its counter (credited on arrival) and goes back to the pool.
    void Collect();
    // Places it for its current flight time; true when the flight is over.
    bool RefreshPosition();
    // The landing spot's waypoint for a throw from a position: the first waypoint, replaced by each
    // later one that is strictly closer and lies further back (greater z); the origin with none.
    static Vec3 NearestWaypoint(const Vec3& from, const std::vector<Vec3>& waypoints);

    // The touch receiver's claim: collects every hit whose object is tagged "CollectableLike" and
    // carries a collectable that is out. True when any was collected.
    static bool CollectHits(const std::vector<RaycastHit>& hits);

    void Update() override;
};
