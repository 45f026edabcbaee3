#pragma once
// The groups of rows of the command table. Each group is defined in the file of the subsystem whose
// commands it holds (interface, platform, services, devtools), so that file includes only what its
// own commands reach and sits in the folder whose layer may include them.
//
// The table is assembled once, on its first use (cButtonCommands::Table, a function-local static),
// by calling the groups listed here in a fixed order. No group registers itself from a static
// constructor: the order in which the linker runs those would decide what an early press finds,
// and a group file that nothing references would silently drop out of the static library.

#include "interface/pages/cButtonCommands.h"

#include <span>

namespace ButtonCommandGroups
{
using Rows = std::span<const cButtonCommands::sEntry>;

// The ways the groups write their rows.
constexpr cButtonCommands::sEntry Row(cButton::eButton id, const char* name, cButtonCommands::Command command)
{
    return cButtonCommands::sEntry{.m_Button = id, .m_sName = name, .m_Command = command};
}
constexpr cButtonCommands::sEntry FeedbackOnly(cButton::eButton id, const char* name)
{
    return cButtonCommands::sEntry{.m_Button = id, .m_sName = name};
}
// A row that hides and shows pages, the steps in the order given.
constexpr cButtonCommands::sEntry PageRow(cButton::eButton id, const char* name,
                                          cButtonCommands::sPageStep first,
                                          cButtonCommands::sPageStep second = {})
{
    return cButtonCommands::sEntry{.m_Button = id,
                                   .m_sName = name,
                                   .m_Command = &cButtonCommands::ChangePages,
                                   .m_Pages = {first, second}};
}
constexpr cButtonCommands::sPageStep Show(cPage::ePage page)
{
    return {cButtonCommands::sPageStep::eAction::SHOW, page};
}
constexpr cButtonCommands::sPageStep Hide(cPage::ePage page)
{
    return {cButtonCommands::sPageStep::eAction::HIDE, page};
}
constexpr cButtonCommands::sPageStep Toggle(cPage::ePage page)
{
    return {cButtonCommands::sPageStep::eAction::TOGGLE, page};
}

// interface/pages/ButtonCommandsPages.cpp: the settings, credits, language and profile pages, the
// screenshots and the closing buttons of the interface's own popups.
Rows Pages();
// interface/pages/ButtonCommandsBoard.cpp: the balloon's boxes and the locked quick-buy button.
Rows Board();
// interface/pages/ButtonCommandsFeatures.cpp: the shop, gem store, bonus income, spinner, missions,
// welcome-back and upgrade popups.
Rows Features();
// platform/ButtonCommandsPlatform.cpp: the rating and notification prompts, the privacy page and
// screen recording.
Rows Platform();
// services/ButtonCommandsServices.cpp: the rewarded-video offers, the no-ads popup, the game
// services and the cross-promotion video.
Rows Services();
// devtools/ButtonCommandsDevTools.cpp: the debug pages and the advert test page.
Rows DevTools();
} // namespace ButtonCommandGroups
