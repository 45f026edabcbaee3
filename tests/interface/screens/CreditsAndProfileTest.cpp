// The credits page (scroll held until the entrance ends, the team list from its data, the version
// line), the language buttons and the profile page, each from its page file.

#include "ScreenSceneTest.h"

#include "core/cEventManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataComponent_Stats.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/savedata/cSaveDataStats.h"
#include "core/utils/cLocalization.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "features/upgrades/cUpgrade.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"
#include "interface/screens/ScreenData.h"
#include "interface/screens/cChangeLanguageButton.h"
#include "interface/screens/cCreditsScreen.h"
#include "interface/screens/cGetVersionForCredits.h"
#include "interface/screens/cPlayerProfileScreen.h"
#include "platform/runtime/PlintharManager.h"
#include "services/analytics/cAnalyticsManager.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace
{
using ePage = cPage::ePage;
using Plinthar::Base::Runtime::PlintharManager;

// ------------------------------------------------------------------------------------------------
// Credits

class CreditsScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        // The manager's state is static. It is cleared before the pages are made, so that a
        // version set by an earlier test cannot show up in this one.
        PlintharManager::ResetForTests();
        MakeScreens({ePage::CREDITS_SCREEN}, {ePage::GEM_STORE_SCREEN});
        m_Screen = Script<cCreditsScreen>(ePage::CREDITS_SCREEN);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_Screen
        // without checking it.
        ASSERT_NE(m_Screen, nullptr);
    }
    void TearDown() override
    {
        ScreenSceneTest::TearDown();
        PlintharManager::ResetForTests();
    }

    // Collects the texts of the credits list in child order, which the checks on the first and
    // last line depend on. The true argument includes inactive children, so the list can be read
    // while the page is hidden.
    std::vector<std::string> Lines() const
    {
        std::vector<Text*> texts;
        m_Screen->m_ScrollRect->m_Content->GetGameObject()->GetComponentsInChildren<Text>(texts, true);
        std::vector<std::string> lines;
        for (Text* text : texts)
        {
            lines.push_back(text->GetText());
        }
        return lines;
    }

    cCreditsScreen* m_Screen = nullptr;
};

TEST_F(CreditsScreenTest, TheListScrollsOnlyOnceThePagesEntranceIsOver)
{
    ASSERT_NE(m_Screen->m_ScrollRect, nullptr);
    m_UI->ShowPage(ePage::CREDITS_SCREEN);
    // The list is locked already by ShowPage itself, before a frame has run. One frame later the
    // page is still entering, and only Settle brings it to the end of the entrance.
    EXPECT_FALSE(m_Screen->m_ScrollRect->Enabled());
    Frames(1);
    EXPECT_EQ(StateOfPage(ePage::CREDITS_SCREEN), "ENTERING");
    EXPECT_FALSE(m_Screen->m_ScrollRect->Enabled());
    Settle();
    EXPECT_TRUE(m_Screen->m_ScrollRect->Enabled());

    // Every visit starts locked again.
    m_UI->HidePage(ePage::CREDITS_SCREEN);
    Settle();
    m_UI->ShowPage(ePage::CREDITS_SCREEN);
    EXPECT_FALSE(m_Screen->m_ScrollRect->Enabled());
}

TEST_F(CreditsScreenTest, TheListIsBuiltFromTheCreditsData)
{
    const std::vector<std::string> lines = Lines();
    // This guard and the next stop the test before front() and back() are called on an empty
    // vector. The page has not been shown here, so the list is filled when the page is made.
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(m_Screen->m_Settings.m_Categories.empty());
    EXPECT_EQ(lines.front(), m_Screen->m_Settings.m_Categories.front().m_Name);
    EXPECT_EQ(lines.back(), "Thank you for playing!");
    EXPECT_GT(m_Screen->m_ScrollRect->m_Content->m_SizeDelta.y, 1000.0f); // taller than the view: it scrolls
}

