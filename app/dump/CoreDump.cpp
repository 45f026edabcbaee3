#include "app/HeadlessDump.h"

#include "core/Main.h"
#include "engine/Time.h"

namespace HeadlessDump
{
namespace
{
// The screen state of the game manager, or "NONE" before there is one.
std::string StateName()
{
    if (Main::GameManager == nullptr)
    {
        return "NONE";
    }
    return "NONE";
}
} // namespace

void RegisterGameSections()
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
