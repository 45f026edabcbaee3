// The settings page from its page file: the switches' looks follow the settings the switch commands
// flip (and those settings are stored), and the quality chosen on the slider is applied only when
// the page closes with a different value.

#include "ScreenSceneTest.h"

#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/ui/Slider.h"
#include "interface/audio/cAudioManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/screens/cSettingsScreen.h"
#include "native/NativeServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <limits>

namespace
{
using ePage = cPage::ePage;
using B = cButton::eButton;
using eSetting = cSaveDataPlayer::ePlayerSettings;
using eQuality = cQualityManager::eQuality;
constexpr ePage SETTINGS = ePage::SETTINGS_SCREEN;

class SettingsScreenTest : public ScreenSceneTest
{
protected:
    static void SetUpTestSuite() { StartHeadlessStandIns(); }
    static void TearDownTestSuite() { NativeServices::Stop(); }

    void SetUp() override
    {
        ScreenSceneTest::SetUp();
        Paths::SetPersistent(m_Folder.Path());
        Prefs::ResetForTests();
        cQualityManager::OnQualityChanged.Clear();
        cQualityManager::OnQualityChanged.Add(this, 1, [this](eQuality q) { m_Applied.push_back(q); });

        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        m_Quality = services->AddComponent<cQualityManager>();
        m_Audio = services->AddComponent<cAudioManager>();
        m_Audio->m_AutoAttachToAudioListener = false;
        services->SetActive(true);
        Frames(1);
        m_Applied.clear();

        MakeScreens({SETTINGS});
        m_Screen = Script<cSettingsScreen>(SETTINGS);
        ASSERT_NE(m_Screen, nullptr);
    }

    void TearDown() override
    {
        cQualityManager::OnQualityChanged.Clear();
        ScreenSceneTest::TearDown();
        Settings::Clear();
        Prefs::ResetForTests();
    }

    void Open()
    {
        m_UI->ShowPage(SETTINGS);
        Settle();
    }
    // The page's close, with the game manager's hook of its out-transition start.
    void Close()
    {
        m_UI->HidePage(SETTINGS);
        m_Screen->TryApplyQualityChanges();
        Settle();
    }

    void Press(B id)
    {
        cButton* found = nullptr;
        std::vector<cButton*> buttons;
        m_UI->TryGetPage(SETTINGS)->GetGameObject()->GetComponentsInChildren<cButton>(buttons, true);
        for (cButton* button : buttons)
        {
            if (button->m_Button == id)
            {
                found = button;
            }
        }
        ASSERT_NE(found, nullptr) << cButton::ButtonName(id);
        found->ButtonPressed();
    }

    bool Look(std::string_view name) const { return PartActive(SETTINGS, name); }
    bool Setting(eSetting setting) const { return Main::SaveDataPlayer()->GetPlayerSetting(setting); }

