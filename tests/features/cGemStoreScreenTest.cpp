/*
 * Drives the gem store page through its tabs and its one-time social reward, checking the screen,
 * the saved gems and the journal of device calls. The fixture builds the save data first and then
 * the page from the game's draw order, because the screen pays into that save. A reward starts
 * with a press that opens an address and is paid when the app comes back, reaching both the
 * balance and the announcement callback. A flag kept in the save stops a second payment, also
 * after a restart.
 */
#include "features/shop/cGemStoreScreen.h"

#include "core/Main.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Prefab.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPage.h"
#include "interface/pages/cPageTemplates.h"
#include "native/NativeServices.h"
#include "tests/core/savedata/StoreSaveScene.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using eTabState = cStoreTab::eTabState;

// Holds the page, its screen and the player's save part. BuildGame sets these pointers, and a test
// that restarts must set them again before using them.
class GemStoreScreenTest : public StoreSave::Fixture
{
protected:
    // The native services start once and are shared by the tests of this suite, so whatever they
    // record carries over from test to test.
    static void SetUpTestSuite() { StartHeadlessStandIns(); }
    static void TearDownTestSuite() { NativeServices::Stop(); }

    void SetUp() override
    {
        Fixture::SetUp();
        // Empties the shared journal, so that Opened counts only the current test's calls.
        NativeServices::Device().GetJournal().Clear();
    }

    // The save data with the gems account, and the gem store page built from the game's page file
    // with its script, as the page's creation hook would set it up.
    void BuildGame()
    {
        Build();
        m_Player = m_Manager->GetGameObject()->AddComponent<cSaveDataComponent_Player>();
        // The restart test uses the same key, which is how the new component finds what the old
        // one saved.
        m_Player->SetSaveKey("Player");
        Frame();
        // A failed ASSERT returns from this helper, so the page is not built without a gems
        // account.
        ASSERT_NE(Main::Gems, nullptr);
        ASSERT_TRUE(Main::Gems->IsConnected());
        BuildPage();
    }

    // Kept apart from BuildGame so that a test can build a new page over save data that was loaded
    // again.
    void BuildPage()
    {
        std::vector<std::string> problems;
        const auto order = cPageTemplates::LoadDrawOrder(cPageTemplates::DRAW_ORDER_FILE, problems);
        for (const auto& entry : order)
        {
            // Only this one page is instantiated; leaving the loop without a match is a failure.
            if (entry.m_Type == cPage::ePage::GEM_STORE_SCREEN)
            {
                ASSERT_NE(entry.m_Template, nullptr);
                Scene* scene = World::Get().CreateScene("UI");
                GameObject* holder = scene->CreateObject("UI");
                GameObject* root = entry.m_Template->Instantiate(holder);
                m_Page = root->GetComponent<cPage>();
                ASSERT_NE(m_Page, nullptr);
                m_Screen = m_Page->m_PageObject->GetComponent<cGemStoreScreen>(); // the page carries it
                // Wakes the scripts without showing the page: afterwards the screen is registered
                // in Main while the page is still inactive.
                m_Page->AwakeScripts();
                // Notes the amount of each announced payment, so a test can check the announcement
                // apart from the balance.
                m_Screen->m_OnFacebookRewardPaid = [this](std::int32_t gems) { m_Announced.push_back(gems); };
                return;
            }
        }
        FAIL() << "no GEM_STORE_SCREEN in the draw order";
    }

    // Shown and settled: the page unlocks its buttons once its transition has ended.
    void Show()
    {
        // Activating the object counts as an opening: the screen picks its tab here and uses up
        // openingPage.
        m_Page->m_PageObject->SetActive(true);
        m_Page->SetButtonsInteractable(true);
    }
    void Hide() { m_Page->m_PageObject->SetActive(false); }

    // The player leaves for the browser and comes back.
    void LeaveAndReturn()
    {
        // Focus is lost before the pause and regained after it. Both the resume and the regained
        // focus signal a return, so a single payment shows that the second signal adds nothing.
        m_Screen->OnApplicationFocus(false);
        m_Screen->OnApplicationPause(true);
        m_Screen->OnApplicationPause(false);
        m_Screen->OnApplicationFocus(true);
    }

    std::int32_t Gems() const { return m_Store->GetCurrency("Gems"); }
    // The count grows over the whole test: 1 after the first accepted press, 2 after the next.
    int Opened() const { return NativeServices::Device().GetJournal().Count("OpenUrl"); }
    bool FacebookButtonInteractable() const
    {
        // The cButton script and the engine's Button sit on the same object; the interactable
        // state belongs to the latter.
        return m_Screen->m_FacebookButton->GetGameObject()->GetComponent<Button>()->Interactable();
    }

    cSaveDataComponent_Player* m_Player = nullptr;
    cPage* m_Page = nullptr;
    cGemStoreScreen* m_Screen = nullptr;
    std::vector<std::int32_t> m_Announced;
};

