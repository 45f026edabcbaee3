/*
 * Writes the keys "tables", "customers", "waiter" and "income" from three managers: earning slots,
 * characters and board slots. Each manager is checked by itself, so one that is missing turns only
 * its own keys to null. Customers and the waiter go through the same CharacterJson, which leaves
 * out the customer-only fields for a waiter.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/currency/cCurrencyTier.h"
#include "engine/GameObject.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cSlot.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/customers/cDestination.h"
#include "floor/customers/cMood.h"
#include "floor/tables/cEarningSlotManager.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
// Writes one entry per slot in m_Slots order, inactive ones included, so a position in the array
// is also the position in the manager's list. A tier of -1 means that no item lies on the table,
// which keeps it apart from tier 0.
nlohmann::ordered_json TablesJson(const cEarningSlotManager& tables)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const cSlot* table : tables.m_Slots)
    {
        const cMergeItem* cake = table->GetCurrentMergeItem();
        out.push_back({{"active", table->m_bActive},
                       {"state", cSlot::StateName(table->GetState())},
                       {"tier", cake != nullptr ? cake->GetLevel() : -1}});
    }
    return out;
}

// A character without a table gets seat -1, since 0 could be a real index.
nlohmann::ordered_json CharacterJson(const cCharacter& character)
{
    const cSlot* table = character.GetTable();
    nlohmann::ordered_json entry = {{"name", character.GetGameObject()->Name()},
                                    {"type", cCharacter::TypeName(character.m_Type)},
                                    {"state", cCharacter::StateName(character.GetState())},
                                    {"seat", table != nullptr ? table->m_Index : -1}};
    // A waiter's entry has no "requestedTier" or "mood" key at all, whereas a customer without a
    // mood object has "mood" set to null. Readers must tell the two cases apart.
    if (!character.IsWaiter())
    {
        entry["requestedTier"] = character.GetRequestingItemLevel();
        entry["mood"] = character.m_Mood != nullptr
                            ? nlohmann::ordered_json(cMood::MoodName(character.m_Mood->GetMood()))
                            : nlohmann::ordered_json(nullptr);
    }
    return entry;
}

// Customers on the floor (walking in, seated, leaving), in the manager's order.
nlohmann::ordered_json CustomersJson(const cCharacterManager& manager)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const cCharacter* character : manager.m_Characters)
    {
        // The null test has to come first, as the other two go through the pointer. The waiter is
        // skipped because it has a key of its own, and inactive characters are skipped because
        // they are not on the floor.
        if (character != nullptr && !character->IsWaiter() &&
            character->GetState() != cCharacter::eState::INACTIVE)
        {
            out.push_back(CharacterJson(*character));
        }
    }
    return out;
}

nlohmann::ordered_json IncomeJson(const cSlotManager& slots)
{
    // What the per-second display shows: with every bonus share, the VIP customer's included.
    const cCurrencyTier rate = slots.GetTotalEarnPerSecond(true, true);
    // Converts the amount from its own tier to tier 0, so that incomes held in different tiers can
    // be compared as plain numbers.
    const double value = cCurrencyTier::BringToTier(rate.m_Currency, rate.m_Tier, 0);
    // JSON has no infinity or NaN, so a result that is not finite is written as 0.0. A zero value
    // beside a non-zero text can therefore mean that the number did not fit a double.
    return {{"text", rate.GenerateText(true)}, {"value", std::isfinite(value) ? value : 0.0}};
}
} // namespace

void RegisterFloorSection()
{
    AddSection("floor",
               [](nlohmann::ordered_json& out)
               {
                   const cEarningSlotManager* tables = Main::EarningSlotManager;
                   out["tables"] = tables != nullptr ? TablesJson(*tables) : nlohmann::ordered_json(nullptr);
                   const cCharacterManager* characters = Main::CharacterManager;
                   out["customers"] =
                       characters != nullptr ? CustomersJson(*characters) : nlohmann::ordered_json(nullptr);
                   // The waiter hangs off the character manager, so a missing manager also means
                   // no waiter. An inactive waiter is written as null too.
                   const cCharacter* waiter = characters != nullptr ? characters->m_Waiter : nullptr;
                   out["waiter"] = waiter != nullptr && waiter->GetState() != cCharacter::eState::INACTIVE
                                       ? CharacterJson(*waiter)
                                       : nlohmann::ordered_json(nullptr);
                   const cSlotManager* slots = Main::SlotManager;
                   out["income"] = slots != nullptr ? IncomeJson(*slots) : nlohmann::ordered_json(nullptr);
               });
}
} // namespace HeadlessDump
