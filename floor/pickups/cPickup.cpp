/*
 * Moves one reward picture through a fixed chain of phases: delay, explode, wait, flight, dead.
 * Initialise binds it to its row once, Spawn sets positions and times for a flight, and LateUpdate
 * then advances a shared timer and applies the row's curves. Reaching the end calls Kill, which
 * reports the arrival, pays what is still carried and frees the object. SettleCredit can pay
 * earlier in the flight; both clear the credit as they go, so it counts once.
 */
#include "floor/pickups/cPickup.h"

#include "core/Main.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/PickupSpace.h"

#include <cmath>
#include <numbers>

namespace
{
// A random point inside the unit circle.
Vec2 InsideUnitCircle()
{
    // Rejection sampling in the surrounding square: about 79 percent of draws fall in the circle,
    // so the centre fallback is very rare.
    Random& random = Random::Shared();
    for (int i = 0; i < 32; ++i)
    {
        const Vec2 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f)
        {
            return p;
        }
    }
    return {};
}

// t = timer / time, clamped to 0..1 (1 for a time of no length).
float Fraction(float timer, float time)
{
    // Guards the division: a phase of no length counts as finished.
    return time > 0.0f ? Mathf::Clamp01(timer / time) : 1.0f;
}
} // namespace

void cPickup::Initialise(cPickupManager::cPickupData& row)
{
    // The row is kept by pointer and read on every LateUpdate, so it has to outlive the pickup and
    // stay at the same address.
    m_PickupData = &row;
    m_PickupType = row.m_PickupType;
    m_Rotate = row.m_Rotate;
    m_RotateSpeed = row.m_RotateSpeed;
    GameObject* object = GetGameObject();
    m_RectTransform = object->GetComponent<RectTransform>();
    m_Renderers.clear();
    m_Graphics.clear();
    object->GetComponentsInChildren<SpriteRenderer>(m_Renderers, true);
    object->GetComponentsInChildren<Graphic>(m_Graphics, true);
    // Forced, because m_bVisible may not match the renderers just gathered; without force a
    // matching flag would skip them.
    Hide(true);
    object->SetActive(false);
    m_State = eState::DEAD;
}

void cPickup::Spawn(const Vec3& sourcePosition, const Vec3& destPosition, float fDelayTime,
                    float fExplodeTime, float fWaitTime, int nPerPickup, bool bWorld, bool bFirst)
{
    GameObject* object = GetGameObject();
    object->SetActive(true);
    // Stays hidden through the delay; LateUpdate shows it once the explode phase begins.
    Hide();
    const float startScale = m_PickupData != nullptr ? m_PickupData->m_StartScale : 1.0f;
    m_fAngle = m_Rotate ? Random::Shared().Range(0.0f, 360.0f) : 0.0f;
    ApplyScale(startScale);

    if (bWorld && m_RectTransform != nullptr)
    {
        // A canvas position from the canvas centre: the pickup's anchored position.
        const RectTransform* parent = m_RectTransform->ParentRect();
        // Both anchors sit on the parent's pivot, so the anchored position set next is measured
        // from that point whatever the parent's size.
        m_RectTransform->m_AnchorMin = m_RectTransform->m_AnchorMax =
            parent != nullptr ? parent->m_Pivot : Vec2{0.5f, 0.5f};
        m_RectTransform->m_AnchoredPosition = {sourcePosition.x, sourcePosition.y};
        // Read back after placing, so that the explode spot and the flight are computed in the
        // same interface space as the destination.
        m_SourcePosition = PickupSpace::InterfacePositionOf(*object);
        m_SourcePosition.z = sourcePosition.z;
    }
    else
    {
        m_SourcePosition = sourcePosition;
        ApplyPosition(m_SourcePosition);
    }
    const float radius = m_PickupData != nullptr ? m_PickupData->m_ExplodeRadius : 0.0f;
    const Vec2 spread = InsideUnitCircle() * radius;
    // The spread is flat: depth stays that of the source.
    m_ExplodePosition = m_SourcePosition + Vec3{spread.x, spread.y, 0.0f};
    m_DestPosition = destPosition;
    m_fDelayTime = fDelayTime;
    m_fExplodeTime = fExplodeTime;
    m_fWaitTime = fWaitTime;
    m_nPerPickup = nPerPickup;
    m_bFirst = bFirst;
    m_State = eState::DELAY;
    m_fTimer = 0.0f;
}

void cPickup::Kill(bool bSendEvent)
{
    // The event goes first because it passes on m_bLikeCreditPending, which is cleared right
    // after. Without the event a pending like is dropped, while coins are still paid below.
    if (bSendEvent && Main::PickupManager != nullptr)
    {
        Main::PickupManager->PickupKilled(m_PickupDestination, m_PickupType, m_nPerPickup, m_bFirst,
                                          m_bLikeCreditPending);
    }
    m_bLikeCreditPending = false;
    if (m_Currency)
    {
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, *m_Currency);
        }
        m_Currency.reset();
    }
    GetGameObject()->SetActive(false);
    Hide();
    m_State = eState::DEAD;
}

