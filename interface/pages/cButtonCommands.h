#pragma once
// The single table of interface commands: one entry per cButton::eButton id, 0 to 110, in id
// order. Each entry names its id, says whether the common feedback applies to it (the haptics
// switch gives no haptic tick of its own press, the sounds switch plays the press sound only after
// its toggle) and holds its command; reserved ids and ids that only give feedback hold none.
// Run carries out one press: the common steps in order, then the command.

#include "interface/pages/cButton.h"

#include <array>
#include <cstddef>

class cButtonCommands
{
public:
    using Command = void (*)(cButton& button);

    struct sEntry
    {
        cButton::eButton m_Button = cButton::eButton::NOT_SET;
        const char* m_sName = "";
        Command m_Command = nullptr; // none: the common steps alone
        bool m_bHapticTick = true;   // step 2
        bool m_bPressSound = true;   // step 3
        bool m_bReserved = false;    // a real-money store id: no button carries it
    };

    static constexpr std::size_t COUNT = static_cast<std::size_t>(cButton::eButton::COUNT);

    static const std::array<sEntry, COUNT>& Table();
    // The entry of an id; none outside 0 to 110.
    static const sEntry* Find(cButton::eButton button);

    // One press of the button: the common steps, then its command.
    static void Run(cButton& button);
};
