/*
 * Shows the player's settings and holds back a graphics quality choice until the settings page
 * starts to leave. The slider only writes m_iSliderValueAltered; TryApplyQualityChanges compares
 * it with m_iSliderValueOriginal and passes a difference to the quality manager. OnEnable sets
 * both to the current quality, so each visit begins with nothing pending. Refresh updates the
 * "disabled" marks from the audio manager, the save data and the preferences.
 */
#include "interface/screens/cSettingsScreen.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/ui/Slider.h"
#include "interface/audio/cAudioManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/screens/ScreenParts.h"

#include <cmath>

// Prefers the live manager's level and falls back to the static lookup, so the page has a value
// even before a manager exists.
int cSettingsScreen::CurrentQuality()
{
    if (const cQualityManager* quality = Main::QualityManager)
    {
        return static_cast<int>(quality->m_CurrentQuality);
    }
    return static_cast<int>(cQualityManager::CurrentOrStoredQuality());
}

void cSettingsScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::SettingsScreen = this;
}

void cSettingsScreen::OnAwake()
{
    Main::SettingsScreen = this;
    FindParts();
    const int quality = CurrentQuality();
    if (m_QualitySlider != nullptr)
    {
        // Set without notifying, and before the listener is added, so placing the handle is not
        // taken for a player's choice.
        m_QualitySlider->SetValueWithoutNotify(static_cast<float>(quality));
        m_QualitySlider->m_OnValueChanged.AddListener([this](float value) { OnQualitySliderChanged(value); });
    }
    m_iSliderValueOriginal = m_iSliderValueAltered = quality;
    if (!m_bSubscribed)
    {
        // The same moment as the game manager's hook; applying twice changes nothing.
        cGameManager::OnPageTransitionOutStarted.Add(this, &cSettingsScreen::OnPageLeaving);
        m_bSubscribed = true;
    }
}

void cSettingsScreen::OnPageLeaving(cPage::ePage page)
{
    if (page == cPage::ePage::SETTINGS_SCREEN)
    {
        TryApplyQualityChanges();
    }
}

void cSettingsScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    using ScreenParts::FindIfMissing;
    FindIfMissing(m_GooglePlayButton, root, "GooglePlayButton");
    FindIfMissing(m_MusicDisabledHolder, root, "MusicDisabled");
    FindIfMissing(m_SoundDisabledHolder, root, "SoundDisabled");
    FindIfMissing(m_HapticDisabledHolder, root, "HapticDisabled");
    FindIfMissing(m_BatterySaverDisabledHolder, root, "BatterySaverDisabled");
    m_QualitySlider =
        m_QualitySlider != nullptr ? m_QualitySlider : ScreenParts::Find<Slider>(root, "QualitySlider");
}

void cSettingsScreen::OnDestroy()
{
    // Taken off the static event, which would otherwise keep a pointer to a destroyed screen.
    cGameManager::OnPageTransitionOutStarted.Remove(this, &cSettingsScreen::OnPageLeaving);
    if (Main::SettingsScreen == this)
    {
        Main::SettingsScreen = nullptr;
    }
}

void cSettingsScreen::OnEnable()
{
    // A new visit: whatever the slider showed before, the choice starts from the applied quality.
    m_iSliderValueOriginal = m_iSliderValueAltered = CurrentQuality();
    Refresh();
}

void cSettingsScreen::Refresh()
{
    m_iSliderValueOriginal = CurrentQuality();
    // A negative value means no choice has been made. A choice already pending is left alone, so a
    // refresh in the middle of a visit does not discard it.
    if (m_iSliderValueAltered < 0)
    {
        m_iSliderValueAltered = m_iSliderValueOriginal;
    }
    ScreenParts::SetActive(m_GooglePlayButton, true);

    const cAudioManager* audio = Main::AudioManager;
    // Without an audio manager both marks stay hidden, since there is no setting to report.
    ScreenParts::SetActive(m_MusicDisabledHolder, audio != nullptr && !audio->IsMusicEnabled());
    ScreenParts::SetActive(m_SoundDisabledHolder, audio != nullptr && !audio->IsAudioEnabled());

    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    ScreenParts::SetActive(
        m_HapticDisabledHolder,
        player != nullptr &&
            player->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED));

    // A preference never written reads as 0, so the battery saver then counts as off and its mark
    // is shown.
    ScreenParts::SetActive(m_BatterySaverDisabledHolder,
                           Prefs::GetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER, 0) == 0);
}

void cSettingsScreen::OnQualitySliderChanged(float value)
{
    // NaN and infinity have no usable rounded value, so they are ignored and the last choice
    // stands. Other values go to the nearest whole level: 1.6 becomes 2.
    if (std::isfinite(value))
    {
        m_iSliderValueAltered = static_cast<int>(std::lround(value));
    }
}

void cSettingsScreen::TryApplyQualityChanges()
{
    if (m_iSliderValueAltered < 0 || m_iSliderValueAltered == m_iSliderValueOriginal)
    {
        return;
    }
    // Recorded before the manager is called, so a repeated call finds no difference. With original
    // 1 and altered 2, the first call applies 2 and the next returns early.
    m_iSliderValueOriginal = m_iSliderValueAltered;
    if (Main::QualityManager != nullptr)
    {
        Main::QualityManager->SetQualityLevel(m_iSliderValueAltered);
    }
}