int cPickup::SettleCredit()
{
    if (m_State == eState::DEAD)
    {
        return 0;
    }
    int likes = 0;
    if (m_bLikeCreditPending)
    {
        // Likes are only reported to the caller, while coins go straight to the currency manager.
        // A pending THUMB_HAPPY gives 1 and a second call gives 0. The state is left alone, so the
        // picture flies on with nothing to pay.
        likes = m_PickupType == cPickupManager::ePickupType::THUMB_HAPPY ? 1
                : m_PickupType == cPickupManager::ePickupType::THUMB_SAD ? -1
                                                                         : 0;
        m_bLikeCreditPending = false;
    }
    if (m_Currency)
    {
        if (Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, *m_Currency);
        }
        m_Currency.reset();
    }
    return likes;
}

float cPickup::GetTotalDuration() const
{
    if (m_PickupData == nullptr)
    {
        return m_fDelayTime;
    }
    return m_PickupData->m_ExplodeTime + m_PickupData->m_WaitTime + m_PickupData->m_FlightTime + m_fDelayTime;
}

void cPickup::Show(bool bForce)
{
    SetVisible(true, bForce);
}

void cPickup::Hide(bool bForce)
{
    SetVisible(false, bForce);
}

void cPickup::SetVisible(bool visible, bool bForce)
{
    // LateUpdate calls Show every frame, so an unchanged state returns before walking the lists.
    if (m_bVisible == visible && !bForce)
    {
        return;
    }
    m_bVisible = visible;
    for (SpriteRenderer* renderer : m_Renderers)
    {
        renderer->SetEnabled(visible);
    }
    for (Graphic* graphic : m_Graphics)
    {
        graphic->SetEnabled(visible);
    }
}

void cPickup::LateUpdate()
{
    if (m_State == eState::DEAD || m_PickupData == nullptr)
    {
        return;
    }
    const cPickupManager::cPickupData& row = *m_PickupData;
    m_fTimer += Time::DeltaTime();
    switch (m_State)
    {
    case eState::DELAY:
        if (m_fTimer < m_fDelayTime)
        {
            return; // hidden until its turn in the burst
        }
        // The time left over carries into the next phase, and the fallthrough lets a long frame
        // cross several. With a delay of 0.1 and an explode time of 0.2, a timer of 0.35 leaves
        // 0.25, then 0.05 spent in the wait. Zeroing it instead would make flights longer at low
        // frame rates.
        m_fTimer -= m_fDelayTime;
        m_State = eState::EXPLODE;
        [[fallthrough]];
    case eState::EXPLODE:
        if (m_fTimer < m_fExplodeTime)
        {
            const float t = Fraction(m_fTimer, m_fExplodeTime);
            const float move = Mathf::Clamp01(row.m_ExplodeMovementCurve.Evaluate(t));
            ApplyPosition(m_SourcePosition + (m_ExplodePosition - m_SourcePosition) * move);
            const float grow = Mathf::Clamp01(row.m_ExplodeScaleCurve.Evaluate(t));
            ApplyScale(row.m_StartScale + (row.m_ExplodeScale - row.m_StartScale) * grow);
            break;
        }
        // Sets the exact end pose, because the wait phase moves nothing and a long frame may have
        // skipped the last curve steps.
        ApplyPosition(m_ExplodePosition);
        ApplyScale(row.m_ExplodeScale);
        m_fTimer -= m_fExplodeTime;
        m_State = eState::WAIT;
        [[fallthrough]];
    case eState::WAIT:
        if (m_fTimer < m_fWaitTime)
        {
            break;
        }
        m_fTimer -= m_fWaitTime;
        m_State = eState::FLIGHT;
        [[fallthrough]];
    case eState::FLIGHT:
        if (m_fTimer < row.m_FlightTime)
        {
            const float t = Fraction(m_fTimer, row.m_FlightTime);
            const float move = Mathf::Clamp01(row.m_FlightMovementCurve.Evaluate(t));
            ApplyPosition(m_ExplodePosition + (m_DestPosition - m_ExplodePosition) * move);
            const float grow = Mathf::Clamp01(row.m_FlightScaleCurve.Evaluate(t));
            ApplyScale(row.m_ExplodeScale + (row.m_FlightScale - row.m_ExplodeScale) * grow);
            break;
        }
        // Leaves at once: going on to Show would switch the renderers of a freed pickup back on.
        Kill(true);
        return;
    case eState::DEAD:
        return;
    }
    if (m_Rotate)
    {
        m_fAngle += m_RotateSpeed * Time::DeltaTime();
        // Applies the unchanged size again so that the new angle shows, also during the wait, when
        // no curve sets the scale.
        ApplyScale(m_fScale);
    }
    Show();
}

void cPickup::ApplyPosition(const Vec3& position)
{
    if (m_RectTransform != nullptr)
    {
        PickupSpace::PlaceAtInterfacePosition(*m_RectTransform, position);
    }
    else
    {
        GetGameObject()->SetWorldPosition(position);
    }
}

void cPickup::ApplyScale(float scale)
{
    // Keeps the size without the turn; storing the narrowed width would shrink the picture further
    // with every call.
    m_fScale = scale;
    // The interface draws no rotations: a turn about y shows as the width narrowing.
    const float turn = m_Rotate ? std::cos(m_fAngle * std::numbers::pi_v<float> / 180.0f) : 1.0f;
    Transform& transform = GetGameObject()->GetTransform();
    // At 60 degrees the width is half, at 90 it is zero, and at 180 it is negative, which shows
    // the picture mirrored.
    transform.m_LocalScale = {scale * turn, scale, scale};
    transform.m_LocalEulerAngles.y = m_fAngle;
}
