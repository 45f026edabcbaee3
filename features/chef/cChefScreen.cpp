/*
 * Runs the chef page: it sets up the page's parts, shows a message in them and times the talking.
 * AddPageScripts attaches the script and its looks, and OnAwake finds the parts and registers with
 * the manager. ShowMessage then fills the page and starts TALKING, which ends through
 * FinishTalking, either from Update when the time is up or from a tap. SetState is where the state
 * changes, so the tap hint and the timer stay in step with it.
 */
#include "features/chef/cChefScreen.h"

#include "core/Main.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/chef/cChefLook.h"
#include "features/chef/cChefManager.h"
#include "features/chef/cChefTapFinger.h"
#include "features/tutorial/cFTUEManager.h"
#include "interface/pages/cUILayout.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/ScreenParts.h"

#include <nlohmann/json.hpp>

namespace
{
constexpr std::size_t SIZE_COUNT = static_cast<std::size_t>(cChefScreen::eMessageSize::COUNT);

std::shared_ptr<const AnimatorController> LoadController(const char* file)
{
    auto controller = AnimatorController::Load(Paths::Join(Paths::ReadOnly(), file));
    if (controller == nullptr)
        Log::Warning("cChefScreen: the controller {} cannot be read", file);
    return controller;
}

// Text that does not parse as a colour leaves the fallback in place; the callers pass the colour
// the script already holds.
Color ColourOr(const std::string& text, const Color& fallback)
{
    const std::optional<Color> colour = cUILayout::ParseColor(nlohmann::json(text));
    return colour ? *colour : fallback;
}
} // namespace

const char* cChefScreen::StateName(eState state)
{
    switch (state)
    {
    case eState::IDLE:
        return "IDLE";
    case eState::TALKING:
        return "TALKING";
    case eState::WAITING_FOR_INPUT:
        return "WAITING_FOR_INPUT";
    }
    return "?";
}

cChefScreen::cChefScreen()
{
    // The order follows eChefAnims, whose value is the index here: HAPPY 0, SAD 1, POINT 2. NONE
    // is 3 and so has no trigger.
    m_ChefAnimTriggerIDs = {Animator::StringToHash("Happy"), Animator::StringToHash("Sad"),
                            Animator::StringToHash("Point")};
}

void cChefScreen::AddPageScripts(GameObject& pageObject)
{
    auto* screen = pageObject.AddComponent<cChefScreen>();
    const cChefLook look = cChefLook::Load();
    for (const cChefBubbleSize& size : look.m_Sizes)
        screen->m_Sizes.push_back({size.m_fWidth, size.m_fHeight});
    screen->m_GradientStandardColour =
        ColourOr(look.m_GradientStandardColour, screen->m_GradientStandardColour);
    screen->m_GradientMissionColour = ColourOr(look.m_GradientMissionColour, screen->m_GradientMissionColour);
    screen->m_GradientStoreColour = ColourOr(look.m_GradientStoreColour, screen->m_GradientStoreColour);
    if (GameObject* chef = ScreenParts::FindObject(pageObject, "Chef"))
    {
        screen->m_ChefAnimator = chef->AddComponent<Animator>();
        // Without a controller the animator stays on the chef, and ShowMessage skips the trigger
        // by asking HasController.
        if (auto controller = LoadController(CHEF_CONTROLLER_FILE))
            screen->m_ChefAnimator->SetController(controller);
    }
    if (GameObject* tap = ScreenParts::FindObject(pageObject, "TapFinger"))
    {
        auto* finger = tap->AddComponent<cChefTapFinger>();
        finger->m_Finger = tap->FindChild("Finger");
        if (finger->m_Finger != nullptr)
        {
            finger->m_Animator = finger->m_Finger->AddComponent<Animator>();
            if (auto controller = LoadController(TAP_FINGER_CONTROLLER_FILE))
                finger->m_Animator->SetController(controller);
        }
    }
}

void cChefScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    // An animator already set by AddPageScripts is kept; the lookup serves a script that was
    // attached another way.
    if (m_ChefAnimator == nullptr)
    {
        if (const GameObject* chef = ScreenParts::FindObject(root, "Chef"))
            m_ChefAnimator = chef->GetComponent<Animator>();
    }
    FindIfMissing(m_BackgroundObject, root, "Background");
    FindIfMissing(m_Gradient, root, "Gradient");
    FindIfMissing(m_SpeechBubble, root, "SpeechBubble");
    FindIfMissing(m_StandardHolder, root, "StandardHolder");
    FindIfMissing(m_SharingHolder, root, "SharingHolder");
    FindIfMissing(m_StandardText, root, "StandardText");
    FindIfMissing(m_SharingText, root, "SharingText");
    FindIfMissing(m_ContinueButtonHolder, root, "ContinueButtonHolder");
    FindIfMissing(m_TapToContinueHolder, root, "TapToContinueHolder");
}

void cChefScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    OnAwake();
}

void cChefScreen::OnAwake()
{
    // FindParts dereferences the game object, so a script without one skips the search and keeps
    // its parts as they are.
    if (GetGameObject() != nullptr)
        FindParts();
    if (Main::ChefManager != nullptr)
        Main::ChefManager->RegisterScreen(this);
    // Exactly one size for each eMessageSize: extra ones are cut and absent ones are filled with a
    // default Vec2. Running this again changes nothing.
    if (m_Sizes.size() > SIZE_COUNT)
        m_Sizes.resize(SIZE_COUNT);
    while (m_Sizes.size() < SIZE_COUNT)
        m_Sizes.push_back({});
}

