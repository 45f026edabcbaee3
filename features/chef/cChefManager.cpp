#include "features/chef/cChefManager.h"

#include "features/tutorial/cFTUEManager.h"

void cChefManager::OnContinuePressed()
{
    if (!TapToContinue())
        return;
    HideChef();
    if (Main::FTUEManager != nullptr)
        Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::TAP_TO_CONTINUE);
}