TEST(CreditsSettings, RolesCountTheirActiveStaffAndFindNames)
{
    cCreditsSettings::cRole role;
    // Two of the three entries are active, hence the count of 2. The name search takes in inactive
    // staff as well, since "Ben" is found, and it respects upper and lower case.
    role.m_StaffList = {{true, "Ada", "A"}, {false, "Ben", "B"}, {true, "Cy", "C"}};
    EXPECT_EQ(role.GetActiveStaffCount(), 2);
    EXPECT_TRUE(role.ContainsName("Ben"));
    EXPECT_FALSE(role.ContainsName("ben"));
    EXPECT_EQ(cCreditsSettings::cRole().GetActiveStaffCount(), 0);
}

TEST(CreditsSettings, TheGamesCreditsFileLoadsCleanly)
{
    // Declared before the load so that it is listening when the file is parsed. A file that loads
    // but causes warnings fails the test too.
    Json::WarningCollector warnings;
    cCreditsSettings settings;
    EXPECT_TRUE(settings.Load());
    EXPECT_TRUE(warnings.Empty());
    EXPECT_FALSE(settings.m_Categories.empty());
}

TEST_F(CreditsScreenTest, TheVersionLineShowsTheBuildVersionAndNumber)
{
    // Checks the formatting by itself first; the rest of the test checks that the page puts the
    // same text on screen.
    EXPECT_EQ(Trevalk::UI::cGetVersionForCredits::VersionLine("1.4.2", 311), "1.4.2 - 311");
    // Created inactive so that the serialized fields are filled in before the manager wakes and
    // takes them over.
    auto* manager = m_Scene->CreateObject("PlintharManager", false)->AddComponent<PlintharManager>();
    manager->serializedAppIdentifier = "com.example.test";
    manager->serializedBuildVersion = "1.4.2";
    manager->serializedP4Version = 311;
    manager->GetGameObject()->SetActive(true);
    // The page was made in SetUp, before this manager existed, so the version can only have been
    // written from here on.
    m_UI->ShowPage(ePage::CREDITS_SCREEN);
    GameObject* version = Part(ePage::CREDITS_SCREEN, "VersionText");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<Text>()->GetText(), "1.4.2 - 311");
}

// ------------------------------------------------------------------------------------------------
// Language buttons

class LanguageButtonTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        cLocalization::Reset();
        // Makes the fixture's own analytics object the current one, so that language changes have
        // somewhere to be reported.
        cAnalyticsManager::SetCurrent(&m_Analytics);
    }
    void TearDown() override
    {
        // m_Analytics is destroyed after TearDown, so the global pointer to it is cleared first.
        // The data folder is put back before the localization reset, so that texts loaded
        // afterwards come from the shipped folder.
        cAnalyticsManager::SetCurrent(nullptr);
        Paths::SetReadOnly(m_sReadOnly);
        cLocalization::Reset();
        ScreenSceneTest::TearDown();
    }

    // Finds a button by its language code, for example "fr" as the part Language_fr. The result is
    // null when the part or its script is missing, and the page must have been made beforehand.
    cChangeLanguageButton* Button(std::string_view code) const
    {
        GameObject* object =
            Part(ePage::LANGUAGE_SELECT_SCREEN, std::string("Language_") + std::string(code));
        return object != nullptr ? object->GetComponent<cChangeLanguageButton>() : nullptr;
    }

    cAnalyticsManager m_Analytics;
    // Remembers the shipped data folder. The initialiser runs when the fixture is constructed,
    // before a test body can redirect the path.
    std::string m_sReadOnly = Paths::ReadOnly();
};

