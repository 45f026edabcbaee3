#include "services/social/GameServices.h"

#include "services/social/NoGameServicesAgent.h"

namespace
{
NoGameServicesAgent& NoAgent()
{
    static NoGameServicesAgent agent;
    return agent;
}
} // namespace

GameServicesAgent* GameServices::s_Agent = nullptr;

GameServicesAgent& GameServices::Agent()
{
    return s_Agent != nullptr ? *s_Agent : NoAgent();
}

void GameServices::SetAgent(GameServicesAgent* agent)
{
    s_Agent = agent;
}

bool GameServices::AgentSet()
{
    return s_Agent != nullptr;
}
