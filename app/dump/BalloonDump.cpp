/*
 * Writes the "balloon" key with the state, the wait left and the loops left of the balloon
 * controller, which is looked up as a component on the title screen's object.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "features/spinner/cBalloonController.h"
#include "interface/screens/cTitleScreen.h"

#include <cmath>

namespace HeadlessDump
{
void RegisterBalloonSection()
{
    AddSection("balloon",
               [](nlohmann::ordered_json& out)
               {
                   // A missing title screen and a title screen without the component both end as
                   // null here, so one check below covers both.
                   const cBalloonController* balloon =
                       Main::TitleScreen != nullptr
                           ? Main::TitleScreen->GetGameObject()->GetComponent<cBalloonController>()
                           : nullptr;
                   if (balloon == nullptr)
                   {
                       out["balloon"] = nullptr;
                       return;
                   }
                   const auto state = balloon->GetState();
                   // The timer counts only in the WAITING state and is rounded to tenths, then
                   // held at 0 or above: 3.14159 becomes 3.1 and -0.5 becomes 0. The loop count is
                   // likewise 0 unless the balloon is active.
                   out["balloon"] = {
                       {"state", cBalloonController::StateName(state)},
                       {"waitLeft", state == cBalloonController::eState::WAITING
                                        ? std::max(0.0, std::round(balloon->m_fBalloonTimer * 10.0) / 10.0)
                                        : 0.0},
                       {"loopsLeft", balloon->IsActive() ? balloon->m_iLoopCount : 0}};
               });
}
} // namespace HeadlessDump
