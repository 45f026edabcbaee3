#pragma once
// The terms the button commands are written in. Each is a no-op while its manager does not exist
// (tests that build only part of the game, the first frames).

#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/tutorial/cFTUEManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cPopupManager.h"

#include <string>

namespace ButtonCalls
{
void ShowPage(cPage::ePage page);
void HidePage(cPage::ePage page);
// Quiet when the page is not there: several of the pages asked about are built by later parts of
// the game.
bool IsPageActive(cPage::ePage page);
// Hides the page when it is active, else shows it.
void TogglePage(cPage::ePage page);
// Lets the title page's buttons take presses again (a prompt over it has closed).
void TitlePageUnlocked();
void ClosePopup(cPopupManager::ePopup popup);

// The bottom bar's switch to a screen state.
void BottomBar(cGameManager::eState state);
cGameManager::eState CurrentState();
// True when the gems were taken; a short balance opens the gem store (the draw does so itself).
bool PayGems(int amount, const char* reason);

bool AnyTutorialActive();
bool TutorialActive(cFTUEManager::eType type);
// Tells the tutorial that the button it waits for was pressed.
void ProgressTutorialWithButton();

void PlayPressSound();
void TriggerButtonHaptic();

// Inverts a player setting; returns its previous value (false without a player record).
bool InvertSetting(cSaveDataPlayer::ePlayerSettings setting);
// Opens the address in the device's browser; a failure is logged.
void OpenUrl(const std::string& url);
} // namespace ButtonCalls
