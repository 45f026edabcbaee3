// Script commands of the game services and social play:
// `game-services answer success|fail|cancel`: how the game-services plug-in answers the next
// sign-ins (what the person does on the platform's sign-in screen).
// `game-services sign-in`, `game-services sign-out`: the profile page's sign-in button as it acts
// while signed out or signed in (NATIVE_SERVICE_LOGIN), then a frame.
// `high-score N`: the player reaches a new high score of N (cSaveDataPlayer::TrySetHighScore), which
// goes to the board "Main", then a frame.

#include "app/ScriptRunner.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "native/NativeServices.h"
#include "services/social/GameServices.h"

#include <charconv>
#include <vector>

namespace
{
using Args = std::vector<std::string>;
using Context = ScriptRunner::Context;

constexpr const char* GAME_SERVICES_USAGE =
    "usage: game-services answer success|fail|cancel | sign-in | sign-out";

std::string GameServicesCommand(Context& c, const Args& a, bool run)
{
    if (a.size() == 2 && a[0] == "answer")
    {
        if (a[1] != "success" && a[1] != "fail" && a[1] != "cancel")
        {
            return GAME_SERVICES_USAGE;
        }
        if (run)
        {
            NativeServices::GameServices().SetSignInOutcome(
                a[1] == "success" ? GameServicesPlugin::eSignIn::SUCCESS
                : a[1] == "fail"  ? GameServicesPlugin::eSignIn::FAIL
                                  : GameServicesPlugin::eSignIn::CANCEL);
        }
        return {};
    }
    if (a.size() != 1 || (a[0] != "sign-in" && a[0] != "sign-out"))
    {
        return GAME_SERVICES_USAGE;
    }
    if (run)
    {
        if (a[0] == "sign-in")
        {
            GameServices::Agent().DoLogInButtonAction();
        }
        else
        {
            GameServices::Agent().DoLogOutButtonAction();
        }
        c.m_RunFrame();
    }
    return {};
}

std::string HighScore(Context& c, const Args& a, bool run)
{
    std::int32_t score = 0;
    if (a.size() != 1 || std::from_chars(a[0].data(), a[0].data() + a[0].size(), score).ec != std::errc{} ||
        score < 0)
    {
        return "usage: high-score N (a whole number, 0 or more)";
    }
    if (!run)
    {
        return {};
    }
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (player == nullptr)
    {
        return "high-score: the game has no player record yet";
    }
    player->TrySetHighScore(score);
    c.m_RunFrame();
    return {};
}
} // namespace

void RegisterSocialCommands()
{
    ScriptRunner::RegisterCommand("game-services", GameServicesCommand);
    ScriptRunner::RegisterCommand("high-score", HighScore);
}
