/*
 * Decides when a balloon appears, and ends it. Tutorial and tier events lead to CheckUnlock; once
 * unlocked, Update counts m_fBalloonTimer down and calls StartBalloon when the title screen is
 * free. From there cBalloonFlight moves the holder and calls back through OnLoopFinished and
 * OnBalloonExit, and StopBalloon draws the next wait. Whether a balloon is out is not stored
 * separately: the holder's active flag is the answer, so it should be switched through
 * StartBalloon and StopBalloon, which also reset the timers.
 */
#include "features/spinner/cBalloonController.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "features/tutorial/cFTUEManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPopupManager.h"
#include "interface/presentation/cHapticFeedbackManager.h"
#include "interface/screens/ScreenParts.h"
#include "interface/screens/cTitleScreen.h"

namespace
{
using eState = cBalloonController::eState;

const cGameplayConfiguration& Configuration()
{
    return cGameManager::ActiveConfiguration();
}

void CountStat(cSaveDataStats::eStats stat)
{
    if (cSaveDataStats* stats = Main::SaveDataStats())
    {
        stats->IncreaseStat(stat, 1, true);
    }
}
} // namespace

void cBalloonController::AddToPage(GameObject& pageObject)
{
    auto* controller = pageObject.AddComponent<cBalloonController>();
    if (auto* title = pageObject.GetComponent<cTitleScreen>())
    {
        // The lambda keeps a plain pointer to the controller, which sits on the same page object
        // as the title screen.
        title->m_BalloonController = [controller](int loops) { controller->StartBalloon(loops); };
    }
}

const char* cBalloonController::StateName(eState state)
{
    switch (state)
    {
    case eState::LOCKED:
        return "LOCKED";
    case eState::WAITING:
        return "WAITING";
    case eState::FLYING:
        return "FLYING";
    case eState::POPPED:
        return "POPPED";
    }
    // Reached only by a value outside the enum, since each named state returns above.
    return "LOCKED";
}

eState cBalloonController::GetState() const
{
    // A balloon that is out decides the state first; the unlock flag matters only while the holder
    // is hidden.
    if (IsActive())
    {
        return m_bPopped ? eState::POPPED : eState::FLYING;
    }
    return m_bUnlocked ? eState::WAITING : eState::LOCKED;
}

// ---------------------------------------------------------------------------------------------
// Unlock

void cBalloonController::CheckUnlock()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // Without a player record the unlock flag keeps its last value.
    if (record == nullptr)
    {
        return;
    }
    const bool tapping = record->IsTutorialCompleted(static_cast<std::int32_t>(eTutorialType::NEW_TAPPING));
    const bool wasUnlocked = m_bUnlocked;
    // Both conditions must hold, and they are tested afresh on each call, so the tutorial and the
    // tier may be reached in either order.
    m_bUnlocked = tapping && record->GetHighestMergeItemLevel() >= Configuration().m_iBalloonUnlockTier;
    // The wait is drawn here only on the change from locked to unlocked. Before Start has run it
    // is left to Start, which would otherwise draw a second one, and while a balloon is out
    // StopBalloon draws it later.
    if (m_bUnlocked && !wasUnlocked && m_bStarted && !IsActive())
    {
        m_fBalloonTimer = static_cast<float>(Configuration().GetBalloonTime()); // the first wait
    }
    // Once unlocked, the two events have nothing more to tell, so the handlers are removed.
    if (m_bUnlocked && m_bUnhook)
    {
        Unhook();
    }
}

void cBalloonController::Unhook()
{
    cEventManager::OnTutorialFinished.Remove(this, &cBalloonController::CheckUnlock);
    cEventManager::OnNewTierUnlocked.Remove(this, &cBalloonController::CheckUnlock);
    // Cleared so that OnDestroy does not remove the handlers a second time.
    m_bUnhook = false;
}

// ---------------------------------------------------------------------------------------------
// Flight

void cBalloonController::StartBalloon(int loops)
{
    if (m_ButtonHolder == nullptr)
    {
        Log::Warning("cBalloonController.StartBalloon: there is no balloon on the page");
        return;
    }
    // The pass about to be flown is not counted. Three loops store 2: the first two passes each
    // take one off, and the third finds 0 and ends the flight.
    m_iLoopCount = loops - 1;
    m_fTimeOut = 0.0f;
    m_bPopped = false;
    // The pop animation leaves the holder enlarged, so a new balloon has to start from normal
    // size.
    m_ButtonHolder->GetTransform().m_LocalScale = {1.0f, 1.0f, 1.0f};
    if (m_Button != nullptr)
    {
        m_Button->GetGameObject()->GetTransform().m_LocalScale = {1.0f, 1.0f, 1.0f};
    }
    ScreenParts::SetActive(m_ButtonHolder, true);
    if (m_Flight != nullptr)
    {
        // Launch puts the holder at the start of its path, so it does not linger where the last
        // balloon ended.
        m_Flight->Launch();
    }
    CountStat(cSaveDataStats::eStats::BALLOONS_ACTIVATED);
    Log::Info("cBalloonController: a balloon is out for {} passes", loops);
}

// Serves every ending: a finished flight, a finished pop and the time limit. Start also uses it to
// hide the holder and draw the first wait.
void cBalloonController::StopBalloon()
{
    ScreenParts::SetActive(m_ButtonHolder, false);
    m_bPopped = false;
    m_fTimeOut = 0.0f;
    // A locked balloon draws no wait: the game's shared random numbers stay as they were until the
    // balloon matters (the wait is drawn when it unlocks).
    m_fBalloonTimer = m_bUnlocked ? static_cast<float>(Configuration().GetBalloonTime()) : 0.0f;
}

