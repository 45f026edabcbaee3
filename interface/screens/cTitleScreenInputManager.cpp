/*
 * Receives touches from the input router, drops those the game's state does not allow, and passes
 * the rest to the floor or the board. An accepted touch first casts a ray into m_RaycastHits. On a
 * tap down the likes, the requests and the jukebox may claim it in that order, and the board gets
 * what none of them took. A tap down also arms m_bInitialTap and the timer, which Update turns
 * into a single held step unless the finger lifts first. The receiver must be registered with the
 * router to get touches, which happens in OnEnable or, failing that, in Start.
 */
#include "interface/screens/cTitleScreenInputManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "features/chef/cChefManager.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/upgrades/cUpgradeManager.h"
#include "floor/board/cInputManager.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/tables/cPlate.h"
#include "interface/audio/cAudioManager.h"
#include "interface/camera/cCameraManager.h"
#include "interface/pages/cPopupManager.h"

#include <exception>
#include <limits>

namespace
{
// The board's own steps, for a receiver that was given no others.
class BoardSteps : public cTitleScreenInputManager::IBoardSteps
{
public:
    void ProcessTapDown(const Vec2& position) override
    {
        // The board is looked up at each step rather than stored, so steps arriving while there is
        // no board are dropped and a board made later is picked up.
        if (cMergeItemsManager* board = Main::MergeItemsManager)
        {
            board->ProcessTapDown(position);
        }
    }
    void ProcessTapHeld(const Vec2& position) override
    {
        if (cMergeItemsManager* board = Main::MergeItemsManager)
        {
            board->ProcessTapHeld(position);
        }
    }
    void ProcessHeldDown(const Vec2& position) override
    {
        if (cMergeItemsManager* board = Main::MergeItemsManager)
        {
            board->ProcessHeldDown(position);
        }
    }
    void ProcessTapUp(const Vec2& start, const Vec2& end) override
    {
        if (cMergeItemsManager* board = Main::MergeItemsManager)
        {
            board->ProcessTapUp(start, end);
        }
    }
};

// Built on first use and then shared. It holds no state, so sharing it between receivers mixes
// nothing up.
BoardSteps& TheBoard()
{
    static BoardSteps steps;
    return steps;
}

bool UpgradeUnlockPlaying()
{
    return Main::UpgradeManager != nullptr && Main::UpgradeManager->IsBusy();
}
} // namespace

// ---- lifecycle ----

void AddTitleScreenInput(Scene& scene)
{
    scene.CreateObject("TitleScreenInputManager")->AddComponent<cTitleScreenInputManager>();
}

void cTitleScreenInputManager::Awake()
{
    Main::TitleScreenInputManager = this;
}

void cTitleScreenInputManager::OnEnable()
{
    RegisterWithRouter();
}

void cTitleScreenInputManager::Start()
{
    // The router may have been made after this receiver was enabled.
    if (!m_bRegistered)
    {
        RegisterWithRouter();
    }
}

void cTitleScreenInputManager::RegisterWithRouter()
{
    cInputManager* router = Main::InputManager;
    if (router == nullptr)
    {
        return;
    }
    // Without this test a second registration would record the receiver as its own predecessor,
    // and OnDisable would hand the router back to the object being disabled.
    if (router->m_InputReceiver != this)
    {
        m_PreviousInputReceiver = router->m_InputReceiver;
    }
    router->RegisterInputReceiver(this, true);
    m_bRegistered = true;
}

void cTitleScreenInputManager::OnDisable()
{
    // Cleared even when the router keeps this receiver.
    m_bRegistered = false;
    // Without a previous receiver this one stays the router's target.
    if (m_PreviousInputReceiver != nullptr && Main::InputManager != nullptr)
    {
        Main::InputManager->RegisterInputReceiver(m_PreviousInputReceiver, true);
    }
}