TEST_F(LanguageButtonTest, ButtonsOfLanguagesThatDoNotShipAreHidden)
{
    MakeScreens({ePage::LANGUAGE_SELECT_SCREEN});
    m_UI->ShowPage(ePage::LANGUAGE_SELECT_SCREEN);
    ASSERT_NE(Button("en"), nullptr);
    // The French button is part of the page even though its language does not ship. Hiding it is
    // the script's work, so the button must exist for the check below to mean anything.
    ASSERT_NE(Button("fr"), nullptr);
    EXPECT_TRUE(Button("en")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Button("fr")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Button("en")->m_AvailableLanguageCodes, std::vector<std::string>{"en"});
}

TEST_F(LanguageButtonTest, PressingTheCurrentLanguageDoesNothingAndReportsNothing)
{
    MakeScreens({ePage::LANGUAGE_SELECT_SCREEN});
    m_UI->ShowPage(ePage::LANGUAGE_SELECT_SCREEN);
    ASSERT_TRUE(Button("en")->IsCurrentLanguage());
    Log::Capture log;
    // Fires the click event instead of calling the script, so the connection between button and
    // script is tested too.
    Button("en")->m_ButtonComponent->m_OnClick.Invoke();
    EXPECT_FALSE(log.Contains("LogSetLanguageChange"));
    EXPECT_EQ(cLocalization::CurrentLanguage(), "English");
}

// With a second language shipped (a data folder of its own), its button switches the texts and the
// change is reported.
TEST_F(LanguageButtonTest, PressingAnotherShippedLanguageMakesItCurrentAndReportsIt)
{
    // The page is made while the data folder is still the shipped one; the temporary folder will
    // hold nothing but texts.
    MakeScreens({ePage::LANGUAGE_SELECT_SCREEN});
    TempFolder data;
    std::filesystem::create_directories(data.Path() + "/texts");
    // English is copied so that it still ships beside French. The French file holds a single term,
    // which is enough to tell the two languages apart.
    std::filesystem::copy_file(m_sReadOnly + "/texts/English.json", data.Path() + "/texts/English.json");
    ASSERT_TRUE(Files::WriteAtomic(data.Path() + "/texts/French.json",
                                   std::string_view(R"({"UI/Career/Level": "Niveau {0}"})")));
    // Has to come before ShowPage, where a button finds out whether its language ships and shows
    // or hides itself.
    Paths::SetReadOnly(data.Path());
    m_UI->ShowPage(ePage::LANGUAGE_SELECT_SCREEN);
    ASSERT_TRUE(Button("fr")->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Button("fr")->IsCurrentLanguage());

    Log::Capture log;
    Button("fr")->m_ButtonComponent->m_OnClick.Invoke();
    EXPECT_EQ(cLocalization::CurrentLanguage(), "French");
    EXPECT_TRUE(Button("fr")->IsCurrentLanguage());
    // GetTranslation returns the raw text, with the {0} placeholder still unfilled.
    EXPECT_EQ(cLocalization::GetTranslation("UI/Career/Level"), "Niveau {0}");
    // The report carries the language code, not the name "French" that CurrentLanguage returns.
    EXPECT_TRUE(log.Contains("cAnalyticsManager.LogSetLanguageChange fr"));
}

// ------------------------------------------------------------------------------------------------
// Profile

