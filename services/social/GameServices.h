#pragma once
// The one place the game reaches the platform's game services. Until a platform agent is set the
// agent is a do-nothing one, so callers never test for it. The agent is not owned here: a platform
// agent is a scene component and sets itself back to none when it goes.

#include "services/social/GameServicesAgent.h"

#include <functional>
#include <vector>

class IService;

class GameServices
{
public:
    static constexpr const char* GameCenterSocialName = "GameCenter";
    static constexpr const char* GooglePlaySocialName = "GooglePlay";
    static constexpr const char* GameCircleSocialName = "GameCircle";

    // The current agent (never null).
    static GameServicesAgent& Agent();
    // Makes an agent current; null goes back to the do-nothing agent. A second platform agent while
    // one is current is an error and the first one stays.
    static void SetAgent(GameServicesAgent* agent);
    // True when a platform agent is current.
    static bool AgentSet();
    // Runs the action once an agent is set (at once when one is).
    static void DoAfterAgentIsSet(std::function<void()> action);
    // The current agent seen as a social-play service.
    static IService& SocialPlayAdapter();

private:
    static GameServicesAgent* s_Agent;
    static std::vector<std::function<void()>> s_WaitingList;
};
