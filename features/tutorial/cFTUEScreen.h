#pragma once
// The tutorial overlay (Main.FTUEScreen): the finger a tutorial stage points with, by finger type
// (0 is none), and the finger's shows that the idle hints ask for; HideFinger takes it away.

#include "core/Main.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "features/tutorial/cFTUEManager.h"

#include <cstdint>

class cFTUEScreen : public Component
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

    void SetFinger(std::int32_t fingerType) { m_FingerType = fingerType; }
    void HideFinger() { m_FingerType = 0; }
    std::int32_t FingerType() const { return m_FingerType; }
    bool IsFingerActive() const { return m_FingerType != 0; }
    bool IsFingerOrSpotlightActive() const { return m_FingerType != 0; }

    // The finger shows the idle hints and stages use; each answers whether it found its target.
    void ShowButtonFinger(cFTUEManager::eFTUEButton /*button*/, bool /*spotlight*/) {}
    bool ShowBoxFinger(bool /*spotlight*/) { return false; }
    bool ShowMergeFinger(bool /*showHighlight*/) { return false; }
    bool ShowMoveToRestaurantFinger() { return false; }
    bool ShowBoostsFinger() { return false; }
    bool ShowRecallFinger() { return false; }
    bool ShowLikeFinger() { return false; }
    bool ShowTappingFinger() { return false; }

    // Where the finger stands on screen (window pixels), and for a drag where it ends.
    Vec2 FingerScreenPoint() const { return {}; }
    Vec2 FingerEndScreenPoint() const { return {}; }

    void Awake() override { Main::FTUEScreen = this; }
    void OnDestroy() override
    {
        if (Main::FTUEScreen == this)
        {
            Main::FTUEScreen = nullptr;
        }
    }

private:
    std::int32_t m_FingerType = 0;
};
