/*
 * Adds the prize wheel's state to the dump, drawing on two sources. The spin counts and the
 * refresh date come from the saved player record, without which the whole entry is null. The
 * state, the last prize and the spins allowed in a period come from the spinner screen, which may
 * be absent: the first two are then null and the allowance comes from a default cSpinnerData.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "features/spinner/cSpinnerScreen.h"

namespace HeadlessDump
{
namespace
{
const char* StateName(cSpinnerScreen::eState state)
{
    using eState = cSpinnerScreen::eState;
    // There is no default label, so compilers that check enum switches can point out a state
    // without a case. Such a value falls through to the final return and reads as SETUP.
    switch (state)
    {
    case eState::SETUP:
        return "SETUP";
    case eState::IDLE:
        return "IDLE";
    case eState::SPIN_BOUGHT:
        return "SPIN_BOUGHT";
    case eState::SPINNING:
        return "SPINNING";
    case eState::PRIZE_SELECTED:
        return "PRIZE_SELECTED";
    case eState::PRIZE_SELECTED_WAIT:
        return "PRIZE_SELECTED_WAIT";
    case eState::GIVING_THE_PRIZE:
        return "GIVING_THE_PRIZE";
    case eState::DONE:
        return "DONE";
    }
    return "SETUP";
}
} // namespace

void RegisterWheelSection()
{
    AddSection("wheel",
               [](nlohmann::ordered_json& out)
               {
                   const cSaveDataPlayer* record = Main::SaveDataPlayer();
                   if (record == nullptr)
                   {
                       out["wheel"] = nullptr;
                       return;
                   }
                   const cSpinnerScreen* screen = Main::SpinnerScreen;
                   // Has to be a named local, because data below is a reference that may bind to
                   // it for the rest of the callback.
                   const cSpinnerData defaults;
                   const cSpinnerData& data = screen != nullptr ? screen->m_Data : defaults;
                   const int used = record->m_iSpinnerSpinsSinceLastRefresh;
                   nlohmann::ordered_json wheel;
                   // Clamped at zero: with 3 spins a period and 5 used, the difference of -2 is
                   // written as 0.
                   wheel["spinsLeft"] = std::max(data.m_iSpinsPerRefresh - used, 0);
                   wheel["spinsUsed"] = used;
                   wheel["totalSpins"] = record->m_iSpinnerTotalSpins;
                   // The local time the video spins come back, while a period runs.
                   wheel["nextFreeSpin"] =
                       used > 0 ? nlohmann::ordered_json(
                                      DateTime::FromBinary(record->_mISpinnerNextRefreshDate).ToIsoString())
                                : nlohmann::ordered_json(nullptr);
                   // The null check must come first, as the prize string is read through the
                   // screen pointer. An empty string counts as no prize yet.
                   wheel["lastPrize"] = screen != nullptr && !screen->m_sLastPrize.empty()
                                            ? nlohmann::ordered_json(screen->m_sLastPrize)
                                            : nlohmann::ordered_json(nullptr);
                   wheel["state"] = screen != nullptr ? nlohmann::ordered_json(StateName(screen->m_State))
                                                      : nlohmann::ordered_json(nullptr);
                   out["wheel"] = std::move(wheel);
               });
}
} // namespace HeadlessDump
