// The welcome-back popup in the whole game: back after two hours with a cake earning, the popup
// shows and its page shows the amount it offers.

#include "tests/floor/board/BoardSession.h"

#include "core/currency/cCurrencyManager.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "interface/pages/cPopupManager.h"
#include "interface/pages/cUIManager.h"

namespace
{
class WelcomeBackPageTest : public BoardSession
{
};

TEST_F(WelcomeBackPageTest, ThePopupShowsTheAmountItOffers)
{
    Place(0, 3);
    World::Get().Pause(true);
    Frames(1);
    Clock::Advance(7200.0);
    World::Get().Pause(false);
    ASSERT_TRUE(
        RunUntil([] { return Main::PopupManager->IsPopupShown(cPopupManager::ePopup::WELCOME_BACK); }));
    const cCurrencyTier* pending = Main::CurrencyManager->GetOfflineEarning();
    ASSERT_NE(pending, nullptr);

    cPage* page = Main::UIManager->TryGetPage(cPage::ePage::WELCOME_BACK_POPUP_SCREEN);
    ASSERT_NE(page, nullptr);
    GameObject* reward = page->m_PageObject->FindChild("RewardText");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->ActiveInHierarchy());
    EXPECT_EQ(reward->GetComponent<Text>()->GetText(), pending->GenerateText(false));
    EXPECT_NE(pending->GenerateText(false), "0");
}
} // namespace
