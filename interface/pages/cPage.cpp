/*
 * Runs a page from creation through its shown and hidden states. Awake registers the page,
 * prepares the animator, collects the controls and wakes the scripts, then leaves the page object
 * off. Show and Hide lock input, set a transition flag and fire an animator trigger;
 * TransitionInComplete and TransitionOutComplete clear the flag, stop the animator and report to
 * the game manager. The two flags and the page object's active state together decide which calls
 * take effect, so they must change together.
 */
#include "interface/pages/cPage.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/utils/IAwake.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "floor/board/cInputManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPageStaticOff.h"
#include "interface/pages/cPageStaticOn.h"
#include "interface/pages/cSlider.h"
#include "interface/pages/cTextUpdater.h"
#include "interface/pages/cUIManager.h"

#include <charconv>

namespace
{
// The named pages; a reserved value has no row.
constexpr EnumName<cPage::ePage> PAGE_NAMES[] = {
    {cPage::ePage::NOT_SET, "NOT_SET"},
    {cPage::ePage::MISSION_SCREEN, "MISSION_SCREEN"},
    {cPage::ePage::GEM_STORE_SCREEN, "GEM_STORE_SCREEN"},
    {cPage::ePage::CONTINUE_SCREEN, "CONTINUE_SCREEN"},
    {cPage::ePage::CREDITS_SCREEN, "CREDITS_SCREEN"},
    {cPage::ePage::FRAMERATE_OVERLAY_SCREEN, "FRAMERATE_OVERLAY_SCREEN"},
    {cPage::ePage::FREE_GIFT_SCREEN, "FREE_GIFT_SCREEN"},
    {cPage::ePage::TREVALK_MESSAGE_SCREEN, "TREVALK_MESSAGE_SCREEN"},
    {cPage::ePage::BONUS_INCOME_SCREEN, "BONUS_INCOME_SCREEN"},
    {cPage::ePage::WELCOME_BACK_POPUP_SCREEN, "WELCOME_BACK_POPUP_SCREEN"},
    {cPage::ePage::NEW_TIER_POPUP_SCREEN, "NEW_TIER_POPUP_SCREEN"},
    {cPage::ePage::LEVEL_UP_POPUP_SCREEN, "LEVEL_UP_POPUP_SCREEN"},
    {cPage::ePage::FRAMERATE_SCREEN, "FRAMERATE_SCREEN"},
    {cPage::ePage::STORE_SCREEN, "STORE_SCREEN"},
    {cPage::ePage::BALLOON_SCREEN, "BALLOON_SCREEN"},
    {cPage::ePage::UPGRADE_CHANCE_POPUP_SCREEN, "UPGRADE_CHANCE_POPUP_SCREEN"},
    {cPage::ePage::SPINNER_SCREEN, "SPINNER_SCREEN"},
    {cPage::ePage::FREE_SLOT_01, "FREE_SLOT_01"},
    {cPage::ePage::CHEF_SCREEN, "CHEF_SCREEN"},
    {cPage::ePage::FREE_SLOT_14, "FREE_SLOT_14"},
    {cPage::ePage::RATE_ME_SCREEN, "RATE_ME_SCREEN"},
    {cPage::ePage::FREE_SLOT_15, "FREE_SLOT_15"},
    {cPage::ePage::SETTINGS_SCREEN, "SETTINGS_SCREEN"},
    {cPage::ePage::TITLE_SCREEN, "TITLE_SCREEN"},
    {cPage::ePage::TRANSITION_SCREEN, "TRANSITION_SCREEN"},
    {cPage::ePage::VIDEO_LOADING_SCREEN, "VIDEO_LOADING_SCREEN"},
    {cPage::ePage::ALLOW_NOTIFICATIONS_SCREEN, "ALLOW_NOTIFICATIONS_SCREEN"},
    {cPage::ePage::LANGUAGE_SELECT_SCREEN, "LANGUAGE_SELECT_SCREEN"},
    {cPage::ePage::NO_ADVERTS_SCREEN, "NO_ADVERTS_SCREEN"},
    {cPage::ePage::ADVERTS_TEST_SCREEN, "ADVERTS_TEST_SCREEN"},
    {cPage::ePage::DEBUG_MENU_SCREEN, "DEBUG_MENU_SCREEN"},
    {cPage::ePage::IPHONEX_MASK_SCREEN, "IPHONEX_MASK_SCREEN"},
    {cPage::ePage::DEBUG_CONSOLE_SCREEN, "DEBUG_CONSOLE_SCREEN"},
    {cPage::ePage::DEBUG_USER_HISTORY_SCREEN, "DEBUG_USER_HISTORY_SCREEN"},
    {cPage::ePage::PICKUP_OVERLAY_SCREEN, "PICKUP_OVERLAY_SCREEN"},
    {cPage::ePage::PAUSE_SCREEN, "PAUSE_SCREEN"},
    {cPage::ePage::F_T_U_E_SCREEN, "F_T_U_E_SCREEN"},
    {cPage::ePage::PRIVACY_SCREEN, "PRIVACY_SCREEN"},
    {cPage::ePage::TOP_BAR_SCREEN, "TOP_BAR_SCREEN"},
    {cPage::ePage::RATE_ME_PROMPT_SCREEN, "RATE_ME_PROMPT_SCREEN"},
    {cPage::ePage::AD_LOCATION_SCREEN, "AD_LOCATION_SCREEN"},
    {cPage::ePage::NATIVE_TEST_SCREEN, "NATIVE_TEST_SCREEN"},
    {cPage::ePage::PLAYER_PROFILE_SCREEN, "PLAYER_PROFILE_SCREEN"},
    {cPage::ePage::UPGRADE_UNLOCKED_POPUP_SCREEN, "UPGRADE_UNLOCKED_POPUP_SCREEN"},
    {cPage::ePage::PURCHASE_SUCCESSFUL_POPUP_SCREEN, "PURCHASE_SUCCESSFUL_POPUP_SCREEN"},
    {cPage::ePage::BANNER_SCREEN, "BANNER_SCREEN"},
    {cPage::ePage::UPDATE_SCREEN, "UPDATE_SCREEN"},
};
} // namespace

