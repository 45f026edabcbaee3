#pragma once
// The touch router (Main.InputManager). For now only the input-blocking set, whose interface bits
// switch the interface event system on and off, and the touch reset that every button press asks
// for; the routing of touches to the board joins this class with the board.

#include "engine/Component.h"

#include <cstdint>

class cInputManager : public Component
{
public:
    // Bits of the blocking set. Bits 0 to 15 stop touches reaching the board; bits 0 to 7 and 16 to
    // 23 switch the interface event system off.
    enum class InputBlocker : std::uint32_t
    {
        AdFramework = 1,
        Tutorial = 2,
        GameTouchInput = 256,
        TouchInputNextFrame = 512,
        GameEventSystem = 65536,
    };

    // Sets or clears the blocker's bits; afterwards the event system is on exactly when no bit of
    // 0 to 7 or 16 to 23 is set. Setting a board bit (0 to 15) also forgets the current touch.
    void SetInputBlockerActive(InputBlocker blocker, bool active);
    bool IsInputBlockerActive(InputBlocker blocker) const;
    std::uint32_t BlockingSet() const { return m_InputBlockers; }

    // Forgets the touch in progress, so its next move or lift is ignored (not built yet).
    void ResetInput();

    void Awake() override;
    void OnDestroy() override;

private:
    std::uint32_t m_InputBlockers = 0;
};
