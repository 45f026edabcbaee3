#pragma once
// A page: one screen, popup or overlay of the interface, made once from its template under the
// interface canvas and shown and hidden only through the UI manager (Main.UIManager).
//
// Layout of a page: the root (always active) carries this component and an animator; its first
// child is the page object, which carries a canvas and everything visible, and is switched on only
// while the page is shown. A page moves through four states:
//   Hidden   (page object off)                      buttons and sliders locked
//   Entering (on, m_bIsTransitioningIN)              locked
//   Shown    (on, no flag)                           unlocked
//   Leaving  (on, m_bIsTransitioningOUT)             locked
// The animator plays "TransitionIn" or "TransitionOut"; its end states carry cPageStaticOn and
// cPageStaticOff, which end the transition. A page with no animation to play (its animator has no
// controller) ends each transition as soon as it has been reported as started, so its buttons are
// never left locked and every start is matched by an end.

#include "engine/Component.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cSlider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Animator;
class AnimatorController;
class Button;
class LegacyAnimation;
class RectTransform;
class cGameManager;
class cTextUpdater;
class cUIManager;

class cPage : public Component
{
public:
    // The page ids. The numbering is fixed; 5, 17, 21 and 23 are reserved and no page uses them.
    enum class ePage : std::int32_t
    {
        NOT_SET = 0,
        MISSION_SCREEN = 1,
        GEM_STORE_SCREEN = 2,
        CONTINUE_SCREEN = 3,
        CREDITS_SCREEN = 4,
        FRAMERATE_OVERLAY_SCREEN = 6,
        FREE_GIFT_SCREEN = 7,
        TREVALK_MESSAGE_SCREEN = 8,
        BONUS_INCOME_SCREEN = 9,
        WELCOME_BACK_POPUP_SCREEN = 10,
        NEW_TIER_POPUP_SCREEN = 11,
        LEVEL_UP_POPUP_SCREEN = 12,
        FRAMERATE_SCREEN = 13,
        STORE_SCREEN = 14,
        BALLOON_SCREEN = 15,
        UPGRADE_CHANCE_POPUP_SCREEN = 16,
        SPINNER_SCREEN = 18,
        FREE_SLOT_01 = 19,
        CHEF_SCREEN = 20,
        FREE_SLOT_14 = 22,
        RATE_ME_SCREEN = 24,
        FREE_SLOT_15 = 25,
        SETTINGS_SCREEN = 26,
        TITLE_SCREEN = 27,
        TRANSITION_SCREEN = 28,
        VIDEO_LOADING_SCREEN = 29,
        ALLOW_NOTIFICATIONS_SCREEN = 30,
        LANGUAGE_SELECT_SCREEN = 31,
        NO_ADVERTS_SCREEN = 32,
        ADVERTS_TEST_SCREEN = 33,
        DEBUG_MENU_SCREEN = 34,
        IPHONEX_MASK_SCREEN = 35,
        DEBUG_CONSOLE_SCREEN = 36,
        DEBUG_USER_HISTORY_SCREEN = 37,
        PICKUP_OVERLAY_SCREEN = 38,
        PAUSE_SCREEN = 39,
        F_T_U_E_SCREEN = 40,
        PRIVACY_SCREEN = 41,
        TOP_BAR_SCREEN = 42,
        RATE_ME_PROMPT_SCREEN = 43,
        AD_LOCATION_SCREEN = 44,
        NATIVE_TEST_SCREEN = 45,
        PLAYER_PROFILE_SCREEN = 46,
        UPGRADE_UNLOCKED_POPUP_SCREEN = 47,
        PURCHASE_SUCCESSFUL_POPUP_SCREEN = 48,
        BANNER_SCREEN = 49,
        UPDATE_SCREEN = 50,
    };
    static constexpr std::int32_t LAST_PAGE = 50;

