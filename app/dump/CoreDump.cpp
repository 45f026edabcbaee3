#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/Time.h"

namespace HeadlessDump
{
namespace
{
// The screen state of the game manager, or "NONE" before there is one.
std::string StateName()
{
    return Main::GameManager != nullptr ? cGameManager::StateName(Main::GameManager->m_State) : "NONE";
}
} // namespace

void RegisterCoreSection()
{
    AddSection("core",
               [](nlohmann::ordered_json& out)
               {
                   out["frame"] = Time::FrameCount();
                   out["time"] = Time::TimeSinceStart();
                   out["state"] = StateName();
               });
}
} // namespace HeadlessDump