void cChefScreen::OnDestroy()
{
    // Only the script that is still registered clears the entry, so destroying an old page does
    // not cut off a newer one.
    if (Main::ChefManager != nullptr && Main::ChefManager->m_Screen == this)
        Main::ChefManager->RegisterScreen(nullptr);
}

void cChefScreen::ShowMessage(eMessageType type, eMessageSize messageSize, const std::string& text,
                              eChefAnims chefAnim, bool tapToContinue, bool showGradientBackground,
                              bool showTintedBackground, eGradientColour colour)
{
    // 1-3: the holder, the bubble's size and the text of the message's kind.
    m_bShowingShare = type == eMessageType::SHARE_TEXT;
    ScreenParts::SetActive(m_SharingHolder, m_bShowingShare);
    ScreenParts::SetActive(m_StandardHolder, !m_bShowingShare);
    // A negative value becomes a very large one in this cast, so the single comparison below
    // catches values on both sides of the range.
    const auto size = static_cast<std::size_t>(messageSize);
    if (size < m_Sizes.size())
    {
        if (m_SpeechBubble != nullptr)
            m_SpeechBubble->m_SizeDelta = m_Sizes[size];
    }
    else
    {
        Log::Warning("cChefScreen.ShowMessage: no bubble size {}; the bubble keeps its size",
                     static_cast<int>(messageSize));
    }
    // Only the text of the visible holder is written; the other keeps its old words. ShownText
    // picks by the same flag.
    ScreenParts::SetText(m_bShowingShare ? m_SharingText : m_StandardText, text);

    // 4: the chef's animation.
    const auto anim = static_cast<std::size_t>(chefAnim);
    // With NONE, or without a usable animator, no trigger is set and the chef carries on with the
    // animation already playing.
    if (chefAnim != eChefAnims::NONE && anim < m_ChefAnimTriggerIDs.size() && m_ChefAnimator != nullptr &&
        m_ChefAnimator->HasController())
    {
        m_ChefAnimator->SetTrigger(m_ChefAnimTriggerIDs[anim]);
    }

    // 5-8.
    SetState(eState::TALKING);
    // FinishTalking reads this flag when the talking ends, so it decides whether this message then
    // waits for a tap or is done.
    m_bTapToContinue = tapToContinue;
    ScreenParts::SetActive(m_ContinueButtonHolder, tapToContinue);
    if (m_Gradient != nullptr)
        m_Gradient->GetGameObject()->SetActive(showGradientBackground);
    ScreenParts::SetActive(m_BackgroundObject, showTintedBackground);
    if (m_Gradient != nullptr)
    {
        // The colour is set even when the gradient is hidden. A value outside the list keeps the
        // previous colour.
        switch (colour)
        {
        case eGradientColour::STANDARD:
            m_Gradient->m_Color = m_GradientStandardColour;
            break;
        case eGradientColour::MISSION:
            m_Gradient->m_Color = m_GradientMissionColour;
            break;
        case eGradientColour::STORE:
            m_Gradient->m_Color = m_GradientStoreColour;
            break;
        }
    }
}

std::string cChefScreen::ShownText() const
{
    const Text* text = m_bShowingShare ? m_SharingText : m_StandardText;
    return text != nullptr ? text->GetText() : std::string();
}

void cChefScreen::SetState(eState state)
{
    // This reset must come before the switch: a new message that replaces a waiting one enters
    // TALKING below and needs the full TALKING_TIME, not 0.
    if (m_State == eState::WAITING_FOR_INPUT && state != eState::WAITING_FOR_INPUT)
        m_TalkingTimer = 0.0f;
    m_State = state;
    switch (state)
    {
    case eState::WAITING_FOR_INPUT:
        ScreenParts::SetActive(m_TapToContinueHolder, true);
        break;
    case eState::TALKING:
        ScreenParts::SetActive(m_TapToContinueHolder, false);
        // Entering TALKING again while already talking also restarts the full time, so each new
        // message gets its 0.75 seconds.
        m_TalkingTimer = TALKING_TIME;
        break;
    case eState::IDLE:
        ScreenParts::SetActive(m_TapToContinueHolder, false);
        break;
    }
}

void cChefScreen::FinishTalking()
{
    SetState(m_bTapToContinue ? eState::WAITING_FOR_INPUT : eState::IDLE);
}

bool cChefScreen::IsAnyPageInTransition()
{
    return Main::UIManager != nullptr && Main::UIManager->IsTransitioning();
}

void cChefScreen::Update()
{
    // The timer stands still during a page transition, so the chef's talking time is not used up
    // while the page is still coming in.
    if (IsAnyPageInTransition() || m_State != eState::TALKING)
        return;
    m_TalkingTimer -= Time::DeltaTime();
    // With frames of 0.25 seconds the timer goes 0.75, 0.5, 0.25, 0, and the talking ends on the
    // third update.
    if (m_TalkingTimer <= 0.0f)
    {
        m_TalkingTimer = 0.0f;
        FinishTalking();
    }
}

void cChefScreen::OnContinuePressed()
{
    if (IsAnyPageInTransition())
        return;
    switch (m_State)
    {
    case eState::TALKING:
        // This tap only cuts the talking short. For a tap-to-continue message it leads to
        // WAITING_FOR_INPUT, and a second tap is needed to advance the tutorial.
        FinishTalking();
        break;
    case eState::WAITING_FOR_INPUT:
        // IDLE is set before the tutorial moves on, because the next stage may show a new message
        // from inside that call; setting it afterwards would end that message's talking at once.
        SetState(eState::IDLE);
        if (Main::FTUEManager != nullptr)
            Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::TAP_TO_CONTINUE);
        break;
    // The message is already done, so further taps cannot advance the tutorial a second time.
    case eState::IDLE:
        break;
    }
}