    TempFolder m_Folder;
    cQualityManager* m_Quality = nullptr;
    cAudioManager* m_Audio = nullptr;
    cSettingsScreen* m_Screen = nullptr;
    std::vector<eQuality> m_Applied;
};

TEST_F(SettingsScreenTest, RegistersAndShowsTheSwitchesAsTheyAre)
{
    EXPECT_EQ(Main::SettingsScreen, m_Screen);
    Open();
    EXPECT_FALSE(Look("MusicDisabled"));
    EXPECT_FALSE(Look("SoundDisabled"));
    EXPECT_FALSE(Look("HapticDisabled"));
    EXPECT_TRUE(Look("BatterySaverDisabled")); // the preference was never written: off
    EXPECT_TRUE(Look("GooglePlayButton"));
    EXPECT_EQ(m_Screen->m_iSliderValueOriginal, static_cast<int>(m_Quality->m_CurrentQuality));
    EXPECT_EQ(m_Screen->m_iSliderValueAltered, m_Screen->m_iSliderValueOriginal);
}

// Each switch command flips its setting, the page shows it at once, and a second press flips back.
TEST_F(SettingsScreenTest, EachSwitchFlipsItsSettingAndItsLookAndBack)
{
    Open();
    struct Case
    {
        B m_Button;
        const char* m_sLook;
        std::function<bool()> m_IsOff;
        bool m_bOffLookBefore;
    };
    const std::vector<Case> cases = {
        {B::TOGGLE_MUSIC, "MusicDisabled",
         [this] { return Setting(eSetting::PLAYER_HAS_DISBLED_AUDIO) && !m_Audio->IsMusicEnabled(); }, false},
        {B::TOGGLE_SFX, "SoundDisabled",
         [this] { return Setting(eSetting::PLAYER_HAS_DISBLED_SFX) && !m_Audio->IsAudioEnabled(); }, false},
        {B::SETTINGS_HAPTICS_TOGGLE, "HapticDisabled",
         [this] { return Setting(eSetting::PLAYER_HAS_HAPTIC_DISABLED); }, false},
        // The battery saver's look shows it off: pressing turns the saver on.
        {B::SETTINGS_TOGGLE_BATTERY_SAVER, "BatterySaverDisabled",
         [] { return Prefs::GetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER, 0) == 0; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(cButton::ButtonName(c.m_Button));
        EXPECT_EQ(Look(c.m_sLook), c.m_bOffLookBefore);
        Press(c.m_Button);
        EXPECT_EQ(Look(c.m_sLook), !c.m_bOffLookBefore);
        EXPECT_EQ(c.m_IsOff(), !c.m_bOffLookBefore);
        Press(c.m_Button);
        EXPECT_EQ(Look(c.m_sLook), c.m_bOffLookBefore);
        EXPECT_EQ(c.m_IsOff(), c.m_bOffLookBefore);
    }
}

// The switches are kept where the game keeps them: the player record (saved with the player's
// save file) and the preferences file, which a new run reads back.
TEST_F(SettingsScreenTest, TheSwitchesAreStoredForTheNextRun)
{
    Open();
    Press(B::TOGGLE_MUSIC);
    Press(B::SETTINGS_TOGGLE_BATTERY_SAVER);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER, 0), 1);
    EXPECT_TRUE(Setting(eSetting::PLAYER_HAS_DISBLED_AUDIO));
    EXPECT_EQ(Application::TargetFrameRate(), 30);
}

TEST_F(SettingsScreenTest, AQualityChosenOnTheSliderIsAppliedWhenThePageCloses)
{
    Open();
    m_Screen->m_QualitySlider->SetValue(0.0f);
    EXPECT_EQ(m_Screen->m_iSliderValueAltered, 0);
    EXPECT_TRUE(m_Applied.empty()); // not while the page is open
    Close();
    EXPECT_EQ(m_Applied, std::vector<eQuality>{eQuality::LOW});
    EXPECT_EQ(m_Quality->m_CurrentQuality, eQuality::LOW);
    EXPECT_EQ(Prefs::GetInt(cQualityManager::PREFS_KEY_QUALITY_LEVEL, -1), 0);

    // The next visit starts from the applied quality.
    Open();
    EXPECT_EQ(m_Screen->m_iSliderValueOriginal, 0);
    EXPECT_EQ(m_Screen->m_iSliderValueAltered, 0);
    Close();
    EXPECT_EQ(m_Applied.size(), 1u);
}

TEST_F(SettingsScreenTest, ClosingWithoutMovingTheSliderOrAfterMovingItBackAppliesNothing)
{
    Open();
    Close();
    Open();
    const float start = m_Screen->m_QualitySlider->Value();
    m_Screen->m_QualitySlider->SetValue(start == 0.0f ? 2.0f : 0.0f);
    m_Screen->m_QualitySlider->SetValue(start);
    Close();
    EXPECT_TRUE(m_Applied.empty());
}

TEST_F(SettingsScreenTest, TheSliderValueIsRoundedToTheNearestLevel)
{
    m_Screen->OnQualitySliderChanged(1.4f);
    EXPECT_EQ(m_Screen->m_iSliderValueAltered, 1);
    m_Screen->OnQualitySliderChanged(1.6f);
    EXPECT_EQ(m_Screen->m_iSliderValueAltered, 2);
    m_Screen->OnQualitySliderChanged(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m_Screen->m_iSliderValueAltered, 2);
}

// A switch pressed after the slider moved redraws the page; the quality chosen is still applied.
TEST_F(SettingsScreenTest, ASwitchPressedAfterTheSliderMovedKeepsTheChosenQuality)
{
    Open();
    m_Screen->m_QualitySlider->SetValue(1.0f);
    Press(B::TOGGLE_MUSIC);
    Close();
    EXPECT_EQ(m_Quality->m_CurrentQuality, eQuality::MEDIUM);
}
} // namespace
