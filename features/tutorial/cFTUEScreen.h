#pragma once
// The tutorial overlay (page F_T_U_E_SCREEN, Main.FTUEScreen): the finger a tutorial stage points
// with, by finger type (0 is none), and the finger's shows that the idle hints ask for; HideFinger
// takes it away. The page holds the finger (cFTUEFinger, found among its children when the page is
// made) and its spotlight; the game manager shows the page at start and it stays up.
//
// Without a finger below it (a screen made outside its page) the screen still keeps the finger type
// it was asked for, so the tutorial's own bookkeeping reads the same.

#include "core/Main.h"
#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "features/tutorial/cFTUEFinger.h"
#include "features/tutorial/cFTUEManager.h"

#include <cstdint>
#include <functional>
#include <memory>

class AnimatorController;
class GameObject;

class cFTUEScreen : public Component, public IAwake
{
public:
    enum class eFingerType : std::int32_t
    {
        NONE = 0,
        BUTTON = 1,
        BOX = 2,
        MERGE = 3,
        DRAG_TO_PLATE = 4,
        BOOSTS = 5,
        RECALL = 6,
        LIKE = 7,
        TAPPING = 8,
    };
    // A position function: where a target stands in the finger's parent space; none once it has gone.
    using PositionDelegate = cFTUEFinger::PositionDelegate;

    // The enumerator name of a finger type ("MERGE"), or "?" for a value outside the list.
    static const char* FingerTypeName(std::int32_t fingerType);

    cFTUEFinger* m_Finger = nullptr;

    // Gives the overlay page its scripts: the spotlight on "Spotlight", the finger on "Finger" with
    // its image "FingerImage" (animated by cFTUEFinger::CONTROLLER_FILE) and its trail "Trail", and
    // this screen on the page object.
    static void AddPageScripts(GameObject& pageObject);
    // The finger's animator controller, read once from the read-only data folder (none when it
    // cannot be read: the finger then shows and hides without animating).
    static std::shared_ptr<const AnimatorController> FingerController();

    // Shows the finger a stage asks for: none hides it; BUTTON points at the running stage's button
    // with the spotlight, BOX and MERGE with the spotlight, the others without. A value outside the
    // list is refused with a log line and hides the finger.
    void SetFinger(std::int32_t fingerType);
    void HideFinger();
    // Places finger and spotlight on their targets again (after the safe-area layout has settled).
    void UpdateFingerTransformPosition();
    // The finger type last asked for (NONE after HideFinger).
    std::int32_t FingerType() const { return m_FingerType; }
    // The finger image shows.
    bool IsFingerActive() const;
    bool IsFingerOrSpotlightActive() const;

    // The finger shows the idle hints and stages use; each answers whether it found its target.
    void ShowButtonFinger(cFTUEManager::eFTUEButton button, bool spotlight);
    bool ShowBoxFinger(bool spotlight);
    bool ShowMergeFinger(bool showHighlight);
    bool ShowMoveToRestaurantFinger();
    bool ShowBoostsFinger();
    bool ShowRecallFinger();
    bool ShowLikeFinger();
    bool ShowTappingFinger();

    // Where the finger stands on screen, and for a drag where it ends (reference pixels, origin top
    // left, y down: the points `tap` takes); (0, 0) without a finger.
    Vec2 FingerScreenPoint() const;
    Vec2 FingerEndScreenPoint() const;

    void OnAwake() override;
    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t m_FingerType = 0;
};
