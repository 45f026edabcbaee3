/*
 * Walks the loading scene through its states, one step per Update, while a separate clock fills
 * the bar. Start counts the launch and picks the bar's full time; INIT then waits before
 * StartLoading creates the operation that the later states poll. Activation stays held until
 * WAIT_FOR_LOAD releases it, and the loading scene is unloaded only after the game scene had its
 * chance to become active. UpdateBar runs after every state and reads only the timeout clock.
 */
#include "interface/cLoadingScreen.h"

#include "core/Main.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"
#include "interface/presentation/cQualityManager.h"
#include "platform/runtime/AppActivity.h"
#include "services/analytics/cAnalyticsManager.h"

#include <algorithm>

namespace
{
constexpr float BAR_MINIMUM = 0.05f;
// The engine's progress of a load that waits for its activation.
constexpr float HELD_PROGRESS = 0.9f;

constexpr EnumName<cLoadingScreen::eState> STATE_NAMES[] = {
    {cLoadingScreen::eState::INIT, "INIT"},
    {cLoadingScreen::eState::SHADERS, "SHADERS"},
    {cLoadingScreen::eState::WAIT_FOR_LOAD, "WAIT_FOR_LOAD"},
    {cLoadingScreen::eState::DELAY, "DELAY"},
    {cLoadingScreen::eState::MAIN_SCENE, "MAIN_SCENE"},
    {cLoadingScreen::eState::DONE, "DONE"},
};
} // namespace

const char* cLoadingScreen::StateName(eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

void cLoadingScreen::Start()
{
    // The old count is kept before the stored one goes up, so 0 marks a first launch when the load
    // time is logged.
    m_nSessions = Prefs::GetInt(SESSION_COUNT_KEY, 0);
    Prefs::SetInt(SESSION_COUNT_KEY, m_nSessions + 1);

    if (m_ProgressSlider != nullptr)
    {
        m_ProgressSlider->SetValue(0.0f);
    }

    // The bar's time comes from the quality level. The quality manager normally exists by now; if
    // the scene set-up made it later, the stored level and the default times give the same answer.
    if (const cQualityManager* quality = Main::QualityManager)
    {
        m_fTimeoutTimeEnd = quality->GetQualityDefaultTimer(quality->m_CurrentQuality);
    }
    else
    {
        const cQualityManager defaults;
        m_fTimeoutTimeEnd = defaults.GetQualityDefaultTimer(cQualityManager::CurrentOrStoredQuality());
    }
}

void cLoadingScreen::StartLoading()
{
    m_State = eState::SHADERS;
    m_LoadingProgress = World::Get().LoadSceneAsync(GAME_SCENE, true);
    // Held right after the request, so the new scene cannot take over before WAIT_FOR_LOAD allows
    // it.
    m_LoadingProgress->m_bAllowSceneActivation = false;
    AppActivity::RemoveSplash(); // a Java failure there is logged and loading goes on
}

void cLoadingScreen::Update()
{
    m_fTimeoutTimer += Time::UnscaledDeltaTime();
    switch (m_State)
    {
    case eState::INIT:
        m_fTimer = std::min(m_fTimer + Time::DeltaTime(), m_DelayLoadingTime);
        // The bar's clock is capped as well, so a slow first frame cannot push it ahead: with a
        // delay of 0.2, a frame of 3 seconds still leaves it at 0.2.
        m_fTimeoutTimer = std::min(m_fTimeoutTimer, m_DelayLoadingTime);
        // The exact comparison works because std::min returns the delay itself once the timer
        // reaches it.
        if (m_fTimer == m_DelayLoadingTime)
        {
            StartLoading();
        }
        break;
    case eState::SHADERS:
        // The shaders are drawn from shapes here: there is no variant collection to warm up.
        if (m_LoadingProgress != nullptr && m_LoadingProgress->m_fProgress > 0.5f)
        {
            m_State = eState::WAIT_FOR_LOAD;
        }
        break;
    case eState::WAIT_FOR_LOAD:
        if (m_LoadingProgress == nullptr)
        {
            break;
        }
        if (!m_LoadingProgress->m_bAllowSceneActivation && m_LoadingProgress->m_fProgress == HELD_PROGRESS)
        {
            m_LoadingProgress->m_bAllowSceneActivation = true;
        }
        if (m_LoadingProgress->m_bIsDone)
        {
            if (!m_LoadTimeLogged)
            {
                m_LoadTimeLogged = true;
                if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
                {
                    analytics->LogAppLoadTime(m_nSessions == 0);
                }
            }
            if (Scene* game = World::Get().FindScene(GAME_SCENE))
            {
                World::Get().SetActiveScene(game);
            }
            else
            {
                Log::Error("The scene {} did not load", GAME_SCENE);
            }
            m_State = eState::DELAY;
        }
        break;
    case eState::DELAY:
        // With m_DelayEndFrames at 2, the first pass counts to 1 and the second reaches 2 and
        // unloads.
        if (++m_DelayFrames >= m_DelayEndFrames)
        {
            World::Get().UnloadSceneAsync(LOADING_SCENE);
            m_State = eState::MAIN_SCENE;
        }
        break;
    case eState::MAIN_SCENE:
        if (m_LoadingProgress == nullptr || m_LoadingProgress->m_bIsDone)
        {
            m_State = eState::DONE;
        }
        break;
    case eState::DONE:
        break;
    }
    UpdateBar();
}

void cLoadingScreen::UpdateBar()
{
    if (m_ProgressSlider == nullptr)
    {
        return;
    }
    // At 0.2 of 10 seconds the fraction is 0.02, which the clamp shows as 0.05; a full time of 0
    // gives a full bar instead of a division by zero.
    const float fraction = m_fTimeoutTimeEnd > 0.0f ? m_fTimeoutTimer / m_fTimeoutTimeEnd : 1.0f;
    m_ProgressSlider->SetValue(std::clamp(fraction, BAR_MINIMUM, 1.0f));
}
