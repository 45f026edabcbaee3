/*
 * Builds three particle effects under the manager's object and decides when they play. MakeEffects
 * runs during OnAwake and fills only the effect pointers that are still null. ShowSprinkles either
 * plays at once or leaves a countdown in m_fSprinklesDelay, which Update runs down before calling
 * it again with 0. OnBonusMultiplierChanged looks at the player's save data and leaves at most one
 * of the two coin rains running.
 */
#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/cPickupParticles.h"

// The manager's own effects: the sprinkles of a celebration, and the coin rain while bonus
// income runs.

// ---- made at start ----

void cPickupManager::MakeEffects()
{
    GameObject* self = GetGameObject();
    auto make =
        [self](const char* name, cPickupParticles::eStyle style, bool looping, const Color& color, int dots)
    {
        GameObject* object = self->CreateChild(name);
        object->AddComponent<RectTransform>()->Stretch();
        auto* effect = object->AddComponent<cPickupParticles>();
        effect->m_Style = style;
        effect->m_bLooping = looping;
        effect->m_Color = color;
        effect->m_iDots = dots;
        effect->m_fDuration = looping ? 2.5f : 1.0f;
        effect->m_fSpread = 360.0f;
        effect->m_fDotSize = style == cPickupParticles::eStyle::RAIN ? 30.0f : 14.0f;
        effect->Setup();
        return effect;
    };
    // An effect already assigned is kept as it is, here and for both rains below.
    if (m_Sprinkles == nullptr)
    {
        // Made by hand rather than through make: the sprinkles take many colours, and they draw
        // above the popup that throws them (every page sorts by its place, far below this).
        GameObject* object = self->CreateChild("Sprinkles");
        object->AddComponent<RectTransform>()->Stretch();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->m_bOverrideSorting = true;
        canvas->SetSortOrder(SPRINKLES_SORT_ORDER);
        m_Sprinkles = object->AddComponent<cPickupParticles>();
        m_Sprinkles->m_Style = cPickupParticles::eStyle::SPRINKLES;
        m_Sprinkles->m_Color = {1.0f, 0.55f, 0.75f, 1.0f};
        m_Sprinkles->m_Palette = {{1.0f, 0.55f, 0.75f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f},
                                  {0.45f, 0.8f, 1.0f, 1.0f},  {0.55f, 0.9f, 0.5f, 1.0f},
                                  {1.0f, 1.0f, 1.0f, 1.0f},   {0.75f, 0.5f, 1.0f, 1.0f}};
        m_Sprinkles->m_iDots = 64;
        m_Sprinkles->m_fDuration = 2.5f;
        m_Sprinkles->m_fSpread = 460.0f;
        m_Sprinkles->m_fDotSize = 22.0f;
        m_Sprinkles->Setup();
    }
    if (m_CoinRain == nullptr)
    {
        m_CoinRain = make("CoinRain", cPickupParticles::eStyle::RAIN, true, {1.0f, 0.82f, 0.25f, 0.8f}, 10);
    }
    if (m_SuperCoinRain == nullptr)
    {
        m_SuperCoinRain =
            make("SuperCoinRain", cPickupParticles::eStyle::RAIN, true, {1.0f, 0.9f, 0.2f, 1.0f}, 20);
    }
}
// ---- playing ----

void cPickupManager::ShowSprinkles(float delay)
{
    // A request made while the sprinkles play is dropped, not queued, and this also holds for the
    // call Update makes when a delay ends.
    if (m_Sprinkles == nullptr || m_Sprinkles->IsPlaying())
    {
        return;
    }
    if (delay == 0.0f)
    {
        m_Sprinkles->Play();
        return;
    }
    // There is one countdown, so a second delayed request replaces the time left of the first.
    // Update puts itself to sleep when no delay is running, so without the wake the countdown
    // would not advance.
    m_fSprinklesDelay = delay;
    WakeFrameSteps();
}

void cPickupManager::OnBonusMultiplierChanged()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    auto start = [](cPickupParticles* effect)
    {
        // The bonus event can come again while the same bonus runs; a rain that is already
        // emitting is left alone instead of being started over.
        if (effect != nullptr && !effect->IsEmitting())
        {
            effect->Play();
        }
    };
    auto stop = [](cPickupParticles* effect)
    {
        if (effect != nullptr)
        {
            effect->Stop();
        }
    };
    // The super bonus is tested first, so a player with both bonuses gets only the super rain.
    // Without player data neither test passes and both rains stop.
    if (player != nullptr && player->HasSuperBonusIncome())
    {
        start(m_SuperCoinRain);
        stop(m_CoinRain);
        return;
    }
    if (player != nullptr && player->HasBonusIncome())
    {
        start(m_CoinRain);
    }
    else
    {
        stop(m_CoinRain);
    }
    stop(m_SuperCoinRain);
}
