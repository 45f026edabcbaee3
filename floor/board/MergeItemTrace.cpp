/*
 * Wraps interface ray-casts and calls into the managers held by Main, recording text labels on the
 * way so that a failure can be named afterwards. A manager wrapper enters its subroutine name,
 * marks its steps, makes the call and leaves. A missing manager normally throws cBoardInputError;
 * Leave is then skipped, so the labels stay set for Breadcrumb and Decorate to join into the
 * message. Raycast comes first for a touch position, because the bin and board slot hovers read
 * the hits it stored.
 */
#include "floor/board/MergeItemTrace.h"

#include "core/Main.h"
#include "core/cGameManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "floor/board/cBinManager.h"
#include "floor/board/cSlotManager.h"
#include "floor/customers/cCharacterManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cUIManager.h"

#include <cctype>

namespace
{
// A call on a manager that does not exist fails here (instead of reading through a null pointer),
// so the step's breadcrumb names the call.
[[noreturn]] void Missing(const char* manager)
{
    throw cBoardInputError(std::string(manager) + " does not exist");
}
} // namespace

void MergeItemTrace::Enter(const char* subroutine)
{
    _subroutine = subroutine;
    // Cleared so that a step of an earlier call cannot show up under the new name.
    _subroutineStep = nullptr;
}

void MergeItemTrace::Step(const char* step)
{
    _subroutineStep = step;
}

// Reached on normal returns only. Moving it into a destructor-based guard would wipe the labels
// during unwinding, before Decorate could read them.
void MergeItemTrace::Leave()
{
    _subroutine = nullptr;
    _subroutineStep = nullptr;
}

void MergeItemTrace::Raycast(const Vec2& position, std::vector<RaycastResult>& hits)
{
    Enter("Raycast");
    Step("initPointerEventData");
    hits.clear();
    if (const EventSystem* events = EventSystem::Current())
    {
        Step("raycastAll");
        EventSystem::RaycastAll(position, hits, events->m_uEventMask);
    }
    Step("countResults");
    // The span only views the caller's vector, so that vector must stay alive and unresized for as
    // long as the hover calls use it.
    RaycastResults = std::span<const RaycastResult>(hits.data(), hits.size());
    RaycastResultCount = static_cast<int>(hits.size());
    Leave();
}

bool MergeItemTrace::TryGetParentTransform(int index, GameObject*& parent)
{
    Enter("TryGetParentTransform");
    Step("getResult");
    parent = nullptr;
    // With two hits, index 2 fails this test just as a negative index does; parent stays null and
    // the result is false.
    if (index >= 0 && index < RaycastResultCount)
    {
        const RaycastResult& hit = RaycastResults[static_cast<std::size_t>(index)];
        Step("getTransform");
        Step("getParent");
        parent = hit.m_GameObject != nullptr ? hit.m_GameObject->Parent() : nullptr;
    }
    Leave();
    return parent != nullptr;
}

// Gives the same results as TryGetParentTransform. Only the labels differ: the transform and
// parent steps are marked here once the hit is known to have an object.
bool MergeItemTrace::TryGetParentTransformIfObject(int index, GameObject*& parent)
{
    Enter("TryGetParentTransform");
    Step("getResult");
    parent = nullptr;
    if (index >= 0 && index < RaycastResultCount)
    {
        const RaycastResult& hit = RaycastResults[static_cast<std::size_t>(index)];
        Step("getGameObject");
        if (hit.m_GameObject != nullptr)
        {
            Step("getTransform");
            Step("getParent");
            parent = hit.m_GameObject->Parent();
        }
    }
    Leave();
    return parent != nullptr;
}

// When the interface manager is missing the flag decides: true answers false quietly, false throws
// with the step left at "nullCall".
bool MergeItemTrace::UIManagerIsTransitioning(bool checkBeforeCalling)
{
    Enter("UIManagerIsTransitioning");
    Step("getManager");
    cUIManager* manager = Main::UIManager;
    if (manager == nullptr && checkBeforeCalling)
    {
        Leave();
        return false;
    }
    Step(manager == nullptr ? "nullCall" : "call");
    if (manager == nullptr)
        Missing("cUIManager");
    const bool transitioning = manager->IsTransitioning();
    Leave();
    return transitioning;
}

bool MergeItemTrace::GameManagerEarnWhenItemPlaced()
{
    Enter("GameManagerEarnWhenItemPlaced");
    Step("getManager");
    cGameManager* manager = Main::GameManager;
    // Marked before the check below, so that the throw carries "nullGetField".
    Step(manager == nullptr ? "nullGetField" : "getField");
    if (manager == nullptr)
        Missing("cGameManager");
    const bool value = manager->m_EarnWhenItemPlaced;
    Leave();
    return value;
}

bool MergeItemTrace::BinManagerUpdateHover()
{
    Enter("BinManagerUpdateHover");
    Step("getManager");
    cBinManager* manager = Main::BinManager;
    Step(manager == nullptr ? "nullCall" : "call");
    if (manager == nullptr)
        Missing("cBinManager");
    // Until the first Raycast the span is empty, which the bin manager answers with false.
    const bool hovering = manager->UpdateHover(RaycastResults);
    Leave();
    return hovering;
}

