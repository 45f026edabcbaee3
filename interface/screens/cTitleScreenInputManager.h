#pragma once
// The main view's touch receiver (Main.TitleScreenInputManager): the router's (cInputManager)
// target while the game view is up. It casts a ray from the main camera through every touch into
// the shop, gives three things on the floor the first claim on a tap (dropped likes, the customers'
// request bubbles, the jukebox) and hands every other tap, the hold, every move and every lift to
// the merge board's input steps.
//
// Rules:
// - A tap down restarts the tutorial's idle hint whatever happens next; it is taken only on the
//   title screen with no popup up, no page moving and no decor unlock playing. A move needs the
//   title-screen state, no popup and no decor unlock; a lift needs only the title-screen state and
//   no decor unlock (a popup up does not stop it, so a drag that a popup cancelled still ends).
// - The claims are offered in order (likes, bubbles, jukebox) and the first that takes the tap ends
//   the offering; an unclaimed tap goes to the board. Whoever took it, the hold is armed: a finger
//   still down m_TapTime later sends the board its hold step at the tap-down point.
// - The hits of the latest ray stay for the board's table hover (GetRaycastHits).
// - A failure of a board step is logged here, so the rest of the touch (the hold, the bubbles)
//   still runs.
// - Registered with the router while enabled; when disabled the receiver that was there before
//   gets the touches back; when destroyed it never leaves the router pointing at it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "floor/board/IReceiveInput.h"

#include <vector>

class Scene;
class cMergeItemRequest;

class cTitleScreenInputManager : public Component, public IReceiveInput
{
public:
    // The board's input steps, where every touch the floor does not claim goes. By default the
    // steps of Main.MergeItemsManager; tests set their own.
    class IBoardSteps
    {
    public:
        virtual ~IBoardSteps() = default;
        virtual void ProcessTapDown(const Vec2& position) = 0;
        virtual void ProcessTapHeld(const Vec2& position) = 0;
        virtual void ProcessHeldDown(const Vec2& position) = 0;
        virtual void ProcessTapUp(const Vec2& start, const Vec2& end) = 0;
    };

    static constexpr float MINIMUM_SWIPE_LENGTH = 25.0f;
    static constexpr const char* COLLECTABLE_LIKE_TAG = "CollectableLike";
    static constexpr const char* SPEECH_BUBBLE_TAG = "SpeechBubble";
    static constexpr const char* JUKEBOX_TAG = "Jukebox";
    static constexpr const char* TAP_TRIGGER = "Tap";

    float m_TapTime = 0.1f; // seconds a finger must stay down before the board's hold step
    IReceiveInput* m_PreviousInputReceiver = nullptr;
    bool m_bInitialTap = false;
    float m_fTapTimer = 0.0f;
    Vec2 m_StartInputPosition;
    std::vector<RaycastHit> m_RaycastHits;
    bool m_bTapLikesDisabled = false;
    // Null: the board (Main.MergeItemsManager).
    IBoardSteps* m_BoardSteps = nullptr;

    // IReceiveInput
    float GetMinimumSwipeLength() override { return MINIMUM_SWIPE_LENGTH; }
    void ProcessTapDown(const Vec2& position) override;
    void ProcessHeldDown(const Vec2& position) override;
    void ProcessTapUp(const Vec2& start, const Vec2& end) override;
    // Swipes mean nothing on the main view (the lift that ends one still arrives as a tap up).
    void ProcessSwipe(const Vec2& /*start*/, const Vec2& /*end*/) override {}
    // A finger on an interface button: every large request bubble turns small again.
    void ProcessUITap(const Vec2& position) override;

    // The hits of the latest ray (empty before the first touch).
    const std::vector<RaycastHit>& GetRaycastHits() const { return m_RaycastHits; }
    // The tutorial's gate on tapping dropped likes.
    void SetLikesInputDisabled(bool disabled) { m_bTapLikesDisabled = disabled; }
    // Always true (nothing asks it).
    bool PerformActionOnKeyDown() const { return true; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Casts the ray through a screen point into m_RaycastHits (no hits without a main camera).
    void Raycast(const Vec2& position);
    bool TappedCollectableLike();
    bool TappedMergeItemRequest();
    bool TappedJukebox();
    void HideItemRequests(const cMergeItemRequest* keep) const;
    // The tap down's gate: the title screen (no popup, no page moving) and no decor unlock.
    static bool CanTapDown();
    // The move's gate: the title-screen state, no popup and no decor unlock.
    static bool CanMove();
    // The lift's gate: the title-screen state and no decor unlock.
    static bool CanLift();
    void RegisterWithRouter();
    template <class Step> void ToBoard(const char* what, Step&& step);

    cMergeItemRequest* m_ShownBubble = nullptr; // the bubble this tap opened
    bool m_bRegistered = false;
};

// Adds the receiver's own object to the "Main" scene (after the page system, whose object carries
// the router).
void AddTitleScreenInput(Scene& scene);