class PlayerProfileScreenTest : public ScreenSceneTest
{
protected:
    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        // Events are static, so listeners left by an earlier test are dropped before the services
        // below are created.
        cEventManager::Reset();
        // The four components are added while the object is inactive and wake together, so each
        // finds the others already present.
        GameObject* services = m_Scene->CreateObject("Services", false);
        m_Player = services->AddComponent<cSaveDataComponent_Player>();
        m_Stats = services->AddComponent<cSaveDataComponent_Stats>();
        m_Currencies = services->AddComponent<cCurrencyManager>();
        m_Upgrades = services->AddComponent<cUpgradeManager>();
        services->SetActive(true);
        Main::UpgradeManager = m_Upgrades;
        // Gives the services a frame to start before the page that reads them is made.
        Frames(1);
        MakeScreens({ePage::PLAYER_PROFILE_SCREEN});
        m_Screen = Script<cPlayerProfileScreen>(ePage::PLAYER_PROFILE_SCREEN);
        ASSERT_NE(m_Screen, nullptr);
    }
    void TearDown() override
    {
        ScreenSceneTest::TearDown();
        cEventManager::Reset();
    }

    // Returns a marker for a missing part, so that a comparison fails with a readable message
    // instead of following a null pointer.
    std::string TextOf(std::string_view name) const
    {
        GameObject* part = Part(ePage::PLAYER_PROFILE_SCREEN, name);
        return part != nullptr ? part->GetComponent<Text>()->GetText() : "<missing>";
    }

    // The components belong to the Services object in the scene; these pointers are no longer
    // valid once the scene is torn down.
    cSaveDataComponent_Player* m_Player = nullptr;
    cSaveDataComponent_Stats* m_Stats = nullptr;
    cCurrencyManager* m_Currencies = nullptr;
    cUpgradeManager* m_Upgrades = nullptr;
    cPlayerProfileScreen* m_Screen = nullptr;
};

TEST_F(PlayerProfileScreenTest, ShowsTheLevelTheEffectsInWholePercentAndTheLifetimeTotals)
{
    // The stored level counts from 0, so 2 is shown as "Level 3".
    Main::SaveDataPlayer()->m_Level = 2;
    // One owned level per category: earnings, discount, tapping (the page recalculates them).
    using eCategory = cUpgradeManager::eUpgradeCategory;
    // Sets up one owned upgrade in three places that have to agree: the level data holds the
    // effect, the upgrade is tied to it by type, and the saved state marks the level as unlocked
    // under the same id.
    const auto owned = [this](int id, cUpgradeManager::eUpgradeTypes type, eCategory category, float effect)
    {
        cUpgradeLevelData level;
        level.m_ID = id;
        level.m_Type = type;
        level.m_Category = category;
        level.m_Effect = effect;
        m_Upgrades->m_UpgradeData.m_LevelDatas.push_back(level);
        cUpgrade upgrade;
        upgrade.m_Type = type;
        upgrade.m_Manager = m_Upgrades;
        m_Upgrades->m_Upgrades.push_back(upgrade);
        Main::SaveDataPlayer()->SetUpgradeItemState(
            id, static_cast<std::int32_t>(cUpgradeManager::eState::UNLOCKED));
    };
    // The effect is 15.6 percent and is shown as "15%": the fraction is cut, where rounding would
    // give 16.
    owned(0, cUpgradeManager::eUpgradeTypes::WINDOW, eCategory::EARNINGS, 0.156f);
    owned(1, cUpgradeManager::eUpgradeTypes::CLUTTER, eCategory::COST_REDUCTION, 0.05f);
    owned(2, cUpgradeManager::eUpgradeTypes::CLOCK, eCategory::TAPPING, 0.15f);
    Main::SaveDataStats()->IncreaseStat(cSaveDataStats::eStats::MERGED_ITEM, 42, true);
    m_Currencies->AddCurrency(cCurrencyManager::eCurrencies::COINS, cCurrencyTier(0, 120.0, true));
    m_UI->ShowPage(ePage::PLAYER_PROFILE_SCREEN);

    EXPECT_EQ(TextOf("LevelText"), "Level 3");
    EXPECT_EQ(TextOf("EarningsValue"), "15%");
    EXPECT_EQ(TextOf("DiscountValue"), "5%");
    EXPECT_EQ(TextOf("TapsValue"), "15%");
    EXPECT_EQ(TextOf("TotalMerges"), "42");
    // Compared with the manager's own text and not with a literal, so a change in number format
    // does not break the test.
    EXPECT_EQ(TextOf("TotalEarning"),
              m_Currencies->GetTotalCurrencyText(cCurrencyManager::eCurrencies::COINS));
    EXPECT_EQ(TextOf("TotalLikes"), m_Currencies->GetTotalCurrencyText(cCurrencyManager::eCurrencies::LIKES));
}

