/*
 * Turns the finger type a tutorial stage asks for into a show on the finger component, and answers
 * questions about that finger for the rest of the game. AddPageScripts wires spotlight, finger and
 * screen together on the page; waking then registers the screen in Main::FTUEScreen. SetFinger
 * records the type in m_FingerType and picks the matching Show method, which passes the call to
 * m_Finger and reports back whether anything was shown. Calls that reach the finger check it for
 * null first, so a screen without one still tracks the type.
 */
#include "features/tutorial/cFTUEScreen.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/fx/TrailRenderer.h"
#include "features/tutorial/cFTUESpotlight.h"

// The type is used directly as an index, so the table must keep the order of eFingerType: 3 gives
// "MERGE", while -1 and 9 fall outside the nine entries and give "?".
const char* cFTUEScreen::FingerTypeName(std::int32_t fingerType)
{
    static constexpr const char* NAMES[] = {"NONE",   "BUTTON", "BOX",  "MERGE",  "DRAG_TO_PLATE",
                                            "BOOSTS", "RECALL", "LIKE", "TAPPING"};
    if (fingerType < 0 || fingerType >= static_cast<std::int32_t>(std::size(NAMES)))
        return "?";
    return NAMES[fingerType];
}

std::shared_ptr<const AnimatorController> cFTUEScreen::FingerController()
{
    static std::shared_ptr<const AnimatorController> controller;
    static bool tried = false;
    if (!tried)
    {
        // Set before the load, so a failed read is remembered too: later calls return the empty
        // pointer without reading the file or logging again.
        tried = true;
        controller = AnimatorController::Load(Paths::Join(Paths::ReadOnly(), cFTUEFinger::CONTROLLER_FILE));
        if (controller == nullptr)
            Log::Warning("cFTUEScreen: the finger's controller {} cannot be read",
                         cFTUEFinger::CONTROLLER_FILE);
    }
    return controller;
}

// Works from the spotlight up to the screen, because each script is handed a pointer to the one
// made before it. Missing children are tolerated: without "Finger" the screen is still added, with
// a null m_Finger.
void cFTUEScreen::AddPageScripts(GameObject& pageObject)
{
    cFTUESpotlight* spotlight = nullptr;
    if (GameObject* object = pageObject.FindChild("Spotlight"))
        spotlight = object->AddComponent<cFTUESpotlight>();
    cFTUEFinger* finger = nullptr;
    if (GameObject* object = pageObject.FindChild("Finger"))
    {
        finger = object->AddComponent<cFTUEFinger>();
        finger->m_Spotlight = spotlight;
        if (GameObject* trail = object->FindChild("Trail"))
        {
            finger->m_Trail = trail->AddComponent<TrailRenderer>();
            finger->m_Trail->m_Color = {1.0f, 1.0f, 1.0f, 0.55f};
            finger->m_Trail->m_fStartWidth = 40.0f;
        }
        finger->m_FingerImage = object->FindChild("FingerImage");
        if (finger->m_FingerImage != nullptr)
        {
            finger->m_Animator = finger->m_FingerImage->AddComponent<Animator>();
            if (auto controller = FingerController())
                finger->m_Animator->SetController(controller);
        }
    }
    auto* screen = pageObject.AddComponent<cFTUEScreen>();
    screen->m_Finger = finger;
}

// Does the same work as OnAwake. Running both is harmless, since the second call registers the
// same pointer and keeps a finger already found or assigned.
void cFTUEScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::FTUEScreen = this;
    if (m_Finger == nullptr)
        m_Finger = GetGameObject()->GetComponentInChildren<cFTUEFinger>(true);
}

void cFTUEScreen::OnAwake()
{
    Main::FTUEScreen = this;
    if (m_Finger == nullptr)
        m_Finger = GetGameObject()->GetComponentInChildren<cFTUEFinger>(true);
}

void cFTUEScreen::OnDestroy()
{
    // Clears the pointer only while it still names this screen. If screen B registered after
    // screen A, destroying A must leave B in place.
    if (Main::FTUEScreen == this)
        Main::FTUEScreen = nullptr;
}

