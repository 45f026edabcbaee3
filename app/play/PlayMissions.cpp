/*
 * Moves mission collecting forward by at most one tap per call, picked from the game's current
 * state. The title screen leads to the missions page, where collecting comes before changing tab
 * and changing tab before leaving. No progress is stored here, so the caller repeats the call and
 * each one reads the state afresh.
 */
#include "app/play/PlayMissions.h"

#include "app/play/ScreenPoints.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "features/missions/cMissionManager.h"
#include "features/missions/cMissionScreen.h"
#include "interface/pages/cUIManager.h"

#include <optional>

namespace
{
using B = cButton::eButton;

// A mission of either side has a reward waiting (read from the missions themselves, so the main
// view knows it before the page is open).
bool AnyRewardReady()
{
    const cMissionManager* missions = Main::MissionManager;
    if (missions == nullptr)
    {
        return false;
    }
    for (const cMissionData& mission : missions->m_AllMissions)
    {
        if (mission.NeedsCollecting(false) || mission.NeedsCollecting(true))
        {
            return true;
        }
    }
    return Main::MissionScreen != nullptr && Main::MissionScreen->AnyMissionsNeedCollecting(true);
}

// False means nothing was tapped, which lets callers chain presses with || and still make only
// one.
bool Press(const std::function<void(const Vec2&)>& tap, ScreenPoints::ButtonFinder& buttons, B id)
{
    const std::optional<Vec2> point = buttons.VisibleButton(id);
    if (!point || !ScreenPoints::OnScreen(*point))
    {
        return false;
    }
    tap(*point);
    return true;
}
} // namespace

namespace PlayMissions
{
bool CollectFinished(const std::function<void(const Vec2&)>& tap, ScreenPoints::ButtonFinder& buttons,
                     int& collected)
{
    cUIManager* ui = Main::UIManager;
    const cGameManager* game = Main::GameManager;
    if (ui == nullptr || game == nullptr || ui->IsTransitioning())
    {
        return false;
    }
    if (game->m_State == cGameManager::eState::TITLE_SCREEN)
    {
        // Rewards are checked first, so the page is not opened for nothing.
        return AnyRewardReady() && Press(tap, buttons, B::MISSION_SCREEN_ENTER);
    }
    const cMissionScreen* page = Main::MissionScreen;
    if (game->m_State != cGameManager::eState::MISSION_SCREEN || page == nullptr)
    {
        return false;
    }
    // The count goes up on the press itself, without waiting for the reward to arrive.
    if (Press(tap, buttons, B::MISSION_COLLECT) || Press(tap, buttons, B::MISSION_REWARD_PANEL_COLLECT))
    {
        ++collected;
        return true;
    }
    const bool daily = page->m_eTab == cMissionScreen::eTab::Daily;
    // The negated flag asks about the tab not showing: on the daily tab it passes false, and the
    // standard tab is pressed if that side has a reward.
    if (page->AnyMissionsNeedCollecting(!daily) &&
        Press(tap, buttons, daily ? B::MISSION_TAB_STANDARD : B::MISSION_TAB_DAILY))
    {
        return true;
    }
    return Press(tap, buttons, B::MISSION_SCREEN_LEAVE);
}
} // namespace PlayMissions