void cTitleScreenInputManager::OnDestroy()
{
    if (Main::InputManager != nullptr)
    {
        Main::InputManager->RegisterInputReceiver(this, false);
    }
    // Cleared only while it still points here, so a receiver that registered later is not lost.
    if (Main::TitleScreenInputManager == this)
    {
        Main::TitleScreenInputManager = nullptr;
    }
}

void cTitleScreenInputManager::Update()
{
    // Armed by ProcessTapDown and cleared by the lift or below, so a tap yields at most one held
    // step.
    if (!m_bInitialTap)
    {
        return;
    }
    m_fTapTimer += Time::DeltaTime();
    if (m_fTapTimer >= m_TapTime)
    {
        m_bInitialTap = false;
        // The held step reports where the tap began, not where the finger has moved since.
        const Vec2 position = m_StartInputPosition;
        ToBoard("ProcessTapHeld", [&](IBoardSteps& board) { board.ProcessTapHeld(position); });
    }
}

// ---- gates and the ray ----

bool cTitleScreenInputManager::CanTapDown()
{
    // The title screen as the game manager sees it: its state, no popup, no page moving.
    const bool popupUp = Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown();
    return Main::GameManager != nullptr && Main::GameManager->IsOnTitleScreen() && !popupUp &&
           !UpgradeUnlockPlaying();
}

// Compares the state alone instead of asking IsOnTitleScreen, which also minds a moving page, so a
// drag under way is not cut off by a page transition.
bool cTitleScreenInputManager::CanMove()
{
    const cGameManager* game = Main::GameManager;
    const bool popupUp = Main::PopupManager != nullptr && Main::PopupManager->IsAnyPopupShown();
    return game != nullptr && game->m_State == cGameManager::eState::TITLE_SCREEN && !popupUp &&
           !UpgradeUnlockPlaying();
}

// Leaves out the popup test of the other two gates: when a popup opens in the middle of a drag,
// the board still gets the lift that ends it.
bool cTitleScreenInputManager::CanLift()
{
    const cGameManager* game = Main::GameManager;
    return game != nullptr && game->m_State == cGameManager::eState::TITLE_SCREEN && !UpgradeUnlockPlaying();
}

void cTitleScreenInputManager::Raycast(const Vec2& position)
{
    const Camera* camera = Main::CameraManager != nullptr && Main::CameraManager->m_MainCamera != nullptr
                               ? Main::CameraManager->m_MainCamera
                               : Camera::Main();
    if (camera == nullptr)
    {
        // Emptied so that the claims do not work on the hits of an earlier touch.
        m_RaycastHits.clear();
        return;
    }
    Physics::RaycastAll(camera->ScreenPointToRay(position), m_RaycastHits);
}

// Runs one board step and logs a standard exception instead of letting it out, so the caller still
// finishes its own work, such as arming the hold timer or clearing it on the lift. The name passed
// in serves only the log line.
template <class Step> void cTitleScreenInputManager::ToBoard(const char* what, Step&& step)
{
    IBoardSteps& board = m_BoardSteps != nullptr ? *m_BoardSteps : TheBoard();
    try
    {
        step(board);
    }
    catch (const std::exception& e)
    {
        Log::Error("cTitleScreenInputManager: the board's {} failed: {}", what, e.what());
    }
}

// ---- touches ----

void cTitleScreenInputManager::ProcessTapDown(const Vec2& position)
{
    // Comes before the gate, so touches that are then turned down also count as activity.
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ResetIdleTimer();
    }
    if (!CanTapDown())
    {
        return;
    }
    Raycast(position);
    // Must be reset before the claims, because TappedMergeItemRequest writes it only when a bubble
    // was switched; otherwise the bubble of an earlier tap would be kept.
    m_ShownBubble = nullptr;

    // The first claim that succeeds ends the chain, so one tap cannot both collect a like and
    // start the jukebox.
    if (!TappedCollectableLike() && !TappedMergeItemRequest() && !TappedJukebox())
    {
        ToBoard("ProcessTapDown", [&](IBoardSteps& board) { board.ProcessTapDown(position); });
    }

    m_fTapTimer = 0.0f;
    m_StartInputPosition = position;
    m_bInitialTap = true;
    cEventManager::OnInputHappened.Raise();
    // Comes after the claims, since only they tell which bubble this tap has just shown and must
    // be spared.
    HideItemRequests(m_ShownBubble);
}