std::string cPage::PageName(ePage page)
{
    // The null fallback marks a value without a row: 27 gives "TITLE_SCREEN", while the reserved 5
    // gives "5".
    if (const char* name = EnumNames::Name(PAGE_NAMES, page, nullptr))
    {
        return name;
    }
    return std::to_string(static_cast<std::int32_t>(page));
}

bool cPage::IsNamedPage(std::int32_t value)
{
    // The enumeration has a fixed underlying type, so casting any 32-bit value is well defined; 21
    // or 999 simply finds no row.
    return EnumNames::Name(PAGE_NAMES, static_cast<ePage>(value), nullptr) != nullptr;
}

std::optional<cPage::ePage> cPage::ParsePage(std::string_view name)
{
    // The number text that PageName gives for an unnamed value is not in the table, so it does not
    // parse back to a page.
    return EnumNames::Parse(PAGE_NAMES, name);
}

void cPage::RegisterStateBehaviours()
{
    // The strings are the keys under which controller data refers to these behaviours, so renaming
    // a class must not change them. Each factory call makes a new instance.
    AnimatorController::RegisterBehaviour("cPageStaticOn", [] { return std::make_unique<cPageStaticOn>(); });
    AnimatorController::RegisterBehaviour("cPageStaticOff",
                                          [] { return std::make_unique<cPageStaticOff>(); });
}

// The trigger names are hashed once per page and must match the controller's parameters exactly.
cPage::cPage()
    : m_TransitionInTrigger(Animator::StringToHash("TransitionIn")),
      m_TransitionOutTrigger(Animator::StringToHash("TransitionOut"))
{
}

// m_Page and m_AnimatorController must be set before this runs, since the page is registered under
// its id and the controller is handed over here. Either manager may still be null: registration is
// then skipped, and the game manager is fetched again when a transition ends.
void cPage::Awake()
{
    GameObject* root = GetGameObject();
    m_GameManager = Main::GameManager;
    m_UIManager = Main::UIManager;
    if (m_UIManager != nullptr)
    {
        m_UIManager->RegisterPage(m_Page, this);
    }

    // The order of the root's children matters: whichever child comes first is the one switched on
    // and off as the page.
    m_PageObject = root->Child(0);

    m_Animator = root->GetComponent<Animator>();
    if (m_Animator == nullptr)
    {
        m_Animator = root->AddComponent<Animator>();
    }
    // A hidden page keeps its animator off; switching it back on for a hide must not restart it,
    // so restarts happen only where Show asks for one.
    m_Animator->m_bKeepStateOnDisable = true;
    // A page without a controller is logged but still set up. HasTransitionAnimation later tells
    // Show and Hide to leave the animator alone.
    if (m_AnimatorController == nullptr)
    {
        Log::Error("Page {} Animator not assigned!", PageName(m_Page));
    }
    else
    {
        m_Animator->SetController(m_AnimatorController);
    }
    if (!m_Animator->HasController())
    {
        Log::Error("Page {} Animator not assigned!", PageName(m_Page));
    }
    // Unscaled time keeps transitions moving while game time is slowed or stopped.
    m_Animator->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME;
    m_Animator->SetEnabled(false);

    // References are collected before the scripts wake, so an OnAwake can already find controls
    // through TryGetButton and TryGetSlider.
    SetupAllReferences();
    AwakeScripts();

    if (m_PageObject != nullptr)
    {
        m_PageObject->SetActive(false);
    }
}

