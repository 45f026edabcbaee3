#pragma once
// A seated customer's request bubble: the cake tier it wants, floating over its seat. Two views,
// each a camera-facing billboard drawn from shapes:
// - the small view shows the wanted cake;
// - the large view shows its recipe: two cakes of the tier below and the cake they make.
// Tapping a bubble switches it to the recipe. When fulfilled it shows a tick for
// m_PremiumFulfilledTime seconds (configuration), then shrinks away.
//
// Rules:
// - A switch between views is an EXITING of the old view, a Refresh (the new view, at scale 0),
//   then an ENTERING of the new one; animations run one at a time from m_AnimQueue, each for the
//   time of its curve's last key. An animation without keys ends at once (no stuck queue).
// - The bubble tells the game that a request opened (cEventManager::OnNewCakeRequest, at Show) or was
//   fulfilled (OnCakeRequestFulfilled, at SetFulfilled). A request that is open when the bubble is
//   ended, hidden or shown again was abandoned: it is withdrawn once (OnRequestWithdrawn), so the
//   request chooser stops counting it. Each opened request therefore ends exactly once: fulfilled
//   or withdrawn.
// - Only an open request is saved at quit (SaveRequest); a fulfilled one is not asked again.
//
// Object layout (CreateBubble makes it): the bubble object carries this component; its children
// "SmallRequest" and "LargeRequest" are the views (billboard, background sprite, box collider, tag
// "SpeechBubble"); "SmallIcon" sits under the small view, "LargeIcon0..2" under the large one.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationCurve.h"
#include "floor/requests/cMergeItemRequestSettings.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class GameObject;
class SpriteRenderer;
class cCameraFacingBillboard;
class cMergeItemData;
struct RaycastHit;

class cMergeItemRequest : public Component
{
public:
    enum class eAnimTypes : std::int32_t
    {
        INVALID = -1,
        ENTERING = 0,
        EXITING = 1,
    };
    enum class eFulfilledState : std::int32_t
    {
        UNFULFILLED = 0,
        FULFILLED = 1,
        DONE = 2,
    };
    static const char* FulfilledStateName(eFulfilledState state);

    // The tag of the views' colliders, which the main view's touch receiver looks for.
    static constexpr const char* TAG = "SpeechBubble";

    // An open request was abandoned (its customer got up unserved, or the bubble was reset): the
    // requested tier. The request chooser removes it from its open requests.
    inline static cEvent<int> OnRequestWithdrawn;

    cCameraFacingBillboard* m_SmallRequest = nullptr;
    cCameraFacingBillboard* m_LargeRequest = nullptr;
    SpriteRenderer* m_SmallIcon = nullptr;
    std::array<SpriteRenderer*, 3> m_LargeIcons{}; // two ingredients, then the result
    std::vector<AnimationCurve> m_Animations;      // by eAnimTypes: the views' uniform scale over time
    eFulfilledState m_FulfilledState = eFulfilledState::UNFULFILLED;
    float m_fFulfilledTimer = 0.0f;
    std::int32_t m_ItemLevel = 0;
    std::int32_t m_PositionIndex = 0;
    bool m_bShowingLargeRequest = false;
    bool m_bHideLargeRequest = false;
    float m_fAnimTime = 0.0f;
    float m_fAnimTimer = 0.0f;
    std::deque<eAnimTypes> m_AnimQueue;
    eAnimTypes m_PreviousAnim = eAnimTypes::INVALID;
    Vec3 m_SmallIconStartingScale{1.0f, 1.0f, 1.0f};
    Vec3 m_LargeIconStartingScale{1.0f, 1.0f, 1.0f};
    // Animator hashes of "end" and "enter", computed once; nothing reads them.
    static const int m_EndHash;
    static const int m_StartHash;

    // The colour of the fulfilled tick (look data, from the bubble's settings).
    Color m_TickColor{0.3f, 0.69f, 0.31f, 1.0f};
    // The tier table the pictures come from; the board's when unset (tests hand their own).
    const std::vector<cMergeItemData>* m_Tiers = nullptr;

    // Makes a bubble object under parent (a customer's bubble holder) with both views, their icons
    // and colliders, from the settings (the data file's when none are given).
    static cMergeItemRequest* CreateBubble(GameObject& parent,
                                           const cMergeItemRequestSettings* settings = nullptr);

    // ---- the customer's calls ----
    // Opens a request for a tier (clamped to the tier table) at a seat position: raises
    // OnNewCakeRequest, then grows the small view.
    void Show(std::int32_t itemLevel, std::int32_t positionIndex);
    // Switches both views off at once (a customer being spawned).
    void Hide();
    // The customer gets up: from UNFULFILLED or FULFILLED to DONE, shrinking away.
    void End();
    // Only from UNFULFILLED: the tick shows, the recipe closes, OnCakeRequestFulfilled is raised.
    void SetFulfilled();
    bool IsShown() const;
    bool IsFulfilled() const { return m_FulfilledState != eFulfilledState::UNFULFILLED; }
    std::int32_t GetRequestedItemLevel() const { return m_ItemLevel; }
    // The request is shown, not fulfilled, and counted as open by the chooser.
    bool IsOpen() const { return m_bRequestOpen; }
    // Withdraws an open request (OnRequestWithdrawn); nothing for one that is not open.
    void Withdraw();
    // At quit: keeps an open request in the player record for the next run; nothing otherwise.
    void SaveRequest() const;

    // ---- taps ----
    // The player tapped the bubble: switches to the recipe and answers true. False for a bubble
    // that is hidden, fulfilled or asks for tier 0, and for a recipe already growing or shown; a tap
    // while the small view still shrinks towards the recipe answers true again.
    bool ShowLargeRequest();
    // Back to the small view (at once, or when the running animation allows).
    void HideLargeRequest();
    // For the main view's touch receiver: the first hit tagged TAG whose parent holds a bubble gets
    // ShowLargeRequest; true when such a hit exists. switched = that bubble when it switched.
    static bool TapHits(const std::vector<RaycastHit>& hits, cMergeItemRequest*& switched);

    // ---- engine ----
    void Awake() override;
    void Update() override;
    // One frame of the animations and the tick timer.
    void Step(float deltaTime);

    // Appends an animation and starts it when nothing runs.
    void QueueAnimation(eAnimTypes anim);
    // Starts the head of the queue when nothing runs; false when the queue is empty or one runs.
    bool PlayNextAnimation();
    // The view for the large flag becomes the active one; both at scale 0 and the seat's offset.
    void Refresh();
    // An animation runs now.
    bool IsAnimating() const { return m_fAnimTimer > 0.0f && !m_AnimQueue.empty(); }

private:
    const AnimationCurve* Curve(eAnimTypes anim) const;
    // The views' scale of an animation at a time (a missing curve: entering 1, exiting 0).
    float ScaleOf(eAnimTypes anim, float time) const;
    void TakeStartingScales();
    void SetViewsScale(float scale);
    void ShowTier(std::int32_t tier);
    void ShowTick();
    const std::vector<cMergeItemData>& Tiers() const;
    float FulfilledTime() const;
    // Ends the head of the queue: it becomes the previous animation; an EXITING refreshes.
    void FinishHead();

    bool m_bRequestOpen = false;
};
