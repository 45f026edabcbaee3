#include "floor/board/cInputManager.h"

#include "core/Main.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"

namespace
{
constexpr std::uint32_t BOARD_BITS = 0x0000FFFFu;
constexpr std::uint32_t EVENT_SYSTEM_BITS = 0x00FF00FFu;
} // namespace

void cInputManager::Awake()
{
    Main::InputManager = this;
}

void cInputManager::OnDestroy()
{
    if (Main::InputManager == this)
    {
        Main::InputManager = nullptr;
    }
}

void cInputManager::SetInputBlockerActive(InputBlocker blocker, bool active)
{
    const auto bits = static_cast<std::uint32_t>(blocker);
    if (active)
    {
        m_InputBlockers |= bits;
        if ((bits & BOARD_BITS) != 0)
        {
            ResetInput();
        }
    }
    else
    {
        m_InputBlockers &= ~bits;
    }
    if (EventSystem* events = EventSystem::Current())
    {
        events->SetEnabled((m_InputBlockers & EVENT_SYSTEM_BITS) == 0);
    }
}

bool cInputManager::IsInputBlockerActive(InputBlocker blocker) const
{
    const auto bits = static_cast<std::uint32_t>(blocker);
    return (m_InputBlockers & bits) == bits;
}

void cInputManager::ResetInput()
{
    Log::Info("cInputManager.ResetInput (not built yet)");
}