void cPage::Start()
{
    if (m_PageObject != nullptr)
    {
        if (auto* canvas = m_PageObject->GetComponent<Canvas>())
        {
            // The canvas takes its own order from the root's place among its siblings: the third
            // page, index 2, gets order 2. The index is read once, so moving the root later does
            // not change the order.
            canvas->m_bOverrideSorting = true;
            canvas->SetSortOrder(GetGameObject()->GetSiblingIndex());
        }
    }
    // A page has no per-frame work.
    SetEnabled(false);
}

// Every list and map is cleared first, so a repeated call does not keep stale pointers or double
// entries. A repeat also locks the controls, even on a page that is shown, and they stay locked
// until something unlocks them.
void cPage::SetupAllReferences()
{
    GameObject* root = GetGameObject();
    m_ButtonReferences.clear();
    m_SliderReferences.clear();
    m_Animations.clear();
    m_TextToUpdate.clear();

    m_ButtonComponents.clear();
    root->GetComponentsInChildren<Button>(m_ButtonComponents, true);
    for (Button* button : m_ButtonComponents)
    {
        // A button without a cButton, or one not marked for global access, still stays in
        // m_ButtonComponents. It is locked and unlocked with the rest but cannot be found by id.
        cButton* command = button->GetGameObject()->GetComponent<cButton>();
        if (command != nullptr && command->m_bAccessButtonGlobally)
        {
            m_ButtonReferences.emplace(command->m_Button, command); // the first one of an id wins
        }
    }
    SetButtonsInteractable(false);

    m_Sliders.clear();
    root->GetComponentsInChildren<cSlider>(m_Sliders, true);
    for (cSlider* slider : m_Sliders)
    {
        if (slider->m_bAccessSliderGlobally)
        {
            // As with buttons, emplace keeps the first slider when an id occurs twice.
            m_SliderReferences.emplace(slider->m_Slider, slider);
        }
    }
    SetSlidersInteractable(false);

    std::vector<LegacyAnimation*> animations;
    root->GetComponentsInChildren<LegacyAnimation>(animations, true);
    for (LegacyAnimation* animation : animations)
    {
        // Tagged animations stay out of m_Animations, so Show and TransitionOutComplete never
        // touch their culling. The others rest on renderer-based culling and animate
        // unconditionally while the page is shown.
        if (!animation->GetGameObject()->CompareTag(cPage::KEEP_ANIMATION_CULLING_TAG))
        {
            animation->m_CullingType = LegacyAnimation::eCullingType::BASED_ON_RENDERERS;
            m_Animations.push_back(animation);
        }
    }

    std::vector<cTextUpdater*> texts;
    root->GetComponentsInChildren<cTextUpdater>(texts, true);
    for (cTextUpdater* text : texts)
    {
        if (text->m_bRefreshOnPageTransition)
        {
            m_TextToUpdate.push_back(text);
        }
    }
}

void cPage::AwakeScripts()
{
    std::vector<IAwake*> scripts;
    GetGameObject()->GetComponentsInChildren<IAwake>(scripts, true);
    // The list is complete before the first OnAwake, so a script added by one of these calls is
    // not visited in this pass.
    for (IAwake* script : scripts)
    {
        // What a script subscribes to here is let go in its OnDestroy, which the world would skip
        // for a script on a page that is destroyed before it was ever switched on.
        if (auto* component = dynamic_cast<Component*>(script))
        {
            component->OweOnDestroy();
        }
        script->OnAwake();
    }
}

bool cPage::IsPageActive() const
{
    // An object that is on itself but sits under an inactive parent counts as not active.
    return m_PageObject != nullptr && m_PageObject->ActiveInHierarchy();
}

bool cPage::HasTransitionAnimation() const
{
    return m_Animator != nullptr && m_Animator->HasController();
}

void cPage::LockInput()
{
    SetButtonsInteractable(false);
    SetSlidersInteractable(false);
}

