/*
 * Writes the "requests" dump section: the premium customer's state, the cake request lists and the
 * request bubbles of customers on the floor. The lambda reads the premium manager first and the
 * cake request manager second, writing null for whichever is missing. BubblesJson walks the active
 * customers and asks ViewName which view of a bubble is up. Its result is nested under
 * cakeRequests, so it appears only when the cake request manager exists.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/requests/cCakeRequestManager.h"
#include "floor/requests/cMergeItemRequest.h"
#include "floor/requests/cPremiumCustomerManager.h"
#include "interface/camera/cCameraFacingBillboard.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
// Which view of a bubble is up: the small one, the recipe, or none.
const char* ViewName(const cMergeItemRequest& bubble)
{
    // The large view is tested first, so it wins if the bubble also reports itself as shown. A
    // bubble without a large view falls through to the SMALL or NONE choice.
    if (bubble.m_LargeRequest != nullptr && bubble.m_LargeRequest->GetGameObject()->ActiveSelf())
    {
        return "LARGE";
    }
    return bubble.IsShown() ? "SMALL" : "NONE";
}

// The bubble of every customer on the floor, in the order they came in.
nlohmann::ordered_json BubblesJson()
{
    // Starts as an array so that a missing character manager gives [] and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    const cCharacterManager* characters = Main::CharacterManager;
    if (characters == nullptr)
    {
        return out;
    }
    for (const cCharacter* customer : characters->m_ActiveCustomers)
    {
        // Null customers and customers without a bubble are skipped, so a position in the result
        // need not match the position in m_ActiveCustomers. With three customers and no bubble on
        // the second, the result has two entries.
        const cMergeItemRequest* bubble = customer != nullptr ? customer->m_ItemRequest : nullptr;
        if (bubble == nullptr)
        {
            continue;
        }
        // The customer is identified by the name of its game object. "open" and "view" come from
        // separate calls and are reported independently.
        out.push_back({{"customer", customer->GetGameObject()->Name()},
                       {"tier", bubble->GetRequestedItemLevel()},
                       {"state", cMergeItemRequest::FulfilledStateName(bubble->m_FulfilledState)},
                       {"view", ViewName(*bubble)},
                       {"open", bubble->IsOpen()}});
    }
    return out;
}
} // namespace

void RegisterRequestSection()
{
    AddSection("requests",
               [](nlohmann::ordered_json& out)
               {
                   const cPremiumCustomerManager* premium = Main::PremiumCustomerManager;
                   if (premium == nullptr)
                   {
                       out["premium"] = nullptr;
                   }
                   else
                   {
                       // The countdown is widened to double and rounded to thousandths, so
                       // 12.34567 is written as 12.346.
                       out["premium"] = {
                           {"state", cPremiumCustomerManager::StateName(premium->GetState())},
                           {"countdown",
                            std::round(static_cast<double>(premium->GetCountdown()) * 1000.0) / 1000.0}};
                   }
                   const cCakeRequestManager* chooser = Main::CakeRequestManager;
                   if (chooser == nullptr)
                   {
                       out["cakeRequests"] = nullptr;
                       // The premium entry is already written at this point. Anything added after
                       // this return would be skipped when there is no cake request manager.
                       return;
                   }
                   // The lists are written as the manager stores them, without filtering or
                   // sorting.
                   out["cakeRequests"] = {{"current", chooser->m_CurrentRequests},
                                          {"available", chooser->m_AvailableCakes},
                                          {"inUse", chooser->m_InUseCakes},
                                          {"lacking", chooser->m_NonOwnedUnlockedCakes},
                                          {"minDropLevel", chooser->m_iMinDropLevel},
                                          {"bubbles", BubblesJson()}};
               });
}
} // namespace HeadlessDump
