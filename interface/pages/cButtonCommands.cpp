#include "interface/pages/cButtonCommands.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cInputManager.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"

#include <cstdint>

namespace
{
using B = cButton::eButton;
using ButtonCommandGroups::FeedbackOnly;
using ButtonCommandGroups::Row;

void NotSet(cButton& button)
{
    Log::Error("Button not set! {}", button.GetGameObject()->Name());
}

constexpr cButtonCommands::sEntry Reserved(int id)
{
    return cButtonCommands::sEntry{.m_Button = static_cast<B>(id), .m_bReserved = true};
}

// The ids of no subsystem: NOT_SET, the free slots and the real-money store ids no button carries.
constexpr std::array UNOWNED = {
    Row(B::NOT_SET, "NOT_SET", NotSet),
    FeedbackOnly(B::FREE_SLOT_1, "FREE_SLOT_1"),
    FeedbackOnly(B::FREE_SLOT_2, "FREE_SLOT_2"),
    FeedbackOnly(B::FREE_SLOT_3, "FREE_SLOT_3"),
    Reserved(26),
    Reserved(27),
    FeedbackOnly(B::FREE_SLOT_4, "FREE_SLOT_4"),
    Reserved(50),
    FeedbackOnly(B::FREE_SLOT_5, "FREE_SLOT_5"),
    Reserved(67),
    Reserved(95),
    Reserved(105),
    Reserved(110),
};

// Every group, in a fixed order; the order only decides which row an error report keeps.
constexpr std::array<ButtonCommandGroups::Rows (*)(), 7> GROUPS = {
    [] { return ButtonCommandGroups::Rows(UNOWNED); },
    ButtonCommandGroups::Pages,
    ButtonCommandGroups::Board,
    ButtonCommandGroups::Features,
    ButtonCommandGroups::Platform,
    ButtonCommandGroups::Services,
    ButtonCommandGroups::DevTools,
};
} // namespace

std::array<cButtonCommands::sEntry, cButtonCommands::COUNT> cButtonCommands::Assemble()
{
    std::array<sEntry, COUNT> table{};
    std::array<bool, COUNT> given{};
    for (auto group : GROUPS)
    {
        for (const sEntry& row : group())
        {
            const auto index = static_cast<std::size_t>(row.m_Button);
            if (index >= COUNT)
            {
                Log::Error("Button command {} has an id outside the table: {}", row.m_sName, index);
            }
            else if (given[index])
            {
                Log::Error("Button command {} is given twice; the first ({}) is kept", index,
                           table[index].m_sName);
            }
            else
            {
                table[index] = row;
                given[index] = true;
            }
        }
    }
    for (std::size_t index = 0; index < COUNT; ++index)
    {
        if (!given[index])
        {
            Log::Error("Button command {} is given by no group", index);
            table[index].m_Button = static_cast<B>(index); // still found at its id, and runs nothing
        }
    }
    return table;
}

const std::array<cButtonCommands::sEntry, cButtonCommands::COUNT>& cButtonCommands::Table()
{
    // Assembled on the first call, whoever makes it (thread-safe local static).
    static const std::array<sEntry, COUNT> table = Assemble();
    return table;
}

const cButtonCommands::sEntry* cButtonCommands::Find(cButton::eButton button)
{
    const auto index = static_cast<std::int32_t>(button);
    if (index < 0 || index >= static_cast<std::int32_t>(COUNT))
    {
        return nullptr;
    }
    return &Table()[static_cast<std::size_t>(index)];
}

void cButtonCommands::ChangePages(cButton& button)
{
    const sEntry* entry = Find(button.m_Button);
    if (entry == nullptr)
    {
        return;
    }
    for (const sPageStep& step : entry->m_Pages)
    {
        switch (step.m_Action)
        {
        case sPageStep::eAction::NONE:
            break;
        case sPageStep::eAction::SHOW:
            ButtonCalls::ShowPage(step.m_Page);
            break;
        case sPageStep::eAction::HIDE:
            ButtonCalls::HidePage(step.m_Page);
            break;
        case sPageStep::eAction::TOGGLE:
            ButtonCalls::TogglePage(step.m_Page);
            break;
        }
    }
}

void cButtonCommands::Run(cButton& button)
{
    // 1. A press while the game changes state is dropped without feedback.
    if (Main::GameManager != nullptr && Main::GameManager->IsTransitioning())
    {
        return;
    }
    const sEntry* entry = Find(button.m_Button);
    // 2. and 3. The feedback (an id outside the table still gets it, and runs nothing).
    if (entry == nullptr || entry->m_bHapticTick)
    {
        ButtonCalls::TriggerButtonHaptic();
    }
    if (entry == nullptr || entry->m_bPressSound)
    {
        ButtonCalls::PlayPressSound();
    }
    // 4. The touch that may be on its way to the board is forgotten.
    if (Main::InputManager != nullptr)
    {
        Main::InputManager->ResetInput();
    }
    // 5. The player did something: the tutorial's idle hint waits again.
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ResetIdleTimer();
    }
    // 6. The command.
    if (entry != nullptr && entry->m_Command != nullptr)
    {
        entry->m_Command(button);
    }
}
