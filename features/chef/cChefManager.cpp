/*
 * Passes messages to the chef page and its script, and keeps its own record of the last one. When
 * a chef page exists, the page decides whether the chef is busy; otherwise the record does.
 * ShowMessage fills the record and HideChef clears it, with or without a page. A tap goes to the
 * script when one is registered, and only otherwise is it settled here from the record.
 */
#include "features/chef/cChefManager.h"

#include "engine/Log.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/xp/cUnlockingManager.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cUIManager.h"

void cChefManager::Awake()
{
    Main::ChefManager = this;
}

void cChefManager::OnDestroy()
{
    if (Main::ChefManager == this)
        Main::ChefManager = nullptr;
}

bool cChefManager::HasChefPage()
{
    return Main::UIManager != nullptr && Main::UIManager->TryGetPage(cPage::ePage::CHEF_SCREEN) != nullptr;
}

bool cChefManager::IsBusy() const
{
    if (!HasChefPage())
        return m_bShown;
    return Main::UIManager->IsPageActive(cPage::ePage::CHEF_SCREEN);
}

cChefScreen::eState cChefManager::State() const
{
    // A script whose page is not active reports IDLE, whatever state it was left in.
    return m_Screen != nullptr && IsShown() ? m_Screen->GetState() : cChefScreen::eState::IDLE;
}

void cChefManager::ShowLevelUpMessage()
{
    const cUnlockingManager* unlocks = Main::UnlockManager;
    // -1 means that the level unlocks nothing, so the chef stays away.
    if (unlocks == nullptr || unlocks->NextUnlockForLevelUpScreen() == -1)
        return;
    ShowUnlockMessage();
}

void cChefManager::ShowUnlockMessage()
{
    const std::string text =
        Main::UnlockManager != nullptr ? Main::UnlockManager->GetUnlockMessage() : std::string();
    ShowMessage(text, false, false, false, eGradientColour::STANDARD, eMessageType::STANDARD_TEXT,
                eMessageSize::NORMAL, eChefAnims::HAPPY);
}

void cChefManager::ShowMessage(const std::string& text, bool tapToContinue, bool showGradientBackground,
                               bool showTintedBackground, eGradientColour colour, eMessageType type,
                               eMessageSize size, eChefAnims animation)
{
    Log::Info("cChefManager.ShowMessage {} \"{}\"", static_cast<int>(type), text);
    if (HasChefPage())
    {
        // A page on its way out is shown again: the new message must not leave with it.
        cUIManager* ui = Main::UIManager;
        const cPage* page = ui->TryGetPage(cPage::ePage::CHEF_SCREEN);
        if (!ui->IsPageActive(cPage::ePage::CHEF_SCREEN) || page->m_bIsTransitioningOUT)
            ui->ShowPage(cPage::ePage::CHEF_SCREEN);
    }
    m_bShown = true;
    m_Text = text;
    m_bTapToContinue = tapToContinue;
    if (m_Screen != nullptr)
    {
        m_Screen->ShowMessage(type, size, text, animation, tapToContinue, showGradientBackground,
                              showTintedBackground, colour);
    }
}

void cChefManager::HideChef()
{
    // The record is cleared before the page has left. The page can still count as busy while it
    // leaves, but TapToContinue is already false because it also needs m_bShown.
    m_bShown = false;
    m_Text.clear();
    m_bTapToContinue = false;
    if (!HasChefPage())
        return;
    const cPage* page = Main::UIManager->TryGetPage(cPage::ePage::CHEF_SCREEN);
    // A page already on its way out is left to finish, so a repeated call does not hide it twice.
    if (page->IsPageActive() && !page->m_bIsTransitioningOUT)
        Main::UIManager->HidePage(cPage::ePage::CHEF_SCREEN);
}

void cChefManager::OnContinuePressed()
{
    if (m_Screen != nullptr)
    {
        m_Screen->OnContinuePressed();
        return;
    }
    if (!TapToContinue())
        return;
    // Cleared before the tutorial moves on: the next stage may show a message from inside this
    // call, and clearing afterwards would wipe that message's own flag.
    m_bTapToContinue = false;
    if (Main::FTUEManager != nullptr)
        Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::TAP_TO_CONTINUE);
}