    // The enumerator name of a page ("TITLE_SCREEN"); a reserved or unknown value gives its number,
    // as the enumeration's own name of an unnamed value would.
    static std::string PageName(ePage page);
    // The page of an enumerator name; none for a reserved value or an unknown name.
    static std::optional<ePage> ParsePage(std::string_view name);
    // Whether a value names a page (0 to 50 without the reserved ones).
    static bool IsNamedPage(std::int32_t value);

    // The state behaviours cPageStaticOn and cPageStaticOff, by name, for controllers read from data.
    static void RegisterStateBehaviours();

    cPage();

    // Template data.
    ePage m_Page = ePage::NOT_SET;
    std::shared_ptr<const AnimatorController> m_AnimatorController;

    // Found when the page is created.
    GameObject* m_PageObject = nullptr;
    Animator* m_Animator = nullptr;

    bool m_bIsTransitioningIN = false;
    bool m_bIsTransitioningOUT = false;
    std::int32_t m_nShownCount = 0;

    // Collected once, when the page is created (active or not).
    std::vector<cSlider*> m_Sliders;
    std::vector<Button*> m_ButtonComponents;
    std::vector<LegacyAnimation*> m_Animations;
    std::vector<cTextUpdater*> m_TextToUpdate;
    std::unordered_map<cButton::eButton, cButton*> m_ButtonReferences;
    std::unordered_map<cSlider::eSlider, cSlider*> m_SliderReferences;

    cGameManager* m_GameManager = nullptr;
    cUIManager* m_UIManager = nullptr;

    // Animator parameter hashes of "TransitionIn" and "TransitionOut".
    const int m_TransitionInTrigger;
    const int m_TransitionOutTrigger;

    // Begin the transitions; other parts go through cUIManager::ShowPage and HidePage.
    void Show();
    void Hide();
    // End the transitions (called by the state behaviours, or at once for a page with no animation).
    void TransitionInComplete();
    void TransitionOutComplete();

    bool IsInTransition() const { return m_bIsTransitioningIN || m_bIsTransitioningOUT; }
    // The page object exists and is active in the hierarchy.
    bool IsPageActive() const;
    std::int32_t GetShownCount() const { return m_nShownCount; }
    Animator* GetAnimator() const { return m_Animator; }
    // True when the animator has a controller to play the transitions with.
    bool HasTransitionAnimation() const;

    // A button or slider collected under its id; none for an id the page does not hold.
    cButton* TryGetButton(cButton::eButton button) const;
    cSlider* TryGetSlider(cSlider::eSlider slider) const;

    void SetButtonsInteractable(bool interactable);
    void SetSlidersInteractable(bool interactable);
    // Appends the rectangle of every button of the page to the list.
    void GetButtonsRectTransforms(std::vector<RectTransform*>& out) const;

    // OnAwake on every IAwake script at or below the root, active or not, in hierarchy order.
    void AwakeScripts();
    // Collects the buttons, sliders, legacy animations and refreshed texts again.
    void SetupAllReferences();

    // ---- Template maintenance (prepares a page template; the running game never calls these) ----

    // The tags these operations read and write.
    static constexpr const char* KEEP_RAYCAST_TARGET_TAG = "KeepRaycastTarget";
    static constexpr const char* CANCEL_EARNING_HIGHLIGHT_TAG = "CancelEarningHighlight";
    static constexpr const char* KEEP_ANIMATION_CULLING_TAG = "KeepAnimationCullingType";
    // Every image and text below the page, active or not, stops being a ray-cast target.
    void DisableAllRaycastTargets();
    // Leaves ray-cast targets only where touches are meant to land (buttons, scroll views, slider
    // handles, tagged images), takes the animator off the root and tidies near-zero rotations,
    // depths and near-one scales of every rectangle.
    void DisableAllNonEssencialRaycastTargetsSmart();
    // Tags every object below the page carrying a legacy animation (resp. an animator) with
    // KEEP_ANIMATION_CULLING_TAG.
    void SetAllAnimationTagsToKeepCullingType();
    void SetAllAnimatorsTagsToKeepCullingType();

    void Awake() override;
    void Start() override;

private:
    void LockInput();
};