bool cBalloonController::IsActive() const
{
    return m_ButtonHolder != nullptr && m_ButtonHolder->ActiveSelf();
}

void cBalloonController::PopBalloon()
{
    // m_bPopped stays set while the pop animation plays and the holder is still active, so further
    // taps in that time do nothing.
    if (!IsActive() || m_bPopped)
    {
        return;
    }
    if (Main::GameManager == nullptr || !Main::GameManager->IsOnTitleScreen())
    {
        Log::Info("cBalloonController.PopBalloon: the title screen is not in front");
        return;
    }
    // Set only after the title screen test, so a tap that was refused leaves the balloon flying
    // and able to be popped later.
    m_bPopped = true;
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ResetIdleTimer();
    }
    Main::GameManager->BottomBarButtonPressed(cGameManager::eState::BALLOON_SCREEN);
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::BALLOON_POP);
    }
    if (Main::HapticManager != nullptr)
    {
        Main::HapticManager->TriggerHaptic(cHapticFeedbackManager::eHapticType::BALLOON_POP);
    }
    if (m_Flight != nullptr)
    {
        // The holder stays visible for the animation; the flight reports OnBalloonExit when it is
        // over, and only then does the next wait begin.
        m_Flight->Pop();
    }
    CountStat(cSaveDataStats::eStats::BALLOONS_POPPED);
}

void cBalloonController::OnLoopFinished()
{
    // Only counts; the flight reads m_iLoopCount itself to decide whether another pass follows.
    --m_iLoopCount;
}

void cBalloonController::OnBalloonExit()
{
    StopBalloon();
}

// ---------------------------------------------------------------------------------------------
// Life

void cBalloonController::OnAwake()
{
    const GameObject& root = *GetGameObject();
    ScreenParts::FindIfMissing(m_ButtonHolder, root, "BalloonHolder");
    ScreenParts::FindIfMissing(m_Button, root, "BalloonButton");
    if (!Json::LoadDataFile(cBalloonFlightData::DATA_FILE, m_FlightData))
    {
        Log::Error("cBalloonController: {} cannot be read; the balloon flies the default path",
                   cBalloonFlightData::DATA_FILE);
    }
    // A path needs two points to give any movement. This also covers a file that loads but holds
    // too few, and puts a straight line from -700 to 700 in their place.
    if (m_FlightData.m_Path.size() < 2)
    {
        m_FlightData.m_Path = {{-700.0f, 0.0f}, {700.0f, 0.0f}};
    }
    if (m_ButtonHolder != nullptr && m_Flight == nullptr)
    {
        m_Flight = m_ButtonHolder->GetComponent<cBalloonFlight>();
        if (m_Flight == nullptr)
        {
            m_Flight = m_ButtonHolder->AddComponent<cBalloonFlight>();
        }
        m_Flight->m_Controller = this;
        // The flight reads this controller's own copy through a pointer, so the data must live as
        // long as the flight uses it.
        m_Flight->m_Data = &m_FlightData;
    }
    ScreenParts::SetActive(m_ButtonHolder, false);
    // Tested once before subscribing, so a player who already qualifies never needs the events.
    CheckUnlock();
    if (!m_bUnlocked && !m_bUnhook)
    {
        // Records that the handlers are registered, so that CheckUnlock or OnDestroy can take them
        // off again.
        m_bUnhook = true;
        cEventManager::OnTutorialFinished.Add(this, &cBalloonController::CheckUnlock);
        cEventManager::OnNewTierUnlocked.Add(this, &cBalloonController::CheckUnlock);
    }
}

void cBalloonController::Start()
{
    // Set before StopBalloon; from here on CheckUnlock draws the first wait itself if the unlock
    // comes later.
    m_bStarted = true;
    StopBalloon();
}

void cBalloonController::OnDestroy()
{
    if (m_bUnhook)
    {
        Unhook();
    }
}

void cBalloonController::Update()
{
    if (!m_bUnlocked)
    {
        return;
    }
    if (IsActive())
    {
        // Pop time counts as well, because the holder stays active until the flight reports its
        // exit.
        m_fTimeOut += Time::DeltaTime();
        if (m_fTimeOut > m_FlightData.m_fExitTimeLimit)
        {
            Log::Warning("cBalloonController: the balloon's flight did not end within {} s; it is taken away",
                         m_FlightData.m_fExitTimeLimit);
            StopBalloon();
        }
        // The wait does not run while a balloon is out.
        return;
    }
    // An expired wait is left at or below 0 and not reduced further. With 0.01 s left and a 0.02 s
    // frame it falls to -0.01, and the launch is tried in that same frame and in later ones until
    // the screen is free.
    if (m_fBalloonTimer > 0.0f)
    {
        m_fBalloonTimer -= Time::DeltaTime();
        if (m_fBalloonTimer > 0.0f)
        {
            return;
        }
    }
    const bool onTitle =
        Main::GameManager != nullptr && Main::GameManager->m_State == cGameManager::eState::TITLE_SCREEN;
    const bool popup = Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown();
    if (onTitle && !popup)
    {
        StartBalloon(Configuration().m_iBalloonLoops);
    }
}
