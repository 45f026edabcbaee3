#pragma once
// The settings page (page SETTINGS_SCREEN; Main.SettingsScreen): the looks of the music, sound,
// haptics and battery-saver switches, and the quality slider.
//
// Rules:
// - The switches themselves are button commands (TOGGLE_MUSIC, TOGGLE_SFX, SETTINGS_HAPTICS_TOGGLE,
//   SETTINGS_TOGGLE_BATTERY_SAVER) that flip the setting and then call Refresh; this page only draws
//   their state: music and sound from the audio manager's switches, haptics from the player setting
//   PLAYER_HAS_HAPTIC_DISABLED, the battery saver from the preference "prefs_key_battery_saver"
//   (off when 0 or never written).
// - The quality chosen on the slider is applied only when the page starts hiding, and only when it
//   differs from the quality applied when the page opened: closing without moving the slider, or
//   moving it away and back, applies nothing. The page listens for its own hiding as well as being
//   told by the game manager's hook; the second call finds nothing left to apply.
// - A switch pressed while the page is open re-reads the applied quality but keeps the slider's
//   choice, so a quality chosen before a switch is still applied on close.
// - The parts are found by name below the script's object when the page is created:
//   "GooglePlayButton", "MusicDisabled", "SoundDisabled", "HapticDisabled", "BatterySaverDisabled"
//   (the look of each switch when it is off) and "QualitySlider". All are optional.

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "interface/pages/cPage.h"

class GameObject;
class Slider;

class cSettingsScreen : public Component, public IAwake
{
public:
    GameObject* m_GooglePlayButton = nullptr;
    GameObject* m_MusicDisabledHolder = nullptr;
    GameObject* m_SoundDisabledHolder = nullptr;
    GameObject* m_HapticDisabledHolder = nullptr;
    GameObject* m_BatterySaverDisabledHolder = nullptr;
    Slider* m_QualitySlider = nullptr;
    // The quality applied, and the one chosen on the slider (-1 until the page is created).
    int m_iSliderValueOriginal = -1;
    int m_iSliderValueAltered = -1;

    // Redraws the switches (the switch commands call it after flipping their setting).
    void Refresh();
    // The slider's change listener: the chosen quality is the whole number nearest to the value.
    void OnQualitySliderChanged(float value);
    // The game manager's hook when the page starts hiding: applies a changed quality.
    void TryApplyQualityChanges();

    // The quality the quality manager applies now (the stored choice when it does not exist yet).
    static int CurrentQuality();

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void FindParts();
    // Handler of cGameManager::OnPageTransitionOutStarted: the settings page starts hiding.
    void OnPageLeaving(cPage::ePage page);

    bool m_bSubscribed = false;
};