TEST_F(GemStoreScreenTest, RegistersWhenThePageIsCreatedAndFindsItsParts)
{
    // Show is not called in this test, so registration and the links to parts must come from
    // waking the scripts alone.
    BuildGame();
    EXPECT_EQ(Main::GemStoreScreen, m_Screen);
    EXPECT_FALSE(m_Page->IsPageActive());
    // The order is fixed for the other tests: index 0 is the Gems tab, index 1 the VIP tab.
    ASSERT_EQ(m_Screen->m_Tabs.size(), 2u);
    EXPECT_NE(m_Screen->m_Tabs[0], nullptr);
    EXPECT_NE(m_Screen->m_Tabs[1], nullptr);
    EXPECT_NE(m_Screen->m_FacebookLikeHolder, nullptr);
    ASSERT_NE(m_Screen->m_FacebookButton, nullptr);
    EXPECT_EQ(m_Screen->m_FacebookButton->m_Button, cButton::eButton::FACEBOOK_LIKE);
    EXPECT_FALSE(m_Screen->m_TitleText.empty());
    GameObject* close = m_Page->m_PageObject->FindChild("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetComponent<cButton>()->m_Button, cButton::eButton::GEM_STORE_LEAVE);
}

TEST_F(GemStoreScreenTest, TabsSwitchAndTheStoreOpensOnGemsUnlessAskedForVIP)
{
    BuildGame();
    Show();
    const auto& tabs = m_Screen->m_Tabs;
    EXPECT_EQ(tabs[0]->GetState(), eTabState::SELECTED);
    EXPECT_EQ(tabs[1]->GetState(), eTabState::UNSELECTED);
    EXPECT_TRUE(tabs[0]->m_Scrollview->ActiveSelf());
    EXPECT_FALSE(tabs[1]->m_Scrollview->ActiveSelf());
    EXPECT_FALSE(m_Screen->IsVIPSelected());
    EXPECT_EQ(m_Screen->m_TitleText[0]->GetText(), "UI/GemStore/TabTitle_Gems");

    // The VIP tab button runs GoToVIP.
    m_Page->m_PageObject->FindChild("VIPTabButton")->GetComponent<Button>()->Press();
    EXPECT_TRUE(m_Screen->IsVIPSelected());
    EXPECT_EQ(tabs[0]->GetState(), eTabState::UNSELECTED);
    EXPECT_TRUE(tabs[1]->m_Scrollview->ActiveSelf());
    EXPECT_FALSE(tabs[0]->m_Scrollview->ActiveSelf());
    EXPECT_EQ(m_Screen->m_TitleText[0]->GetText(), "UI/GemStore/TabTitle_VIP");

    m_Screen->GoToGems();
    EXPECT_FALSE(m_Screen->IsVIPSelected());
    EXPECT_EQ(tabs[0]->GetState(), eTabState::SELECTED);

    // A disabled tab keeps its state and is never selected.
    tabs[1]->SetSelectedState(eTabState::DISABLED);
    m_Screen->GoToVIP();
    EXPECT_EQ(tabs[1]->GetState(), eTabState::DISABLED);
    // The Gems tab is deselected even though VIP refuses, so no tab is selected at this point.
    EXPECT_EQ(tabs[0]->GetState(), eTabState::UNSELECTED);
    // Enabled again, or the opening below could not select it.
    tabs[1]->SetSelectedState(eTabState::UNSELECTED);

    // The next opening is on the VIP tab once, then on Gems again.
    Hide();
    // Set while the page is hidden, because the value is read on opening and then falls back to
    // Gems.
    m_Screen->openingPage = cGemStoreScreen::VIP_TAB;
    Show();
    EXPECT_TRUE(m_Screen->IsVIPSelected());
    EXPECT_EQ(m_Screen->openingPage, cGemStoreScreen::GEMS_TAB);
    Hide();
    Show();
    EXPECT_FALSE(m_Screen->IsVIPSelected());
}

TEST_F(GemStoreScreenTest, TheSocialRewardIsPaidOnceOnTheReturnAfterThePress)
{
    BuildGame();
    Show();
    // Later checks compare with this balance, so the test does not depend on how many gems a new
    // save holds.
    const std::int32_t before = Gems();
    EXPECT_TRUE(m_Screen->m_FacebookLikeHolder->ActiveSelf());

    m_Screen->OnFacebookLikePressed();
    EXPECT_EQ(Opened(), 1);
    const auto entries = NativeServices::Device().GetJournal().Entries();
    ASSERT_FALSE(entries.empty());
    // Searching the dumped arguments finds the address without relying on the name of its field.
    // This test writes no setting, so the default page is expected.
    EXPECT_NE(entries.back().m_Args.dump().find(cGemStoreScreen::DEFAULT_SOCIAL_PAGE), std::string::npos);
    // The button stays locked from the press until the return.
    EXPECT_FALSE(FacebookButtonInteractable());
    // Nothing is paid before the player comes back.
    EXPECT_EQ(Gems(), before);

    LeaveAndReturn();
    EXPECT_EQ(Gems(), before + 30);
    // Exactly one entry, although LeaveAndReturn signals the return twice.
    EXPECT_EQ(m_Announced, std::vector<std::int32_t>{30});
    EXPECT_TRUE(cGemStoreScreen::HasLikedFacebookPage());
    EXPECT_TRUE(Main::SaveDataPlayer()->GetFacebookLided());
    EXPECT_FALSE(m_Screen->m_FacebookLikeHolder->ActiveSelf());
    EXPECT_TRUE(FacebookButtonInteractable());

    // Pressing again opens the page but pays nothing.
    m_Screen->OnFacebookLikePressed();
    LeaveAndReturn();
    EXPECT_EQ(Opened(), 2);
    EXPECT_EQ(Gems(), before + 30);
    EXPECT_EQ(m_Announced.size(), 1u);

    // The holder stays hidden from the next opening on.
    Hide();
    Show();
    EXPECT_FALSE(m_Screen->m_FacebookLikeHolder->ActiveSelf());
}

TEST_F(GemStoreScreenTest, ReturningWithoutThePressPaysNothing)
{
    BuildGame();
    Show();
    const std::int32_t before = Gems();
    // Coming back is not enough: without a press before it, the return has no reward to pay.
    LeaveAndReturn();
    EXPECT_EQ(Gems(), before);
    EXPECT_FALSE(cGemStoreScreen::HasLikedFacebookPage());
    EXPECT_TRUE(m_Announced.empty());
    EXPECT_TRUE(m_Screen->m_FacebookLikeHolder->ActiveSelf());
}

TEST_F(GemStoreScreenTest, TheRewardIsNeverPaidTwiceAcrossARestart)
{
    BuildGame();
    Show();
    m_Screen->OnFacebookLikePressed();
    LeaveAndReturn();
    const std::int32_t paid = Gems();
    // The liked flag and the gems must be written before the restart, which goes on from the saved
    // game.
    ASSERT_TRUE(m_Manager->SaveGame());

    Restart();
    // The same steps as BuildGame, but without Build, so the saved game is kept.
    m_Player = m_Manager->GetGameObject()->AddComponent<cSaveDataComponent_Player>();
    m_Player->SetSaveKey("Player");
    Frame();
    BuildPage();
    // The list belongs to the fixture and outlives the restart, so the first payment's entry has
    // to go.
    m_Announced.clear();
    Show();
    // Checked before any press, to show that loading and opening do not pay by themselves.
    EXPECT_EQ(Gems(), paid);
    EXPECT_TRUE(cGemStoreScreen::HasLikedFacebookPage());
    EXPECT_FALSE(m_Screen->m_FacebookLikeHolder->ActiveSelf());

    m_Screen->OnFacebookLikePressed();
    LeaveAndReturn();
    EXPECT_EQ(Gems(), paid);
    EXPECT_TRUE(m_Announced.empty());
}

TEST_F(GemStoreScreenTest, AnAddressThatIsNotHttpsIsRefused)
{
    BuildGame();
    Show();
    const std::int32_t before = Gems();
    // Covers other schemes, an https address with no host, and one with a space after the host.
    for (const char* address : {"http://www.cakeshop-games.example/social", "file:///etc/passwd",
                                "javascript:alert(1)", "https://", "https://evil.example/ --flag", ""})
    {
        SCOPED_TRACE(address);
        Settings::Set(cGemStoreScreen::SOCIAL_PAGE_SETTING, address);
        // A new capture for each address, so the message must come from this press and not an
        // earlier one.
        Log::Capture log;
        m_Screen->OnFacebookLikePressed();
        EXPECT_TRUE(log.Contains("The social page setting app.social_page is not an https address"));
        EXPECT_EQ(Opened(), 0);
        // Only an accepted press locks the button, so the player can try again.
        EXPECT_TRUE(FacebookButtonInteractable());
        // A refused press is no press: the return pays nothing.
        LeaveAndReturn();
        EXPECT_EQ(Gems(), before);
    }

    Settings::Set(cGemStoreScreen::SOCIAL_PAGE_SETTING, "https://social.cakeshop-games.example/page");
    // An accepted address after the refusals shows that they left the screen usable; the count
    // goes from 0 to 1.
    m_Screen->OnFacebookLikePressed();
    EXPECT_EQ(Opened(), 1);
}

TEST_F(GemStoreScreenTest, TheFacebookLikeButtonReachesTheScreen)
{
    BuildGame();
    Show();
    Log::Capture log;
    // Goes through the button's own script instead of the screen's method; the log line proves
    // that the press arrived there.
    m_Screen->m_FacebookButton->ButtonPressed();
    EXPECT_EQ(Opened(), 1);
    EXPECT_TRUE(log.Contains("cGemStoreScreen.OnFacebookLikePressed"));
}
} // namespace
