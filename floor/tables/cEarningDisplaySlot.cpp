/*
 * Drives how one table looks: the cake picture and its shrinking, the squash, the glow, the props
 * and the effects. Awake stores the rest scale and the squash curve that the later steps work
 * from. The calls from outside set state or start an effect, while Update follows the slot's
 * highlight each frame and advances the squash timer, where a negative value means at rest.
 * Showing a picture also runs the placement step, so it raises the placement event as well.
 */
#include "floor/tables/cEarningDisplaySlot.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "floor/board/cSlot.h"
#include "floor/tables/cProp.h"
#include "floor/tables/cTableEffect.h"

#include <algorithm>
#include <cmath>

void cEarningDisplaySlot::Awake()
{
    m_StartScale = GetGameObject()->GetTransform().m_LocalScale;
    SetSprite(nullptr);
    // This visual's own configuration wins over the game manager's. With neither, the curve stays
    // empty and the time 0, so a squash ends on its first Update without changing the scale.
    const cGameplayConfiguration* config =
        m_Configuration != nullptr
            ? m_Configuration
            : (Main::GameManager != nullptr ? &Main::GameManager->m_Configuration : nullptr);
    if (config != nullptr)
    {
        m_SquidgeY = config->m_CakeSquidge.Curve();
        m_fSquidgeTime = config->m_CakeSquidge.LastKeyTime();
    }
}

void cEarningDisplaySlot::OnEnable()
{
    // A visual switched off in mid-squash would otherwise come back deformed and go on from the
    // old time.
    m_fSquidgeTimer = -1.0f;
    GetGameObject()->GetTransform().m_LocalScale = m_StartScale;
}

void cEarningDisplaySlot::UpdateHighlight()
{
    // The slot is searched for until one is found and then kept.
    if (m_Slot == nullptr)
    {
        m_Slot = GetGameObject()->GetComponentInParent<cSlot>();
    }
    if (m_Highlight != nullptr)
    {
        m_Highlight->m_bHasSprite = m_Slot != nullptr && m_Slot->m_bScaledUp;
    }
}

void cEarningDisplaySlot::Update()
{
    UpdateHighlight();
    if (m_fSquidgeTimer < 0.0f)
    {
        return;
    }
    m_fSquidgeTimer += Time::DeltaTime();
    const float y = m_SquidgeY.Empty() ? 1.0f : m_SquidgeY.Evaluate(m_fSquidgeTimer);
    // Only y is squashed: a start scale of 2 and a curve value of 0.8 give 1.6. A value that is
    // not finite counts as 1, so it cannot reach the transform.
    GetGameObject()->GetTransform().m_LocalScale = {
        m_StartScale.x, (std::isfinite(y) ? y : 1.0f) * m_StartScale.y, m_StartScale.z};
    if (m_fSquidgeTimer >= m_fSquidgeTime)
    {
        m_fSquidgeTimer = -1.0f;
        // Set back exactly, because the last step can overshoot the curve's last key.
        GetGameObject()->GetTransform().m_LocalScale = m_StartScale;
    }
}

void cEarningDisplaySlot::SetActive(bool active, bool animate)
{
    // m_bActive starts out true, so a first call with true leaves the props as they are and plays
    // no effect.
    if (m_bActive == active)
    {
        return;
    }
    m_bActive = active;
    GetGameObject()->SetActive(active);
    const std::vector<cProp*>& show = active ? m_ActiveProps : m_InactiveProps;
    const std::vector<cProp*>& hide = active ? m_InactiveProps : m_ActiveProps;
    for (cProp* prop : show)
    {
        if (prop != nullptr && !prop->IsShown())
        {
            prop->Show();
        }
    }
    for (cProp* prop : hide)
    {
        if (prop != nullptr && prop->IsShown())
        {
            // An animated removal may leave the prop shown until its exit animation reports the
            // end; without animation it is gone at once.
            if (animate)
            {
                prop->Remove();
            }
            else
            {
                prop->GetGameObject()->SetActive(false);
            }
        }
    }
    if (active && animate && m_AddPFX != nullptr)
    {
        m_AddPFX->Play();
    }
}

void cEarningDisplaySlot::SetSprite(const Sprite* sprite)
{
    if (m_SpriteRenderer == nullptr)
    {
        return;
    }
    if (sprite == nullptr)
    {
        m_SpriteRenderer->m_bHasSprite = false;
        return;
    }
    m_SpriteRenderer->m_bHasSprite = true;
    m_SpriteRenderer->m_Sprite = *sprite;
    OnPlacement();
}

void cEarningDisplaySlot::OnPlacement()
{
    // A running effect is not restarted, but the event below is raised for each placement.
    if (m_PlacementPFX != nullptr && !m_PlacementPFX->IsPlaying())
    {
        m_PlacementPFX->Play();
    }
    cEventManager::OnEarningItemPlacement.Raise();
}

void cEarningDisplaySlot::SetConsumed(float amount)
{
    // An eaten share of 0.25 leaves m_fConsume at 0.75, so a cake 0.22 high is drawn 0.165 high.
    // An amount that is not finite counts as nothing eaten.
    const float eaten = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    m_fConsume = 1.0f - eaten;
    ApplyConsume();
}

void cEarningDisplaySlot::ApplyConsume()
{
    if (m_SpriteRenderer != nullptr)
    {
        m_SpriteRenderer->m_Size = {m_CakeSize.x, m_CakeSize.y * m_fConsume};
    }
}

void cEarningDisplaySlot::PlayPremiumEffect(bool play)
{
    if (m_PremiumPFX == nullptr)
    {
        return;
    }
    if (play)
    {
        m_PremiumPFX->Play(true);
    }
    else
    {
        m_PremiumPFX->Stop();
    }
}

void cEarningDisplaySlot::Squidge()
{
    // During a squash the timer is mirrored instead of restarted: with a time of 0.4 and the timer
    // at 0.1 it goes on from 0.3. Update ends a squash at m_fSquidgeTime, so the difference stays
    // above zero.
    m_fSquidgeTimer = m_fSquidgeTimer >= 0.0f ? m_fSquidgeTime - m_fSquidgeTimer : 0.0f;
}