TEST_F(PlayerProfileScreenTest, TheTextsFollowEveryCoinChangeWhileThePageIsShownOnly)
{
    m_UI->ShowPage(ePage::PLAYER_PROFILE_SCREEN);
    // No frame runs between this call and the check, so the page must update its text from within
    // the currency change.
    m_Currencies->AddCurrency(cCurrencyManager::eCurrencies::COINS, cCurrencyTier(1, 5.0, true));
    EXPECT_EQ(TextOf("TotalEarning"),
              m_Currencies->GetTotalCurrencyText(cCurrencyManager::eCurrencies::COINS));

    m_UI->HidePage(ePage::PLAYER_PROFILE_SCREEN);
    // Lets the page finish leaving before the reference text is taken, so that nothing but the
    // next currency change could alter it.
    Settle();
    const std::string before = TextOf("TotalEarning");
    m_Currencies->AddCurrency(cCurrencyManager::eCurrencies::COINS, cCurrencyTier(2, 5.0, true));
    EXPECT_EQ(TextOf("TotalEarning"), before);
}

TEST_F(PlayerProfileScreenTest, ExactlyOneIconVariantShowsPerEffect)
{
    m_UI->ShowPage(ePage::PLAYER_PROFILE_SCREEN);
    // Stops the test on a wrong size, since front() is used at the end and needs an element.
    ASSERT_EQ(m_Screen->m_EarningVariants.size(), 4u);
    int shown = 0;
    for (GameObject* variant : m_Screen->m_EarningVariants)
    {
        shown += variant->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(m_Screen->m_EarningVariants.front()->ActiveSelf()); // nothing owned yet
}

TEST(PlayerProfileScreen, PercentTextsCutTheFractionOff)
{
    // Effects are fractions of one. They are multiplied by 100 and cut towards zero, so -0.055
    // gives -5.5 and then "-5%", where rounding down would give -6. NaN needs its own handling,
    // because converting it to an integer is undefined in C++.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0%"},
        {0.15f, "15%"},
        {0.156f, "15%"},
        {0.999f, "99%"},
        {1.0f, "100%"},
        {-0.055f, "-5%"},
        {std::numeric_limits<float>::quiet_NaN(), "0%"},
    };
    for (const auto& [effect, text] : cases)
    {
        EXPECT_EQ(cPlayerProfileScreen::PercentText(effect), text) << effect;
    }
}

TEST(PlayerProfileScreen, TheVariantIsTheOwnedCountClampedToTheList)
{
    // The owned count serves directly as an index and is kept within 0 to size - 1. With four
    // variants, 2 stays 2, 9 becomes 3 and -1 becomes 0.
    EXPECT_EQ(cPlayerProfileScreen::VariantIndex(0, 4), 0);
    EXPECT_EQ(cPlayerProfileScreen::VariantIndex(2, 4), 2);
    EXPECT_EQ(cPlayerProfileScreen::VariantIndex(9, 4), 3); // more owned than variants: the last
    EXPECT_EQ(cPlayerProfileScreen::VariantIndex(-1, 4), 0);
    // An empty list has no valid index, so the result is -1 and a caller has to test for it before
    // indexing.
    EXPECT_EQ(cPlayerProfileScreen::VariantIndex(1, 0), -1);
}
} // namespace

namespace
{
// The data these pages read besides their page files: every term has its English text, the credits
// file and the level-up clips load.
TEST(ScreenData, TheGamesDataForThesePagesValidates)
{
    std::vector<std::string> problems;
    ScreenData::Validate(problems);
    // Reports each problem as a failure of its own, so one run shows the full list and not just
    // the first entry.
    for (const std::string& problem : problems)
    {
        ADD_FAILURE() << problem;
    }
    // Without terms there would be no texts to check, and the validation could pass on nothing.
    EXPECT_FALSE(ScreenData::Terms().empty());
}
} // namespace
