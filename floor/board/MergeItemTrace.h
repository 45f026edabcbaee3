#pragma once
// The breadcrumb of one board input step. Each public input step of the board makes a fresh trace
// and labels what it is doing as it goes; when a failure escapes the step, Decorate appends the
// labels that are set to the failure's message, so a crash report names the step that failed.
//
// The trace operations wrap the calls the steps make into other managers: each sets _subroutine and
// its steps as it goes and clears both when it returns. A missing manager is still called through
// (and fails); the step label ("null...") then names it.

#include "engine/Physics.h"
#include "engine/ui/PointerEvents.h"

#include <exception>
#include <span>
#include <string>
#include <vector>

class GameObject;
class cMergeItem;
class cSlot;

// A failure of a board input step whose message can be extended in place.
class cBoardInputError : public std::exception
{
public:
    explicit cBoardInputError(std::string message) : m_sMessage(std::move(message)) {}
    const char* what() const noexcept override { return m_sMessage.c_str(); }
    void SetMessage(std::string message) { m_sMessage = std::move(message); }

private:
    std::string m_sMessage;
};

// Labels are texts that live for the whole run (literals) or none (null), so labelling a step
// costs nothing: the breadcrumb text is only built when a failure needs it.
struct MergeItemTrace
{
    const char* PrologueStep = nullptr;
    const char* Condition = nullptr;
    const char* Fork = nullptr;
    const char* Loop = nullptr;
    const char* LoopStep = nullptr;
    const char* Action = nullptr;
    // The hits of the latest Raycast (the board's reused buffer) and their number.
    std::span<const RaycastResult> RaycastResults;
    int RaycastResultCount = 0;
    // The board's reused buffer for the shop ray under the finger (the table hover reads it).
    std::vector<RaycastHit>* m_pShopHits = nullptr;
    const char* _subroutine = nullptr;
    const char* _subroutineStep = nullptr;

    // Ray-casts the interface at a screen point into hits (empty without an event system).
    void Raycast(const Vec2& position, std::vector<RaycastResult>& hits);
    // The parent of hit index's object; false when there is none.
    bool TryGetParentTransform(int index, GameObject*& parent);
    // The same, none for a hit without an object.
    bool TryGetParentTransformIfObject(int index, GameObject*& parent);
    // cUIManager::IsTransitioning; with checkBeforeCalling and no interface manager, false.
    bool UIManagerIsTransitioning(bool checkBeforeCalling);
    // Main.GameManager.m_EarnWhenItemPlaced.
    bool GameManagerEarnWhenItemPlaced();
    bool BinManagerUpdateHover();
    void BinManagerRemoveItem(cMergeItem* cake);
    cSlot* SlotManagerUpdateHover(cMergeItem* cake);
    void SlotManagerTurnOffMergeHighlights();
    cSlot* EarningSlotManagerUpdateHover(cMergeItem* cake, const Vec2& position);
    void EarningSlotManagerReduceTimeToEarn();
    void CharacterManagerBoostMoods();
    // Set Condition to the text; the test's outcome is unchanged (true / false).
    bool AndLabel(const char* text);
    bool OrLabel(const char* text);
    // The labels that are set, joined with ", " ("fork: m_bHoveringOverBin, subroutine: ...:call").
    std::string Breadcrumb() const;
    // Appends " (" + Breadcrumb() + ")" to the failure's message when the breadcrumb is not blank.
    void Decorate(cBoardInputError& failure) const;

private:
    void Enter(const char* subroutine);
    void Step(const char* step);
    void Leave();
};
