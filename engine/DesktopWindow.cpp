/*
 * Reaches the window module through entry points looked up by name at each call, so a run that
 * calls neither function asks for no module here.
 */
#include "engine/DesktopWindow.h"

#include "engine/ProgramModule.h"

namespace DesktopWindow
{
std::unique_ptr<IDesktopWindow> Make()
{
    MakeFunction* make = ProgramModule::Function<MakeFunction>(MODULE, MAKE_ENTRY);
    // The caller owns the window that the module's function returns.
    return std::unique_ptr<IDesktopWindow>(make != nullptr ? make() : nullptr);
}

int ShowMessageBox(const std::string& title, const std::string& message, const std::vector<sButton>& buttons,
                   std::string& error)
{
    MessageBoxFunction* show = ProgramModule::Function<MessageBoxFunction>(MODULE, MESSAGE_BOX_ENTRY);
    if (show == nullptr)
    {
        error = "the window module cannot be loaded";
        return -1;
    }
    return show(title, message, buttons, error);
}
} // namespace DesktopWindow
