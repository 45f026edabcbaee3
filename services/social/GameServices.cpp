/*
 * Holds the pointer to the current game-services agent and offers that agent to the social-play
 * code as an IService. The agent is looked up at each call, so the adapter keeps working when
 * agents come and go. Actions that need a platform agent wait in a list that SetAgent empties once
 * one is registered.
 */
#include "services/social/GameServices.h"

#include "engine/Log.h"
#include "services/social/NoGameServicesAgent.h"
#include "services/social/SocialPlay.h"

#include <optional>

namespace
{
NoGameServicesAgent& NoAgent()
{
    static NoGameServicesAgent agent;
    return agent;
}

// The agent that is current at each call, seen as a social-play service.
class SocialPlayImplementation : public IService
{
public:
    std::string Name() const override { return GameServices::Agent().SocialName(); }
    bool IsBusy() const override { return GameServices::Agent().IsBusy(); }
    bool IsMarkedNotInstalled(const SocialDescription&) const override { return false; }
    // The description carries a single name, so the log, first and last names all return it; a
    // missing entry gives an empty string.
    std::string GetNameForLog(const SocialDescription& d) const override
    {
        return SelfImplementation::Entry(d, "username");
    }
    std::string GetFirstName(const SocialDescription& d) const override
    {
        return SelfImplementation::Entry(d, "username");
    }
    std::string GetLastName(const SocialDescription& d) const override
    {
        return SelfImplementation::Entry(d, "username");
    }
    void UnpackExtras(cSocialPlayerData& data, const SocialDescription* description) override
    {
        if (description == nullptr)
            return;
        data.m_AvatarBytes = SelfImplementation::Entry(*description, "avatar");
    }
    void UpdateAvatar(cSocialPlayerData&) override {}
    void OnUpdateMyScore(std::int32_t score, const std::string& board, std::int32_t additionalData) override
    {
        GameServices::Agent().SubmitScore(board, score, additionalData);
    }
    void ClearGlobalLoadedLeaderboards() override { GameServices::Agent().ClearGlobalLoadedLeaderboards(); }
};
} // namespace

GameServicesAgent* GameServices::s_Agent = nullptr;
std::vector<std::function<void()>> GameServices::s_WaitingList;

GameServicesAgent& GameServices::Agent()
{
    return s_Agent != nullptr ? *s_Agent : NoAgent();
}

void GameServices::SetAgent(GameServicesAgent* agent)
{
    // Setting the same agent again is accepted, and null always is.
    if (agent != nullptr && s_Agent != nullptr && agent != s_Agent)
    {
        Log::Error("More than 1 attempt to register an agent for game services");
        return;
    }
    s_Agent = agent;
    if (s_Agent != nullptr)
    {
        // The list is moved out first, so an action that queues another cannot disturb this loop.
        auto waiting = std::move(s_WaitingList);
        s_WaitingList.clear();
        for (auto& action : waiting)
        {
            action();
        }
    }
}

bool GameServices::AgentSet()
{
    return s_Agent != nullptr;
}

void GameServices::DoAfterAgentIsSet(std::function<void()> action)
{
    if (AgentSet())
    {
        action();
        return;
    }
    s_WaitingList.push_back(std::move(action));
}

IService& GameServices::SocialPlayAdapter()
{
    // Accounts are matched by the service's address, so this one instance must serve every agent.
    static SocialPlayImplementation adapter;
    return adapter;
}
