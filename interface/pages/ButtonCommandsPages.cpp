// The commands of the interface's own pages: settings, credits, language, profile, the screenshots
// and the closing buttons of the interface's popups.

#include "core/Main.h"
#include "core/cEventManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "features/rewards/cRewardManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/ButtonCalls.h"
#include "interface/pages/ButtonCommandGroups.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/cScreenShotHelper.h"
#include "interface/presentation/iOSHapticFeedback.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cSettingsScreen.h"

#include <array>

namespace ButtonCommandGroups
{
namespace
{
using namespace ButtonCalls;
using B = cButton::eButton;
using ePage = cPage::ePage;
using ePopup = cPopupManager::ePopup;
using eState = cGameManager::eState;
using eSetting = cSaveDataPlayer::ePlayerSettings;

// Takes a picture through the helper that AddPageSystem puts on the interface camera's object. The
// number is handed on unchanged: 1 for a game result, 2 for a character, the button's own id for a
// new tier.
void Screenshot(int number)
{
    // The UI manager, its camera and the helper may each be missing; then no picture is taken and
    // the calling command carries on.
    GameObject* camera = Main::UIManager != nullptr ? Main::UIManager->m_UICamera : nullptr;
    if (cScreenShotHelper* helper = camera != nullptr ? camera->GetComponent<cScreenShotHelper>() : nullptr)
    {
        helper->TakeScreenshot(number);
    }
}

// Belongs after the setting is flipped: called earlier, it would refresh the screen while the old
// value still stands.
void RefreshSettings()
{
    if (Main::SettingsScreen != nullptr)
    {
        Main::SettingsScreen->Refresh();
    }
}

void GameResultShare(cButton&)
{
    Screenshot(1);
}

void ShareCharacterShare(cButton&)
{
    Screenshot(2);
}

void ToggleMusic(cButton&)
{
    // Without player save data there is no setting to invert, so neither the audio nor the
    // settings screen is touched.
    if (Main::SaveDataPlayer() == nullptr)
    {
        return;
    }
    // The setting says "disabled": its previous value is true exactly when music comes back on.
    const bool switchedOn = InvertSetting(eSetting::PLAYER_HAS_DISBLED_AUDIO);
    // The setting is already inverted at this point, so without an audio manager the new choice
    // still stands and only the live switch is skipped.
    if (Main::AudioManager != nullptr)
    {
        Main::AudioManager->ToggleMusicGlobal(switchedOn);
    }
    RefreshSettings();
}

// The row of this command clears m_bPressSound, so Run plays nothing and the sound at the end is
// the press's only one. Played before the toggle, it would follow the old setting.
void ToggleSfx(cButton&)
{
    if (Main::SaveDataPlayer() != nullptr)
    {
        // As with music, the old "disabled" value comes back: if it was true, the setting becomes
        // false and sounds are switched on with true.
        const bool switchedOn = InvertSetting(eSetting::PLAYER_HAS_DISBLED_SFX);
        if (Main::AudioManager != nullptr)
        {
            Main::AudioManager->ToggleSoundsGlobal(switchedOn);
        }
        RefreshSettings();
    }
    PlayPressSound(); // heard only when sounds have just come on
}

void SettingsScreenEnter(cButton&)
{
    BottomBar(eState::SETTINGS_SCREEN);
}

void SettingsScreenLeave(cButton&)
{
    BottomBar(eState::PROFILE_SCREEN); // the settings are reached from the profile
}

void ProfileScreenEnter(cButton&)
{
    // While the banner page is active or a tutorial runs, the state is not requested, although Run
    // has already given the feedback and reset the input.
    if (!IsPageActive(ePage::BANNER_SCREEN) && !AnyTutorialActive())
    {
        BottomBar(eState::PROFILE_SCREEN);
    }
}

void ProfileScreenLeave(cButton&)
{
    BottomBar(eState::TITLE_SCREEN);
}

void SettingsHapticsToggle(cButton&)
{
    if (Main::SaveDataPlayer() == nullptr)
    {
        return;
    }
    // The negation turns the previous value into the new one: with haptics on, the setting was
    // false, InvertSetting returns false and disabled becomes true.
    const bool disabled = !InvertSetting(eSetting::PLAYER_HAS_HAPTIC_DISABLED);
    iOSHapticFeedback::Instance()->ToggleHaptic(disabled);
    if (!disabled)
    {
        // Run gives no tick for this button, as its row clears m_bHapticTick. This one has to
        // follow ToggleHaptic, so that it falls under the new setting.
        TriggerButtonHaptic(); // the player feels haptics come back
    }
    RefreshSettings();
}

// This switch is kept in Prefs rather than in the player's save, so it works without save data.
void SettingsToggleBatterySaver(cButton&)
{
    const char* key = cQualityManager::PREFS_KEY_BATTERY_SAVER;
    if (!Prefs::HasKey(key))
    {
        Prefs::SetInt(key, 0);
    }
    // 0 becomes 1 and any other value becomes 0. On the first press the missing key is stored as 0
    // above and then turned into 1 here.
    Prefs::SetInt(key, Prefs::GetInt(key, 0) == 0 ? 1 : 0);
    if (Main::QualityManager != nullptr)
    {
        // Runs after the new value is stored, so that the frame rate is worked out with it in
        // place.
        Main::QualityManager->UpdateTargetFrameRate();
    }
    RefreshSettings();
}

void NewTierExit(cButton&)
{
    // Without a game manager no state change is requested, but the popup still closes, so the
    // player is not stuck in it.
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->StartStateAfterAds("TierUpLeave", eState::TITLE_SCREEN);
    }
    ClosePopup(ePopup::NEW_TIER);
}

void NewTierShare(cButton&)
{
    // Once the share reward has been received, a press takes no picture, queues no second reward
    // and leaves the popup open.
    if (Main::NewTierScreen != nullptr && Main::NewTierScreen->m_bReceivedShareReward)
    {
        return;
    }
    Screenshot(static_cast<int>(B::NEW_TIER_SHARE));
    if (Main::RewardManager != nullptr)
    {
        Main::RewardManager->QueueReward(cRewardManager::eRewards::SHARE);
    }
    ClosePopup(ePopup::NEW_TIER);
}

void LevelUpExit(cButton&)
{
    // -1 means that no banner style waits for the popup to close. With any other value, such as 3,
    // the title screen is not requested here and the press only closes the popup.
    const bool bannerOnClose =
        Main::LevelUpScreen != nullptr && Main::LevelUpScreen->m_UnlockBannerStyleOnClose != -1;
    if (!bannerOnClose && Main::GameManager != nullptr)
    {
        Main::GameManager->StartStateAfterAds("LevelUpLeave", eState::TITLE_SCREEN);
    }
    ClosePopup(ePopup::LEVEL_UP);
}

void BannerTapToContinue(cButton&)
{
    if (Main::BannerScreen != nullptr)
    {
        Main::BannerScreen->OnTapToContinue();
    }
}

void PurchaseSuccessfulPopupExit(cButton&)
{
    // The popup is closed before the event is raised, so listeners run after the close call.
    ClosePopup(ePopup::PURCHASE_SUCCESSFUL);
    cEventManager::OnPurchaseSuccessCollected.Raise();
}

void UpdateClose(cButton&)
{
    ClosePopup(ePopup::UPDATE);
}

// The order of the rows is free, because Assemble places each one at the index of its id; an id
// must not appear in another group too. The two rows written out in full are the switches that
// turn off one part of the common feedback.
constexpr std::array ROWS = {
    Row(B::GAME_RESULT_SHARE, "GAME_RESULT_SHARE", GameResultShare),
    Row(B::SHARE_CHARACTER_SHARE, "SHARE_CHARACTER_SHARE", ShareCharacterShare),
    Row(B::TOGGLE_MUSIC, "TOGGLE_MUSIC", ToggleMusic),
    cButtonCommands::sEntry{
        .m_Button = B::TOGGLE_SFX, .m_sName = "TOGGLE_SFX", .m_Command = ToggleSfx, .m_bPressSound = false},
    Row(B::SETTINGS_SCREEN_ENTER, "SETTINGS_SCREEN_ENTER", SettingsScreenEnter),
    PageRow(B::CREDITS_SCREEN_ENTER, "CREDITS_SCREEN_ENTER", Hide(ePage::SETTINGS_SCREEN),
            Show(ePage::CREDITS_SCREEN)),
    PageRow(B::CREDITS_SCREEN_LEAVE, "CREDITS_SCREEN_LEAVE", Hide(ePage::CREDITS_SCREEN),
            Show(ePage::SETTINGS_SCREEN)),
    FeedbackOnly(B::SHARE_CHARACTER_LEAVE, "SHARE_CHARACTER_LEAVE"),
    Row(B::SETTINGS_SCREEN_LEAVE, "SETTINGS_SCREEN_LEAVE", SettingsScreenLeave),
    Row(B::PROFILE_SCREEN_ENTER, "PROFILE_SCREEN_ENTER", ProfileScreenEnter),
    Row(B::PROFILE_SCREEN_LEAVE, "PROFILE_SCREEN_LEAVE", ProfileScreenLeave),
    PageRow(B::LANGUAGE_SELECT_ENTER, "LANGUAGE_SELECT_ENTER", Show(ePage::LANGUAGE_SELECT_SCREEN)),
    PageRow(B::LANGUAGE_SELECT_LEAVE, "LANGUAGE_SELECT_LEAVE", Hide(ePage::LANGUAGE_SELECT_SCREEN)),
    cButtonCommands::sEntry{.m_Button = B::SETTINGS_HAPTICS_TOGGLE,
                            .m_sName = "SETTINGS_HAPTICS_TOGGLE",
                            .m_Command = SettingsHapticsToggle,
                            .m_bHapticTick = false},
    Row(B::SETTINGS_TOGGLE_BATTERY_SAVER, "SETTINGS_TOGGLE_BATTERY_SAVER", SettingsToggleBatterySaver),
    Row(B::NEW_TIER_EXIT, "NEW_TIER_EXIT", NewTierExit),
    Row(B::NEW_TIER_SHARE, "NEW_TIER_SHARE", NewTierShare),
    Row(B::LEVEL_UP_EXIT, "LEVEL_UP_EXIT", LevelUpExit),
    Row(B::BANNER_TAP_TO_CONTINUE, "BANNER_TAP_TO_CONTINUE", BannerTapToContinue),
    Row(B::PURCHASE_SUCCESSFUL_POPUP_EXIT, "PURCHASE_SUCCESSFUL_POPUP_EXIT", PurchaseSuccessfulPopupExit),
    Row(B::UPDATE_CLOSE, "UPDATE_CLOSE", UpdateClose),
};
} // namespace

Rows Pages()
{
    return ROWS;
}
} // namespace ButtonCommandGroups
