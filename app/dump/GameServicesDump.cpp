/*
 * Writes the "gameServices" object from three sources: the current services agent, the social play
 * manager and the native services layer. The agent is read unconditionally, while the other two
 * are checked first and replaced by zero, an empty string or null. The object has the same keys on
 * every path.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "native/NativeServices.h"
#include "services/social/AndroidGameServicesManager.h"
#include "services/social/GameServices.h"
#include "services/social/SocialPlay.h"

namespace HeadlessDump
{
void RegisterGameServicesSection()
{
    AddSection("gameServices",
               [](nlohmann::ordered_json& out)
               {
                   nlohmann::ordered_json section;
                   GameServicesAgent& agent = GameServices::Agent();
                   section["agent"] = agent.SocialName();
                   section["signedIn"] = agent.IsLoggedIn();
                   const AbstractSocialPlayManager* social = SocialPlay::Manager();
                   // Both the manager and its Me() object can be null, and the checks run in that
                   // order. Without either, the count is 0 and the name below is empty.
                   section["meServices"] = social != nullptr && social->Me() != nullptr
                                               ? social->Me()->GetNumberOfSocialServices()
                                               : 0;
                   section["meName"] =
                       social != nullptr && social->Me() != nullptr
                           ? social->Me()->GetPlayerData(GameServices::SocialPlayAdapter()).FullName()
                           : std::string();
                   nlohmann::ordered_json report = nullptr;
                   // Only the Android agent keeps an achievement report. The pointer form of
                   // dynamic_cast gives null for another agent type instead of throwing, so
                   // "lastAchievementReport" then stays null.
                   if (const auto* android = dynamic_cast<const AndroidGameServicesManager*>(&agent))
                   {
                       // An Android agent may have no report yet; the value is tested before its
                       // two lists are read, and null is kept if it is empty.
                       if (const auto& last = android->LastAchievementReport())
                       {
                           report = {{"indices", last->m_Indices}, {"percentages", last->m_Percentages}};
                       }
                   }
                   section["lastAchievementReport"] = std::move(report);
                   nlohmann::ordered_json score = nullptr;
                   // The score table is asked for only while the native services run; otherwise
                   // the score stays null.
                   if (NativeServices::IsRunning())
                   {
                       const auto& scores = NativeServices::GameServices().Scores();
                       // Looking the entry up with find leaves null when there is no "Main" score,
                       // which a reader can tell from a real score of 0.
                       if (auto it = scores.find("Main"); it != scores.end())
                       {
                           score = it->second;
                       }
                   }
                   section["leaderboardScore"] = std::move(score);
                   out["gameServices"] = std::move(section);
               });
}
} // namespace HeadlessDump
