#pragma once
// The button component: every interface button that runs a game command carries one, naming the
// command with an eButton id. A press (a tap on the interface button, or the back key when the
// button answers it) runs the common steps and then the command, both from the single command
// table of cButtonCommands:
//   1. nothing at all while the game manager changes state;
//   2. the haptic tick BUTTON (not for the haptics switch itself);
//   3. the sound BUTTON_PRESS (not for the sounds switch itself, which plays it after the toggle);
//   4. the touch in progress on the board is forgotten;
//   5. the tutorial's idle timer restarts;
//   6. the command of the id.

#include "engine/Component.h"
#include "platform/app/IUIBackButtonListener.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Button;

class cButton final : public Component, public IUIBackButtonListener
{
public:
    // The command ids. 26, 27, 50, 67, 95, 105 and 110 are reserved: no button uses them.
    enum class eButton : std::int32_t
    {
        NOT_SET = 0,
        GAME_RESULT_SHARE = 1,
        SHARE_CHARACTER_SHARE = 2,
        FB_INVITE = 3,
        FREE_SLOT_1 = 4,
        FREE_SLOT_2 = 5,
        FREE_SLOT_3 = 6,
        RATE_ME_SCREEN_OK = 7,
        RATE_ME_SCREEN_LATER = 8,
        ALLOW_NOTIFICATIONS_OK = 9,
        ALLOW_NOTIFICATIONS_LATER = 10,
        TOGGLE_REPLAY_KIT = 11,
        TOGGLE_MUSIC = 12,
        TOGGLE_SFX = 13,
        SETTINGS_SCREEN_ENTER = 14,
        MISSION_SCREEN_LEAVE = 15,
        CREDITS_SCREEN_ENTER = 16,
        CREDITS_SCREEN_LEAVE = 17,
        NATIVE_SERVICE_LOGIN = 18,
        SHOW_LEADERBOARDS = 19,
        SHARE_CHARACTER_LEAVE = 20,
        VIEW_ACHIEVEMENTS = 21,
        SETTINGS_SCREEN_LEAVE = 22,
        PROFILE_SCREEN_ENTER = 23,
        ADS_NO_THANKS = 24,
        ADS_WATCH_AD = 25,
        NO_ADS_OK = 28,
        NO_ADS_SKIP = 29,
        MISSION_SCREEN_ENTER = 30,
        BALLOON_SCREEN_ENTER = 31,
        BALLOON_SCREEN_EXIT = 32,
        GEM_STORE_ENTER = 33,
        PROFILE_SCREEN_LEAVE = 34,
        DEBUG_MONEY = 35,
        LANGUAGE_SELECT_ENTER = 36,
        LANGUAGE_SELECT_LEAVE = 37,
        TEST_ADS_SCREEN_ENTER = 38,
        TEST_ADS_SCREEN_LEAVE = 39,
        TEST_ADS_SHOW_INTERSTITIAL = 40,
        TEST_ADS_SHOW_VIDEO_UNAVAILABLE = 41,
        TEST_ADS_SHOW_VIDEO_UNAVAILABLE_FALLBACK = 42,
        TEST_ADS_RESET_INTERSTITIAL = 43,
        TEST_ADS_SHOW_VIDEO = 44,
        TEST_ADS_TOGGLE_BANNER_TOP = 45,
        TEST_ADS_TOGGLE_BANNER_BOTTOM = 46,
        FREE_SLOT_4 = 47,
        TEST_ADS_SHOW_OFFERWALL = 48,
        TEST_ADS_RESET_BANNERS = 49,
        FREE_SLOT_5 = 51,
        SHOW_DEBUG_INFO = 52,
        SHOW_DEBUG_MENU = 53,
        SHOW_DEBUG_VISUALISERS = 54,
        SHOW_DEBUG_CONSOLE = 55,
        SHOW_DEBUG_HISTORY = 56,
        TEST_ADS_SHOW_NETWORKS = 57,
        GEM_STORE_LEAVE = 58,
        BALLOON_PURCHASE = 59,
        BALLOON_WATCH_AD = 60,
        SETTINGS_HAPTICS_TOGGLE = 61,
        STORE_ENTER = 62,
        STORE_LEAVE = 63,
        BONUS_INCOME_ENTER = 64,
        BONUS_INCOME_EXIT = 65,
        RATE_ME_SCREEN_DENIED = 66,
        ACCEPT_PRIVACY = 68,
        SHOW_PRIVACY_POLICY = 69,
        RATE_ME_PROMPT_YES = 70,
        RATE_ME_PROMPT_NO = 71,
        SETTINGS_TOGGLE_BATTERY_SAVER = 72,
        DEBUG_AD_LOCATIONS_ENTER = 73,
        DEBUG_AD_LOCATIONS_LEAVE = 74,
        DEBUG_AD_LOCATIONS_TOGGLE = 75,
        STORE_WATCH_VIDEO_AD = 76,
        BONUS_INCOME_WATCH_VIDEO = 77,
        WELCOME_BACK_WATCH_VIDEO = 78,
        CROSS_PROMO_VIDEO_TAPPED = 79,
        WELCOME_BACK_SPEND_PREMIUM = 80,
        WELCOME_BACK_EXIT = 81,
        NEW_TIER_EXIT = 82,
        NEW_TIER_SHARE = 83,
        LEVEL_UP_EXIT = 84,
        CURRENCY_EXCHANGE_ENTER = 85,
        CURRENCY_EXCHANGE_EXIT = 86,
        CURRENCY_EXCHANGE_EXCHANGE = 87,
        CURRENCY_EXCHANGE_MIN = 88,
        CURRENCY_EXCHANGE_MAX = 89,
        CURRENCY_EXCHANGE_MINUS = 90,
        CURRENCY_EXCHANGE_PLUS = 91,
        UPGRADE_CHANCE_POPUP_EXIT = 92,
        UPGRADE_CHANCE_POPUP_WATCH_AD = 93,
        UPGRADE_CHANCE_POPUP_PURCHASE = 94,
        SPINNER_ENTER = 96,
        SPINNER_LEAVE = 97,
        BONUS_INCOME_PURCHASE = 98,
        SPINNER_BUY_SPIN = 99,
        SPINNER_WATCH_AD = 100,
        BANNER_TAP_TO_CONTINUE = 101,
        FACEBOOK_LIKE = 102,
        UPGRADE_UNLOCKED_POPUP_EXIT = 103,
        PURCHASE_SUCCESSFUL_POPUP_EXIT = 104,
        BALLOON_MYSTERY_BOXES_BOX_TAP = 106,
        STORE_ENTER_LIKES = 107,
        QB_DISABLED = 108,
        UPDATE_CLOSE = 109,
        // The missions page: a card's collect button, the tab's collect-all button, the daily
        // reward panel's button and the two tabs.
        MISSION_COLLECT = 111,
        MISSION_COLLECT_ALL = 112,
        MISSION_REWARD_PANEL_COLLECT = 113,
        MISSION_TAB_STANDARD = 114,
        MISSION_TAB_DAILY = 115,
        DECLINE_PRIVACY = 116,
        // The upgrade-unlock popup's skip and video buttons, an upgrade card's buy and video buttons.
        UPGRADE_UNLOCKED_POPUP_SKIP = 117,
        UPGRADE_UNLOCKED_POPUP_WATCH_AD = 118,
        STORE_UPGRADE_BUY = 119,
        STORE_UPGRADE_WATCH_AD = 120,
        // The chef page's continue button (the whole page is the button).
        CHEF_CONTINUE = 121,
        COUNT = 122,
    };

    // The enumerator name of an id ("STORE_ENTER"); a reserved or unknown value gives its number.
    static std::string ButtonName(eButton button);
    // The id of an enumerator name; none for an unknown name (reserved ids have no name).
    static std::optional<eButton> ParseButton(std::string_view name);

    // Template data.
    eButton m_Button = eButton::NOT_SET;
    bool m_RespondToBackButton = false;
    bool m_bAccessButtonGlobally = false;

    // The interface button on the same object, found when the component is created.
    Button* m_ButtonComponent = nullptr;

    // Runs the common steps and the button's command (bound to the button's click).
    void ButtonPressed();

    // IUIBackButtonListener: registered with the back-key manager while enabled, when the button
    // answers the back key. A press is taken only by an active, interactable button while no page
    // moves; it then runs ButtonPressed.
    void RegisterBackButton() override;
    void DeregisterBackButton() override;
    bool BackButtonPressed() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
