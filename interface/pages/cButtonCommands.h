#pragma once
// The single table of interface commands: one row per cButton::eButton id, 0 to COUNT - 1, in id order.
// Each row names its id, says whether the common feedback applies to it (the haptics switch gives no
// haptic tick of its own press, the sounds switch plays the press sound only after its toggle) and
// holds its command; reserved ids and ids that only give feedback hold none. A row that only hides
// and shows pages holds those steps as data and the shared command ChangePages.
// Run carries out one press: the common steps in order, then the command.
//
// Each subsystem lists the rows of its own commands in a file of its own (ButtonCommandGroups.h
// names them); Table assembles the groups into the one table on its first use.

#include "interface/pages/cButton.h"
#include "interface/pages/cPage.h"

#include <array>
#include <cstddef>

class cButtonCommands
{
public:
    using Command = void (*)(cButton& button);

    // One page step of a row: the page is shown, hidden, or toggled (hidden when active, else shown).
    struct sPageStep
    {
        enum class eAction
        {
            NONE,
            SHOW,
            HIDE,
            TOGGLE,
        };
        eAction m_Action = eAction::NONE;
        cPage::ePage m_Page = cPage::ePage::NOT_SET;
    };

    struct sEntry
    {
        cButton::eButton m_Button = cButton::eButton::NOT_SET;
        const char* m_sName = "";
        Command m_Command = nullptr;        // none: the common steps alone
        bool m_bHapticTick = true;          // step 2
        bool m_bPressSound = true;          // step 3
        bool m_bReserved = false;           // a real-money store id: no button carries it
        std::array<sPageStep, 2> m_Pages{}; // a page row's steps, in order (its command is ChangePages)
    };

    static constexpr std::size_t COUNT = static_cast<std::size_t>(cButton::eButton::COUNT);

    static const std::array<sEntry, COUNT>& Table();
    // The entry of an id; none outside 0 to COUNT - 1.
    static const sEntry* Find(cButton::eButton button);

    // One press of the button: the common steps, then its command.
    static void Run(cButton& button);

    // Builds the table from every group's rows, each at the index of its id. An id that no group
    // gives, or that two give, is logged as an error (the first row given is kept). Table calls it
    // once; tests call it to see that the groups fit together.
    static std::array<sEntry, COUNT> Assemble();

    // The command of a page row: its page steps, in order.
    static void ChangePages(cButton& button);
};
