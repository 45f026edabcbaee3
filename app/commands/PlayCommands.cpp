// `play SECONDS`: a simple player plays for that much game time through the real input path (see
// AutoPlayer): it closes popups, opens boxes, serves seated customers the tier they ask for and
// merges pairs, resting half a second when there is nothing to do. At the end it prints what it did
// on standard error, with the coins credited meanwhile by source (serving, level rewards, other).

#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"
#include "app/play/AutoPlayer.h"

#include <fmt/format.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{
// The longest a single play may last (a week of game time).
constexpr double MAX_SECONDS = 7.0 * 24.0 * 3600.0;

std::string Play(ScriptRunner::Context& c, const std::vector<std::string>& a, bool run)
{
    if (auto e = ScriptArgs::Count(a, 1, 1, "play SECONDS"); !e.empty())
    {
        return e;
    }
    double seconds = 0;
    if (!ScriptArgs::Number(a[0], seconds) || seconds < 0 || seconds > MAX_SECONDS)
    {
        return "play needs seconds of game time (up to a week), not '" + a[0] + "'";
    }
    if (!run)
    {
        return {};
    }
    AutoPlayer player(c.m_fDeltaTime, c.m_RunFrame);
    player.Play(seconds);
    const AutoPlayer::Counts& counts = player.GetCounts();
    constexpr bool DECIMAL = true;
    std::cerr << fmt::format(
        "play {} s: {} boxes opened, {} customers served, {} merges, {} cakes bought, {} popups closed, "
        "{} missions collected, {} free wheel spins, {} balloons popped; "
        "coins {} from serving, {} from level rewards, {} other\n",
        a[0], counts.m_iBoxesOpened, counts.m_iServes, counts.m_iMerges, counts.m_iCakesBought,
        counts.m_iPopupsClosed, counts.m_iMissionsCollected, counts.m_iWheelSpins, counts.m_iBalloonsPopped,
        counts.m_CoinsFromServing.GenerateText(DECIMAL), counts.m_CoinsFromLevelRewards.GenerateText(DECIMAL),
        counts.m_CoinsFromOther.GenerateText(DECIMAL));
    std::cerr << fmt::format("play {} s: {} upgrade purchases, {} upgrades owned: {}\n", a[0],
                             counts.m_iUpgradesBought, PlayUpgrades::OwnedUpgrades(),
                             PlayUpgrades::OwnedUpgradeNames());
    std::cerr << fmt::format("play {} s: {} tutorial moves, tutorials: {}\n", a[0], counts.m_iTutorialMoves,
                             player.TutorialsSeen());
    return {};
}
} // namespace

void RegisterPlayCommands()
{
    ScriptRunner::RegisterCommand("play", Play);
}
