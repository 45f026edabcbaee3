#pragma once
// The tutorial's pointing finger on the tutorial overlay (below cFTUEScreen): it taps a button or a
// cake, drags a cake from one place to another, or taps a row of buttons one after another, with
// the spotlight (a sibling object) around the target where asked.
//
// Every target is held as a position function (PositionOf and its offset variant), read again each
// time the finger is placed, so the finger follows targets that move or that the layout re-arranges.
// Positions are points of the finger's parent space: canvas units from the parent's pivot, y up.
//
// Rules:
// - A target that was never set (a page not made, a card not there) stands at the world origin, as
//   the parent space sees it. A target that has been destroyed since the finger was put on it is
//   never read: the finger falls back to where it stood and hides.
// - The finger image carries the animator ("Tap", "Drag", "Release", "SingleTap"); the release
//   and single-tap animations switch the image off at their end, and the drag and row motions wait
//   for that. Without an animation to play, a release switches the image off at once.
// - Each show replaces the finger before it: its motion, its targets and its position function.
// - The show operations that answer a bool answer false when there is nothing to point at, and
//   then change nothing (the recall finger hides itself instead).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationCurve.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/tutorial/cFTUESpotlight.h"
#include "features/tutorial/cFTUETarget.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Animator;
class GameObject;
class TrailRenderer;
class cSlot;

class cFTUEFinger : public Component
{
public:
    using PositionDelegate = cFTUESpotlight::PositionDelegate;
    using eFTUEButton = cFTUEManager::eFTUEButton;

    enum class eAnimTrigger : std::int32_t
    {
        TAP = 0,
        DRAG = 1,
        RELEASE = 2,
        SINGLETAP = 3,
    };
    enum class eFingerMovementState : std::int32_t
    {
        FADE_IN = 0,
        MOVING = 1,
        FADE_OUT = 2,
    };
    enum class eMultipleTargetState : std::int32_t
    {
        FADE_IN = 0,
        WAIT = 1,
        FADE_OUT = 2,
    };

    // Where the button finger stands for a tutorial button: its target, the offset from it and the
    // finger's rotation about the view axis (degrees).
    struct sButtonPlacement
    {
        GameObject* m_Target = nullptr;
        Vec2 m_Offset{50.0f, 0.0f};
        float m_fRotation = 180.0f;
    };

    // The finger's animator controller, in the read-only data folder.
    static constexpr const char* CONTROLLER_FILE = "ui/controllers/ftue_finger.json";
    // Seconds the row finger waits before its first tap.
    static constexpr float ROW_FIRST_TAP_DELAY = 0.3f;
    // The spotlight's scale around the board for the merge finger.
    static constexpr float BOARD_SPOTLIGHT_SCALE = 2.3f;

    cFTUESpotlight* m_Spotlight = nullptr;
    float m_fFingerMovementTime = 3.0f; // seconds of one drag motion
    float m_fFingerFadeTime = 1.0f;     // seconds at the start point before moving
    float m_fWaitTime = 1.0f;
    AnimationCurve m_fMovementCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_bFingerMovement = false;
    GameObject* m_FingerImage = nullptr;
    PositionDelegate _fingerPosFunc;
    PositionDelegate _fingerStartPosFunc;
    PositionDelegate _fingerEndPosFunc;
    float m_fFingerMovementTimer = 0.0f;
    float m_fFingerFadeTimer = 0.0f;
    float m_fWaitTimer = 0.0f;
    std::vector<cFTUETarget> m_Targets;
    std::int32_t m_TargetIndex = -1;
    Animator* m_Animator = nullptr;
    TrailRenderer* m_Trail = nullptr;
    std::array<int, 4> m_AnimTriggerHashes{};
    eFingerMovementState m_FingerMovementState = eFingerMovementState::FADE_IN;
    eMultipleTargetState m_MultipleTargetState = eMultipleTargetState::FADE_IN;

    cFTUEFinger();

    // The button finger on a tutorial button (the placement table), with the spotlight on the
    // button itself when asked.
    void ShowButtonFinger(eFTUEButton button, bool spotlight);
    // Taps the first cake whose box is still closed.
    bool ShowBoxFinger(bool spotlight);
    // Drags between two cakes that merge towards an open request; the spotlight on the board.
    bool ShowMergeFinger(bool showHighlight);
    // Drags the best requested cake to the table whose customer asks for it.
    bool ShowMoveToRestaurantFinger();
    // Taps the shop's boost buy buttons one after another.
    bool ShowBoostsFinger();
    // Taps the board slot of the first cake earning on a table; hides the finger when there is none.
    bool ShowRecallFinger();
    // Taps the first like on the floor.
    bool ShowLikeFinger();
    // Taps a cake being eaten at a table.
    bool ShowTappingFinger();

    // Lets the finger go (the release animation hides it), stops its motions and fades the
    // spotlight out.
    void HideFinger();
    // The spotlight is on, or the finger image shows.
    bool IsFingerOrSpotlightActive() const;
    // Places finger and spotlight on their targets again (after a layout change).
    void UpdateTransformPosition();
    void SetTrigger(eAnimTrigger trigger);

    // Position functions of a scene object (its pivot for an interface element, else its
    // interface-world position), and with an offset added in the parent space.
    PositionDelegate PositionOf(GameObject* target) const;
    PositionDelegate OffsetPositionOf(GameObject* target, float x, float y, float z) const;
    // Sets the current position function and puts the finger there, unrotated or with a rotation
    // (local Euler angles), at scale 1.
    void ResetTransform(PositionDelegate position);
    void ResetTransform(PositionDelegate position, const Vec3& rotation);

    // The placement of a tutorial button's finger (the target is none where the button is missing).
    static sButtonPlacement ButtonPlacement(eFTUEButton button);

    // The finger image shows.
    bool IsImageShown() const;
    // Where the finger stands, and where its drag ends (where it stands for other fingers), as
    // screen points (reference pixels, origin top left, y down).
    Vec2 ScreenPoint() const;
    Vec2 EndScreenPoint() const;
    // A point of the parent space on the screen, and a screen point in the parent space.
    Vec2 ParentToScreen(const Vec3& local) const;
    Vec3 ScreenToParent(const Vec2& screen) const;

    void Awake() override;
    void Update() override;

private:
    void FindParts();
    // Evaluates the current position function and moves the finger there; a target that has gone
    // hides the finger instead. False when it hid.
    bool Place();
    void SetLocalPosition(const Vec3& position);
    void RestartImage();
    void ShowImage(bool show);
    void ClearTrail();
    void ResetTrigger(eAnimTrigger trigger);
    bool HasAnimation() const;
    // Starts a drag motion between two position functions.
    void StartDrag(PositionDelegate start, PositionDelegate end, bool restartImage);
    void StopMotions();
    void UpdateTutorialDrag();
    void UpdateDragMotion(float dt);
    void UpdateRowMotion(float dt);
    // The parent-space position of an interface-world point read from a table slot, at depth z.
    PositionDelegate TablePositionOf(const cSlot& table, float z) const;
    Vec3 WorldOrigin() const;
    void OnTargetLost();
};