void MergeItemTrace::BinManagerRemoveItem(cMergeItem* cake)
{
    Enter("BinManagerRemoveItem");
    Step("getManager");
    cBinManager* manager = Main::BinManager;
    // The label records the state of both pointers. A missing cake alone does not throw here: the
    // call goes ahead as "callNullItem" and cBinManager::RemoveItem returns at once.
    if (manager == nullptr)
        Step(cake == nullptr ? "nullCallNullItem" : "nullCall");
    else
        Step(cake == nullptr ? "callNullItem" : "call");
    if (manager == nullptr)
        Missing("cBinManager");
    manager->RemoveItem(cake);
    Leave();
}

cSlot* MergeItemTrace::SlotManagerUpdateHover(cMergeItem* cake)
{
    Enter("SlotManagerUpdateHover");
    Step("getManager");
    cSlotManager* manager = Main::SlotManager;
    if (manager == nullptr)
        Step(cake == nullptr ? "nullCallNullItem" : "nullCall");
    else
        Step(cake == nullptr ? "callNullItem" : "call");
    if (manager == nullptr)
        Missing("cSlotManager");
    // Works from the stored interface hits, unlike the table hover below, which casts its own ray
    // from a position.
    cSlot* slot = manager->UpdateHover(cake, RaycastResults);
    Leave();
    return slot;
}

void MergeItemTrace::SlotManagerTurnOffMergeHighlights()
{
    Enter("SlotManagerTurnOffMergeHighlights");
    Step("getManager");
    cSlotManager* manager = Main::SlotManager;
    Step(manager == nullptr ? "nullCall" : "call");
    if (manager == nullptr)
        Missing("cSlotManager");
    manager->TurnOffMergeHighlights();
    Leave();
}

cSlot* MergeItemTrace::EarningSlotManagerUpdateHover(cMergeItem* cake, const Vec2& position)
{
    Enter("EarningSlotManagerUpdateHover");
    Step("getManager");
    cEarningSlotManager* manager = Main::EarningSlotManager;
    if (manager == nullptr)
        Step(cake == nullptr ? "nullCallNullItem" : "nullCall");
    else
        Step(cake == nullptr ? "callNullItem" : "call");
    if (manager == nullptr)
        Missing("cEarningSlotManager");
    // The shop under the finger: the same ray the main view's receiver casts (every hit).
    static const std::vector<RaycastHit> noHits;
    // Without a shop buffer the manager still receives a valid, empty list.
    const std::vector<RaycastHit>* hits = &noHits;
    if (m_pShopHits != nullptr)
    {
        // Cleared before the camera test, so a missing camera gives no hits instead of those of an
        // earlier ray.
        m_pShopHits->clear();
        if (const Camera* camera = Camera::Main())
            Physics::RaycastAll(camera->ScreenPointToRay(position), *m_pShopHits);
        hits = m_pShopHits;
    }
    cSlot* table = manager->UpdateHover(cake, *hits);
    Leave();
    return table;
}

void MergeItemTrace::EarningSlotManagerReduceTimeToEarn()
{
    Enter("EarningSlotManagerReduceTimeToEarn");
    Step("getManager");
    cEarningSlotManager* manager = Main::EarningSlotManager;
    Step(manager == nullptr ? "nullCall" : "call");
    if (manager == nullptr)
        Missing("cEarningSlotManager");
    manager->ReduceTimeToEarn();
    Leave();
}

void MergeItemTrace::CharacterManagerBoostMoods()
{
    Enter("CharacterManagerBoostMoods");
    Step("getManager");
    cCharacterManager* manager = Main::CharacterManager;
    Step(manager == nullptr ? "nullCall" : "call");
    if (manager == nullptr)
        Missing("cCharacterManager");
    manager->BoostMoods();
    Leave();
}

// Fits between the operands of an && chain: it runs only if the tests before it held, and its true
// leaves the outcome to the next test, which Condition then names.
bool MergeItemTrace::AndLabel(const char* text)
{
    Condition = text;
    return true;
}

// The counterpart for || chains: it is reached only when the tests before it were false, and its
// false leaves the outcome to the next one.
bool MergeItemTrace::OrLabel(const char* text)
{
    Condition = text;
    return false;
}

// The order is fixed and does not follow the order in which labels were set. LoopStep and
// _subroutineStep appear only when Loop and _subroutine are set too.
std::string MergeItemTrace::Breadcrumb() const
{
    std::string joined;
    const auto add = [&joined](const char* label, const char* value, const char* extra)
    {
        if (value == nullptr)
            return;
        if (!joined.empty())
            joined += ", ";
        joined += label;
        joined += value;
        if (extra != nullptr)
        {
            joined += ':';
            joined += extra;
        }
    };
    add("prologue: ", PrologueStep, nullptr);
    add("condition: ", Condition, nullptr);
    add("fork: ", Fork, nullptr);
    add("loop: ", Loop, LoopStep);
    add("action: ", Action, nullptr);
    add("subroutine: ", _subroutine, _subroutineStep);
    return joined;
}

// With no other label set, a missing bin manager during a hover ends up as "cBinManager does not
// exist (subroutine: BinManagerUpdateHover:nullCall)".
void MergeItemTrace::Decorate(cBoardInputError& failure) const
{
    const std::string crumb = Breadcrumb();
    bool blank = true;
    // The cast is needed because isspace is undefined for negative char values. An empty
    // breadcrumb leaves blank true, so the message stays as it was.
    for (const char c : crumb)
        blank = blank && std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank)
        failure.SetMessage(std::string(failure.what()) + " (" + crumb + ")");
}
