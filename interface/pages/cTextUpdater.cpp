/*
 * Fills a label from the player record, the app or the game configuration, according to its text
 * type. Awake finds the label and marks the updater as typed, Start decides whether Update keeps
 * running and does the first refresh, and RefreshText does the work for all callers. Numbers are
 * built in one member string that is reused from refresh to refresh.
 */
#include "interface/pages/cTextUpdater.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cGlobalData.h"
#include "core/utils/cLocalization.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "interface/pages/cUIManager.h"
#include "platform/app/ZovApp.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace
{
using ePlayerSettings = cSaveDataPlayer::ePlayerSettings;

// These are localization terms, looked up at each refresh, not the words shown.
constexpr std::string_view TERM_ON = "UI/General/On";
constexpr std::string_view TERM_OFF = "UI/General/Off";
constexpr std::string_view TERM_NA = "UI/General/NA";
} // namespace

void cTextUpdater::FormatCountdown(double seconds, std::string& out)
{
    out.clear();
    // Written as a negation so that NaN also ends here and gives "00:00".
    if (!(seconds > 0.0))
    {
        out = "00:00";
        return;
    }
    // Whole seconds of the span, as a time span's parts are read.
    const long long total = static_cast<long long>(std::floor(seconds));
    // The parts wrap like a clock: 90061 seconds is 25 h 1 min 1 s, so the hours become 25 % 24 =
    // 1 and the label reads "01:01:01".
    const long long hours = (total / 3600) % 24;
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    if (total < 0)
    {
        // A span too long to count in whole seconds: the general formatter writes the parts' signs.
        fmt::format_to(std::back_inserter(out), "{:02}:{:02}", minutes, secs);
        return;
    }
    // Each part is below 100, so two digits hold it; written by hand as the label runs every frame.
    std::array<char, 8> text{};
    std::size_t length = 0;
    auto appendTwoDigits = [&text, &length](long long part)
    {
        text[length++] = static_cast<char>('0' + part / 10);
        text[length++] = static_cast<char>('0' + part % 10);
    };
    // Tests the whole span, not the wrapped hours: exactly one day has hours of 0 but must still
    // read "00:00:00" in three parts.
    if (total >= 3600)
    {
        appendTwoDigits(hours);
        text[length++] = ':';
    }
    appendTwoDigits(minutes);
    text[length++] = ':';
    appendTwoDigits(secs);
    out.assign(text.data(), length);
}

void cTextUpdater::Awake()
{
    // Found before the type check, so that SetText and SetFormattedNumber also work on a text
    // without a type.
    m_Text = GetGameObject()->GetComponent<Text>();
    if (m_TextType == eText::NOT_SET)
    {
        Log::Error("Text type not set!{}", GetGameObject()->Name());
        return;
    }
    m_bHasType = true;
    m_sBuffer.reserve(16);
    if (m_bAccesFromManager && Main::UIManager != nullptr)
    {
        Main::UIManager->RegisterText(m_TextType, this);
    }
}

void cTextUpdater::Start()
{
    if (!m_bHasType)
    {
        return;
    }
    // Disabling the component stops Update, so the refresh below is then the only automatic one
    // here.
    SetEnabled(m_bUpdateEnabled);
    RefreshText();
}

void cTextUpdater::Update()
{
    if (m_bHasType)
    {
        RefreshText();
    }
}

void cTextUpdater::RefreshText()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (m_Text == nullptr || player == nullptr || !m_bHasType)
    {
        return;
    }
    switch (m_TextType)
    {
    case eText::SETTINGS_MUSIC:
        // The audio and effects settings are stored as "disabled" flags and the replay one as
        // "enabled", hence the opposite order of the terms.
        m_Text->SetText(cLocalization::GetTranslation(
            player->GetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO) ? TERM_OFF : TERM_ON));
        break;
    case eText::SETTINGS_REPLAYKIT:
        if (Main::ZovApp != nullptr && Main::ZovApp->IsReplayKitAvailable())
        {
            m_Text->SetText(cLocalization::GetTranslation(
                player->GetPlayerSetting(ePlayerSettings::PLAYER_HAS_ENABLED_REPLAYKIT) ? TERM_ON
                                                                                        : TERM_OFF));
        }
        else
        {
            m_Text->SetText(cLocalization::GetTranslation(TERM_NA));
        }
        break;
    case eText::SETTINGS_SFX:
        m_Text->SetText(cLocalization::GetTranslation(
            player->GetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_SFX) ? TERM_OFF : TERM_ON));
        break;
    case eText::BONUS_INCOME_TIME:
        // The stamp lies in the future while the bonus runs, so the stamp minus now is the time
        // left.
        FormatCountdown(player->GetBonusIncomeTimeStamp().SecondsSince(Clock::Now()), m_sBuffer);
        m_Text->SetText(m_sBuffer);
        break;
    case eText::FACEBOOK_REWARD:
        if (Main::GameManager != nullptr)
        {
            m_sBuffer.clear();
            fmt::format_to(std::back_inserter(m_sBuffer), "{}",
                           Main::GameManager->m_Configuration.m_FacebookLikeGems);
            m_Text->SetText(m_sBuffer);
        }
        break;
    default:
        break;
    }
}

void cTextUpdater::SetText(std::string_view text)
{
    if (m_Text != nullptr)
    {
        m_Text->SetText(text);
    }
}

void cTextUpdater::SetFormattedNumber(int value)
{
    if (m_Text != nullptr)
    {
        m_Text->SetText(cGlobalData::GetFormattedNumber(value));
    }
}