void cFTUEScreen::SetFinger(std::int32_t fingerType)
{
    using eType = eFingerType;
    // TAPPING has to stay the last enumerator for this bound to hold; a type added after it needs
    // a new bound, a case below and a name in FingerTypeName.
    if (fingerType < 0 || fingerType > static_cast<std::int32_t>(eType::TAPPING))
    {
        Log::Warning("cFTUEScreen.SetFinger: no finger type {}", fingerType);
        HideFinger();
        return;
    }
    // Stored before the show is tried, so FingerType reports what the stage asked for even when no
    // target is found.
    m_FingerType = fingerType;
    // A finger with nothing to point at yet lets go of the one the stage before showed: left up, it
    // would point the player at the last stage's target (the drag fingers pick theirs once there).
    bool shown = true;
    switch (static_cast<eType>(fingerType))
    {
    case eType::NONE:
        HideFinger();
        break;
    case eType::BUTTON:
        // Without a manager there is no running stage to ask, so the button falls back to NONE.
        // ShowButtonFinger gives no answer, which leaves shown true.
        ShowButtonFinger(Main::FTUEManager != nullptr ? Main::FTUEManager->m_CurrentFTUEButton
                                                      : cFTUEManager::eFTUEButton::NONE,
                         true);
        break;
    case eType::BOX:
        shown = ShowBoxFinger(true);
        break;
    case eType::MERGE:
        shown = ShowMergeFinger(true);
        break;
    case eType::DRAG_TO_PLATE:
        shown = ShowMoveToRestaurantFinger();
        break;
    case eType::BOOSTS:
        shown = ShowBoostsFinger();
        break;
    case eType::RECALL:
        ShowRecallFinger();
        break;
    case eType::LIKE:
        shown = ShowLikeFinger();
        break;
    case eType::TAPPING:
        shown = ShowTappingFinger();
        break;
    }
    // Hides through the finger and not through this class's HideFinger, which would also reset
    // m_FingerType. After a BOX request with no box to point at, the image is gone but the type
    // still reads 2.
    if (!shown && m_Finger != nullptr)
        m_Finger->HideFinger();
}

void cFTUEScreen::HideFinger()
{
    m_FingerType = 0;
    if (m_Finger != nullptr)
        m_Finger->HideFinger();
}

void cFTUEScreen::UpdateFingerTransformPosition()
{
    if (m_Finger != nullptr)
        m_Finger->UpdateTransformPosition();
}

bool cFTUEScreen::IsFingerActive() const
{
    // With a finger, the image decides, so this can be false while m_FingerType is set. Without
    // one, the stored type stands in: true after SetFinger(2), false again after HideFinger.
    return m_Finger != nullptr ? m_Finger->IsImageShown() : m_FingerType != 0;
}

bool cFTUEScreen::IsFingerOrSpotlightActive() const
{
    return m_Finger != nullptr ? m_Finger->IsFingerOrSpotlightActive() : m_FingerType != 0;
}

void cFTUEScreen::ShowButtonFinger(cFTUEManager::eFTUEButton button, bool spotlight)
{
    if (m_Finger != nullptr)
        m_Finger->ShowButtonFinger(button, spotlight);
}

// False means either no finger or no target found; SetFinger handles both alike, as in the other
// shows that it takes an answer from.
bool cFTUEScreen::ShowBoxFinger(bool spotlight)
{
    return m_Finger != nullptr && m_Finger->ShowBoxFinger(spotlight);
}

bool cFTUEScreen::ShowMergeFinger(bool showHighlight)
{
    return m_Finger != nullptr && m_Finger->ShowMergeFinger(showHighlight);
}

bool cFTUEScreen::ShowMoveToRestaurantFinger()
{
    return m_Finger != nullptr && m_Finger->ShowMoveToRestaurantFinger();
}

bool cFTUEScreen::ShowBoostsFinger()
{
    return m_Finger != nullptr && m_Finger->ShowBoostsFinger();
}

bool cFTUEScreen::ShowRecallFinger()
{
    return m_Finger != nullptr && m_Finger->ShowRecallFinger();
}

bool cFTUEScreen::ShowLikeFinger()
{
    return m_Finger != nullptr && m_Finger->ShowLikeFinger();
}

bool cFTUEScreen::ShowTappingFinger()
{
    return m_Finger != nullptr && m_Finger->ShowTappingFinger();
}

Vec2 cFTUEScreen::FingerScreenPoint() const
{
    return m_Finger != nullptr ? m_Finger->ScreenPoint() : Vec2{};
}

Vec2 cFTUEScreen::FingerEndScreenPoint() const
{
    return m_Finger != nullptr ? m_Finger->EndScreenPoint() : Vec2{};
}
