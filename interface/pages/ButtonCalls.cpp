/*
 * Gives button commands short calls onto the game's managers, which are reached through the
 * pointers held by Main. The pointers are looked up on each call and nothing is cached here, so a
 * manager that appears or goes away later is picked up by the next press. Queries answer false or
 * NONE when their manager is absent, and actions do nothing.
 */
#include "interface/pages/ButtonCalls.h"

#include "core/Main.h"
#include "core/currency/cCurrencyDealer.h"
#include "engine/Log.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cHapticFeedbackManager.h"
#include "native/NativeServices.h"

namespace ButtonCalls
{
void ShowPage(cPage::ePage page)
{
    if (cUIManager* ui = Main::UIManager)
    {
        ui->ShowPage(page);
    }
}

void HidePage(cPage::ePage page)
{
    if (cUIManager* ui = Main::UIManager)
    {
        ui->HidePage(page);
    }
}

bool IsPageActive(cPage::ePage page)
{
    const cPage* component = Main::UIManager != nullptr ? Main::UIManager->TryGetPage(page) : nullptr;
    return component != nullptr && component->IsPageActive();
}

// Without a UI manager the page counts as inactive, so this takes the show branch, which then does
// nothing.
void TogglePage(cPage::ePage page)
{
    if (IsPageActive(page))
    {
        HidePage(page);
    }
    else
    {
        ShowPage(page);
    }
}

void TitlePageUnlocked()
{
    if (cPage* title =
            Main::UIManager != nullptr ? Main::UIManager->TryGetPage(cPage::ePage::TITLE_SCREEN) : nullptr)
    {
        title->SetButtonsInteractable(true);
    }
}

void ClosePopup(cPopupManager::ePopup popup)
{
    if (cPopupManager* popups = Main::PopupManager)
    {
        popups->HidePopup(popup, true);
    }
}

void BottomBar(cGameManager::eState state)
{
    if (cGameManager* game = Main::GameManager)
    {
        game->BottomBarButtonPressed(state);
    }
}

// NONE stands for a missing game manager, so a comparison with a real screen state fails by
// itself.
cGameManager::eState CurrentState()
{
    return Main::GameManager != nullptr ? Main::GameManager->m_State : cGameManager::eState::NONE;
}

// False covers both a refused draw and a missing gem dealer; callers must hand out nothing unless
// this is true.
bool PayGems(int amount, const char* reason)
{
    return Main::Gems != nullptr && Main::Gems->Draw(amount, reason, true);
}

bool AnyTutorialActive()
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsAnyTutorialActive();
}

bool TutorialActive(cFTUEManager::eType type)
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(type);
}

void ProgressTutorialWithButton()
{
    if (Main::FTUEManager != nullptr)
    {
        Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
    }
}

void PlayPressSound()
{
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(cAudioManager::eSound::BUTTON_PRESS);
    }
}

void TriggerButtonHaptic()
{
    if (Main::HapticManager != nullptr)
    {
        Main::HapticManager->TriggerHaptic(cHapticFeedbackManager::eHapticType::BUTTON);
    }
}

bool InvertSetting(cSaveDataPlayer::ePlayerSettings setting)
{
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr)
    {
        return false;
    }
    // Read before the write, since the caller gets the old value: a setting that was on is stored
    // as off and true is returned. The new state is therefore the negation of the result, except
    // without a player record, where nothing changes.
    const bool previous = player->GetPlayerSetting(setting);
    player->SetPlayerSetting(setting, !previous);
    return previous;
}

void OpenUrl(const std::string& url)
{
    // Only a Java exception from the native bridge is caught and logged; other exception types
    // pass through to the caller.
    try
    {
        NativeServices::Bridge().OpenUrl(url);
    }
    catch (const JavaException& e)
    {
        Log::Error("Couldn't open {}: {}", url, e.what());
    }
}
} // namespace ButtonCalls