// Starts the way in from Hidden or from Leaving. A leaving page is still active, but its out flag
// lets it past the first test, so its exit is abandoned and the entry begins afresh.
void cPage::Show()
{
    if (IsPageActive() && !m_bIsTransitioningOUT)
    {
        return; // already shown or entering: not restarted
    }
    if (m_PageObject != nullptr)
    {
        m_PageObject->SetActive(true);
    }
    // A page caught while leaving is locked already, but one coming from Hidden may have had its
    // controls changed meanwhile, so the lock is applied in both cases.
    LockInput();
    for (LegacyAnimation* animation : m_Animations)
    {
        animation->m_CullingType = LegacyAnimation::eCullingType::ALWAYS_ANIMATE;
    }
    // Texts are refreshed before the animator poses the page, so the entry starts with current
    // text.
    for (cTextUpdater* text : m_TextToUpdate)
    {
        text->RefreshText();
    }
    m_bIsTransitioningIN = true;
    m_bIsTransitioningOUT = false;
    if (HasTransitionAnimation())
    {
        // Off and on, then back to the entry state: the in-animation always starts from its start,
        // also when the page was leaving.
        m_Animator->SetEnabled(false);
        m_Animator->SetEnabled(true);
        m_Animator->Rebind();
        m_Animator->SetTrigger(m_TransitionInTrigger);
        m_Animator->Advance(0.001f); // the first pose of the in-animation shows this frame
    }
    // Without an animation the UI manager ends the transition right after reporting its start.
    ++m_nShownCount;
    if (cInputManager* input = Main::InputManager)
    {
        // Each accepted Show sets this blocker again: on for the transition page, off for any
        // other page. Hide does not change it.
        input->SetInputBlockerActive(cInputManager::InputBlocker::GameEventSystem,
                                     m_Page == ePage::TRANSITION_SCREEN);
    }
}

void cPage::Hide()
{
    if (!IsPageActive() || m_bIsTransitioningOUT)
    {
        return; // hidden or already leaving
    }
    if (HasTransitionAnimation())
    {
        // TransitionInComplete switched the animator off, so it must run again before the trigger
        // can play. The kept state lets it leave from the shown pose.
        m_Animator->SetEnabled(true); // carries on from where it stands
        m_Animator->SetTrigger(m_TransitionOutTrigger);
    }
    // Without an animation the UI manager ends the transition right after reporting its start.
    m_bIsTransitioningOUT = true;
    LockInput();
    // With this flag cleared, a late TransitionInComplete returns at its first test and cannot
    // unlock a leaving page.
    m_bIsTransitioningIN = false; // a hide during the in-animation never reports its end
}

void cPage::TransitionInComplete()
{
    if (!m_bIsTransitioningIN)
    {
        return;
    }
    // Controls are unlocked and the flag is cleared before the game manager hears of it. If that
    // call hides the page at once, Hide finds a fully shown page and its lock is not undone
    // afterwards.
    SetButtonsInteractable(true);
    SetSlidersInteractable(true);
    m_bIsTransitioningIN = false;
    if (m_Animator != nullptr)
    {
        m_Animator->SetEnabled(false);
    }
    if (m_GameManager == nullptr)
    {
        m_GameManager = Main::GameManager; // made after this page
    }
    if (m_GameManager != nullptr)
    {
        m_GameManager->PageTransitionInEnded(m_Page);
    }
}

// No flag is tested here, unlike in TransitionInComplete: each call switches the page object off
// and reports an end, so call it only to finish a hide.
void cPage::TransitionOutComplete()
{
    if (m_Animator != nullptr)
    {
        m_Animator->SetEnabled(false);
    }
    // The flag goes down and the object goes off before the report, so a Show made from within
    // that report starts from a hidden page.
    m_bIsTransitioningOUT = false;
    if (m_PageObject != nullptr)
    {
        m_PageObject->SetActive(false);
    }
    for (LegacyAnimation* animation : m_Animations)
    {
        animation->m_CullingType = LegacyAnimation::eCullingType::BASED_ON_RENDERERS;
    }
    if (m_GameManager == nullptr)
    {
        m_GameManager = Main::GameManager;
    }
    if (m_GameManager != nullptr)
    {
        m_GameManager->PageTransitionOutEnded(m_Page);
    }
}

cButton* cPage::TryGetButton(cButton::eButton button) const
{
    auto it = m_ButtonReferences.find(button);
    return it != m_ButtonReferences.end() ? it->second : nullptr;
}

cSlider* cPage::TryGetSlider(cSlider::eSlider slider) const
{
    auto it = m_SliderReferences.find(slider);
    return it != m_SliderReferences.end() ? it->second : nullptr;
}

void cPage::SetButtonsInteractable(bool interactable)
{
    for (Button* button : m_ButtonComponents)
    {
        // The list keeps pointers from the time of collection, so buttons whose objects were
        // destroyed since then are skipped.
        if (button != nullptr && !button->GetGameObject()->IsDestroyed())
        {
            button->SetInteractable(interactable);
        }
    }
}

void cPage::SetSlidersInteractable(bool interactable)
{
    for (cSlider* slider : m_Sliders)
    {
        if (slider != nullptr && !slider->GetGameObject()->IsDestroyed())
        {
            slider->SetInteractable(interactable);
        }
    }
}

// Existing entries in the list are kept, and a button without a rectangle adds nothing, so the
// result may hold fewer entries than there are buttons.
void cPage::GetButtonsRectTransforms(std::vector<RectTransform*>& out) const
{
    for (Button* button : m_ButtonComponents)
    {
        if (auto* rect = button->GetGameObject()->GetComponent<RectTransform>())
        {
            out.push_back(rect);
        }
    }
}
