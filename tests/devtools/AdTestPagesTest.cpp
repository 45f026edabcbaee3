/*
 * Checks a debug page that lists ad placements in two groups, one for interstitials and one for
 * videos. The page finds its parts by object name, so the fixture builds a small tree with the
 * expected names before it lets the screen search. The tests then follow what the rows read from
 * that tree, how the toggle swaps the lists and captions, and how the last result is shown.
 */
#include "devtools/cDebugAdLocationScreen.h"
#include "devtools/cFPS.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace
{
TEST(AdLocationRowTest, WaitIsAStandardTimeSpan)
{
    // A negative time gets one sign in front of the whole text. A full day moves to the front with
    // a dot: 90000 s is 86400 + 3600, so one day and one hour.
    const std::pair<int, const char*> cases[] = {
        {90, "00:01:30"}, {0, "00:00:00"}, {-5, "-00:00:05"}, {3661, "01:01:01"}, {90000, "1.01:00:00"},
    };
    for (const auto& [seconds, shown] : cases)
    {
        EXPECT_EQ(cDebugAdLocationItem::TimeSpan(seconds), shown) << seconds;
    }
}

TEST(AdLocationRowTest, IdleRowShowsNothing)
{
    GameObject row("Row", nullptr);
    // The row has only this one of its parts, so FindParts() and Update() also have to cope with
    // the others being absent.
    Text* skip = row.CreateChild("SkipCount")->AddComponent<Text>();
    auto* item = row.AddComponent<cDebugAdLocationItem>();
    item->FindParts();
    item->Update();
    EXPECT_EQ(skip->GetText(), "");
}

class AdLocationPageTest : public ::testing::Test
{
protected:
    AdLocationPageTest()
    {
        GameObject* interstitials = m_Page.CreateChild("Interstitials");
        // The part of the name after the first word becomes the row's location, so this one yields
        // TestAd.
        GameObject* row = interstitials->CreateChild("Placement TestAd");
        row->CreateChild("Location")->AddComponent<Text>();
        m_Page.CreateChild("Videos", false)->CreateChild("Placement Continue");
        m_Page.CreateChild("PanelTitle")->CreateChild("TitleText")->AddComponent<Text>();
        GameObject* toggle = m_Page.CreateChild("ToggleButton");
        toggle->CreateChild("Label")->AddComponent<Text>()->SetText("Videos");
        GameObject* reason = m_Page.CreateChild("LastReason");
        reason->CreateChild("Value")->AddComponent<Text>();
        m_Screen = m_Page.AddComponent<cDebugAdLocationScreen>();
        // The tree has to be complete by now, since this is where the screen looks up its parts.
        m_Screen->FindParts(m_Page);
        m_Screen->Awake(); // as the page's scene does when it starts
    }
    // Awake() was called by hand, so its counterpart is too. The body runs before m_Page is
    // destroyed, which keeps the pointer valid.
    ~AdLocationPageTest() override { m_Screen->OnDestroy(); }

    GameObject m_Page{"Page", nullptr};
    cDebugAdLocationScreen* m_Screen = nullptr;
};

TEST_F(AdLocationPageTest, RowsTakeTheirPlacementsFromTheScene)
{
    EXPECT_EQ(Main::AdLocationsScreen, m_Screen);
    // The fixture puts no item component on the rows, so finding one shows that the screen's own
    // setup added it. Children are indexed in order of creation: 0 is the interstitial list and 1
    // the video list.
    const auto* row = m_Page.Children()[0]->Children()[0]->GetComponent<cDebugAdLocationItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_Location, "TestAd");
    EXPECT_TRUE(row->m_bIntersititial);
    EXPECT_EQ(row->m_LocationText->GetText(), "TestAd");
    const auto* video = m_Page.Children()[1]->Children()[0]->GetComponent<cDebugAdLocationItem>();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->m_bIntersititial);
}

TEST_F(AdLocationPageTest, ToggleSwitchesListsTitleAndCaptionAndBackAgain)
{
    m_Screen->Toggle();
    EXPECT_FALSE(m_Screen->m_InterstitialContentHolder->ActiveSelf());
    EXPECT_TRUE(m_Screen->m_VideosContentHolder->ActiveSelf());
    // The title names the list now shown, while the button names the one the next press brings up,
    // so the two are always opposite.
    EXPECT_EQ(m_Screen->m_PanelTitle->m_Text->GetText(), "---Videos---");
    EXPECT_EQ(m_Screen->m_ButtonText->GetText(), "Intersititials");
    m_Screen->Toggle();
    EXPECT_TRUE(m_Screen->m_bShowingInterstitials);
    EXPECT_EQ(m_Screen->m_PanelTitle->m_Text->GetText(), "---Interstitials---");
    EXPECT_EQ(m_Screen->m_ButtonText->GetText(), "Videos");
}

TEST_F(AdLocationPageTest, LastReasonIsGreenOnSuccessAndRedOnFailure)
{
    m_Screen->FailedInterstitlial("Blocked by time");
    EXPECT_EQ(m_Screen->m_LastReason->m_Value->GetText(), "Blocked by time");
    EXPECT_EQ(m_Screen->m_LastReason->m_Value->m_Color, DebugColours::RED);
    // Follows a failure on purpose: both the text and the colour of that failure have to be
    // replaced.
    m_Screen->OnShowInterstitial("TestAd");
    EXPECT_EQ(m_Screen->m_LastReason->m_Value->GetText(), "YES");
    EXPECT_EQ(m_Screen->m_LastReason->m_Value->m_Color, DebugColours::GREEN);
}
} // namespace