void cTitleScreenInputManager::ProcessHeldDown(const Vec2& position)
{
    if (!CanMove())
    {
        return;
    }
    Raycast(position);
    ToBoard("ProcessHeldDown", [&](IBoardSteps& board) { board.ProcessHeldDown(position); });
}

void cTitleScreenInputManager::ProcessTapUp(const Vec2& start, const Vec2& end)
{
    if (!CanLift())
    {
        return;
    }
    // Cast where the finger lifted, replacing the hits of the tap down or the last move; the board
    // still gets both positions.
    Raycast(end);
    ToBoard("ProcessTapUp", [&](IBoardSteps& board) { board.ProcessTapUp(start, end); });
    m_bInitialTap = false;
}

void cTitleScreenInputManager::ProcessUITap(const Vec2& /*position*/)
{
    HideItemRequests(nullptr);
}

// ---- the floor's claims ----

bool cTitleScreenInputManager::TappedCollectableLike()
{
    return !m_bTapLikesDisabled && cCollectableLike::CollectHits(m_RaycastHits);
}

bool cTitleScreenInputManager::TappedMergeItemRequest()
{
    // While the chef is busy the requests claim nothing, and the tap goes on to the jukebox and
    // then the board.
    if (Main::ChefManager != nullptr && Main::ChefManager->IsBusy())
    {
        return false;
    }
    cMergeItemRequest* switched = nullptr;
    const bool taken = cMergeItemRequest::TapHits(m_RaycastHits, switched);
    // Stored whether or not the tap was taken, as the switched bubble and the claim are reported
    // separately.
    if (switched != nullptr)
    {
        m_ShownBubble = switched;
    }
    return taken;
}

bool cTitleScreenInputManager::TappedJukebox()
{
    // A jukebox seen behind a table is not what the player meant to tap.
    float nearestPlate = std::numeric_limits<float>::max();
    // The first pass finds the nearest plate over all hits, so the second does not depend on the
    // order of the list. With no plate the limit stays at the largest float and hides nothing.
    for (const RaycastHit& hit : m_RaycastHits)
    {
        if (hit.m_Collider != nullptr && hit.m_Collider->GetGameObject()->GetComponent<cPlate>() != nullptr &&
            hit.m_fDistance < nearestPlate)
        {
            nearestPlate = hit.m_fDistance;
        }
    }
    for (const RaycastHit& hit : m_RaycastHits)
    {
        // With the nearest plate at 5, a jukebox at 7 is skipped and one at 4 is taken. Equal
        // distances count as behind the plate.
        if (hit.m_Collider == nullptr || !hit.m_Collider->GetGameObject()->CompareTag(JUKEBOX_TAG) ||
            hit.m_fDistance >= nearestPlate)
        {
            continue;
        }
        // A tap while the last song still plays is taken silently.
        const bool played = Main::AudioManager != nullptr && Main::AudioManager->TryPlayGroupSound(
                                                                 cAudioManager::eGroup::JUKEBOX, std::nullopt,
                                                                 false, true, 1.0f, std::nullopt, false);
        // The animator is looked for on the parent of the object with the collider, and its
        // trigger is set only when a song really started.
        GameObject* parent = hit.m_Collider->GetGameObject()->Parent();
        if (played && parent != nullptr)
        {
            if (Animator* animator = parent->GetComponent<Animator>())
            {
                animator->SetTrigger(TAP_TRIGGER);
            }
        }
        return true;
    }
    return false;
}

void cTitleScreenInputManager::HideItemRequests(const cMergeItemRequest* keep) const
{
    if (Main::CharacterManager != nullptr)
    {
        Main::CharacterManager->HideItemRequests(keep);
    }
}
