#pragma once
// A label that fills itself: the settings switches' On/Off, the bonus-income countdown, the gems of
// the social-page like. It refreshes every frame while m_bUpdateEnabled is set, when its page shows
// (m_bRefreshOnPageTransition) and when asked; with m_bAccesFromManager the UI manager can also set
// it by id (cUIManager::UpdateText). A text without a type is an authoring mistake: it logs once
// and is neither registered nor refreshed, though SetText still works.

#include "engine/Component.h"

#include <string>
#include <string_view>

class Text;

class cTextUpdater : public Component
{
public:
    enum class eText
    {
        NOT_SET = 0,
        SETTINGS_MUSIC = 1,
        SETTINGS_REPLAYKIT = 2,
        SETTINGS_SFX = 3,
        BONUS_INCOME_TIME = 4,
        FACEBOOK_REWARD = 5,
        COUNT = 6,
    };

    eText m_TextType = eText::NOT_SET;
    Text* m_Text = nullptr; // the label on the same object, found on creation
    bool m_bUpdateEnabled = true;
    bool m_bAccesFromManager = false;
    bool m_bRefreshOnPageTransition = false;

    // Runs the text's refresh (nothing until the player record exists).
    void RefreshText();
    void SetText(std::string_view text);
    // The value with a comma before the lowest three digits.
    void SetFormattedNumber(int value);

    // The countdown form of a span in seconds: "00:00" at or below zero, "mm:ss" below an hour,
    // else "hh:mm:ss" with the hours of the day (whole days are not shown).
    static void FormatCountdown(double seconds, std::string& out);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool m_bHasType = false;
    std::string m_sBuffer; // reused so that refreshing every frame does not allocate
};
