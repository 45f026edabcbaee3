#pragma once
// One place a cake can be: a board slot (one of the 16 merge slots, with an interface visual
// cDisplaySlot) or a restaurant table (with a table visual cEarningDisplaySlot and a seat).
//
// Rules:
// - A slot holds at most one cake (m_CurrentMergeItem). A board slot keeps its cake while the cake is
//   dragged, flies to a table or is served there; a free slot is one in EMPTY that holds no cake.
// - Every state change goes through SetState, which also switches the highlights, the faded copy and
//   the timer bar, so the look always follows the state.
// - The board code drives the transitions; the slot only carries them out.
// - Table behaviour (serving the seat's customer, paying, the 3D picture, the squash of the table)
//   belongs to the restaurant: a table's slot reaches it through m_TableSide, which the table code
//   sets. A slot without a table side behaves as a board slot; the table-only calls then give their
//   neutral results.
//
// Positions (GetPosition) are interface-world points: canvas units, x right, y UP from the bottom
// left of the 1080 x 1920 canvas (the interface camera's world; screen (x, y) is (x, 1920 - y)).

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

class cCharacter;
class cDestination;
class cDisplaySlot;
class cEarningDisplaySlot;
class cMergeItem;

class cSlot : public Component
{
public:
    enum class eState : std::int32_t
    {
        DISABLED = 0, // not yet opened; the visual is hidden
        EMPTY = 1,    // open; free when it also holds no cake
        GHOST = 2,    // its cake is dragged or flies to a table; the faded copy shows
        OCCUPIED = 3, // its cake rests on it
        SWAPPING = 4, // reserved; no operation enters it
        TIMER = 5,    // its cake is on a table; the faded copy and the eating timer show
    };
    // The enumerator name ("OCCUPIED"), or "?" for a value outside the table.
    static const char* StateName(eState state);

    // What a table adds to a slot. The restaurant's table code implements it and sets m_TableSide on
    // every table slot; each call is made by the slot at the point named.
    class ITableSide
    {
    public:
        virtual ~ITableSide() = default;
        // SetCurrentMergeItem stored a new cake: tell the seat, pay in pay-on-placement mode.
        virtual void OnMergeItemSet(cSlot& table, cMergeItem& cake) = 0;
        // SetState(EMPTY or DISABLED) while holding a cake, before the slot forgets it: the seat is
        // told its cake was removed.
        virtual void OnMergeItemRemoved(cSlot& table) = 0;
        // After every state change: the table picture (the held cake's 3D picture or none) and
        // cEventManager::OnEarningSlotChanged.
        virtual void OnStateChanged(cSlot& table) = 0;
        // The interface-world point where the table's cake is drawn (the table projected through the
        // main camera, then back through the interface camera).
        virtual Vec3 GetPosition(const cSlot& table) const = 0;
        virtual void Squidge(cSlot& table) = 0;
        // The eaten share 0..1 of the served cake (the table picture shrinks).
        virtual void SetItemConsumed(cSlot& table, float amount) = 0;
        // The slot's smoothed scale factor each frame (a table scales itself).
        virtual void ApplyScale(cSlot& table, float scale) = 0;

        // The table-only operations, reached through the slot (neutral by default).
        virtual void SetActive(cSlot& /*table*/, bool /*active*/, bool /*animate*/) {}
        virtual void OnCharacterSitDown(cSlot& /*table*/, cCharacter* /*character*/) {}
        virtual void OnCharacterGetUp(cSlot& /*table*/, cCharacter* /*character*/) {}
        virtual void OnCustomerFulfilled(cSlot& /*table*/, cCharacter* /*character*/) {}
        virtual bool IsCustomerRequestingItemLevel(const cSlot& /*table*/, int /*tier*/) const
        {
            return false;
        }
        virtual bool ActivatePremiumCustomer(cSlot& /*table*/, bool /*skipIntro*/) { return true; }
        // A tap on the cake being eaten here (the seat's OnItemTapped: eating advances, mood rises).
        virtual void OnItemTapped(cSlot& /*table*/) {}
    };

    float m_ScaledUpMultiplier = 1.12f; // the scale while m_bScaledUp
    float m_ScaleUpTime = 0.2f;         // smoothing time of the scale, seconds
    cDisplaySlot* m_DisplaySlot = nullptr;
    cEarningDisplaySlot* m_EarningDisplaySlot = nullptr; // tables only
    std::int32_t m_Index = 0;       // 0..15 on the board, 0..n-1 among the tables; saved with each cake
    cDestination* m_Seat = nullptr; // tables only
    eState m_CurrentState = eState::EMPTY;
    cMergeItem* m_CurrentMergeItem = nullptr;
    bool m_bActive = true; // table switched on; board slots keep true
    bool m_bScaleIn = false;
    // A merge candidate under a dragged cake, or the table it would go to (written by SetScaledUp).
    bool m_bScaledUp = false;
    Vec3 m_StartScale{1.0f, 1.0f, 1.0f};
    float m_fScale = 1.0f;
    float m_fScaleVelocity = 0.0f;
    // The table behaviour of a table slot; none on board slots.
    ITableSide* m_TableSide = nullptr;

    // The derived property: true for a table (it has a table visual or a table side).
    bool m_bEarningSlot() const { return m_EarningDisplaySlot != nullptr || m_TableSide != nullptr; }

    // Enters a state (see the rules above). A value outside the enumeration throws
    // std::out_of_range naming "state" and changes nothing.
    void SetState(eState state);
    eState GetState() const { return m_CurrentState; }
    bool IsActive() const { return m_bActive; }
    cMergeItem* GetCurrentMergeItem() const { return m_CurrentMergeItem; }
    // Records the cake; on a table also starts the serving. Ignored for none or the cake held.
    void SetCurrentMergeItem(cMergeItem* cake);
    // Opens a board slot: shows its visual, plays its appear animation, enters EMPTY.
    void SetSlotActive();
    void SetHoverHighlightActive(bool active);
    void SetMergeHighlightActive(bool active);
    // Shows or hides the faded copy of the held cake (nothing without a visual).
    void SetGhostActive(bool active);
    void SetTimerActive(bool active, float amount);
    // Eating progress 0..1 of the held cake (the board shows it on the timer bar).
    void SetItemConsumed(float amount);
    // The scale follows m_bScaledUp smoothly; once it has settled the slot leaves the frame's
    // steps, so the scale fields are written through these two calls, which wake it.
    void SetScaledUp(bool scaledUp);
    // Puts the scale at this factor at once, at rest (a table switched on or off).
    void ResetScale(float scale);
    // The squash effect of a tapped cake.
    void Squidge();
    // The interface-world point where this slot's cake is drawn (board: the visual's centre).
    Vec3 GetPosition() const;
    // Links slot and visual both ways.
    void RegisterDisplaySlot(cDisplaySlot* display);
    // Sends the held cake back to its board slot (tables).
    void ReturnToCurrentSlot(bool instant);

    // Table-only operations (through m_TableSide; neutral on board slots).
    void SetActive(bool active, bool animate);
    void OnCharacterSitDown(cCharacter* character);
    void OnCharacterGetUp(cCharacter* character);
    void OnCustomerFulfilled(cCharacter* character);
    bool IsCustomerRequestingItemLevel(int tier) const;
    bool ActivatePremiumCustomer(bool skipIntro);

    void Awake() override;
    void Update() override;

private:
    // The inputs of the last smoothing step that gave back the scale and velocity it was handed, bit
    // for bit. The damping can come to rest an ulp or two short of its target and stay there, so a
    // step from the same inputs again would change nothing and is left out.
    struct sSettledStep
    {
        std::uint32_t m_uScale = 0;
        std::uint32_t m_uVelocity = 0;
        std::uint32_t m_uTarget = 0;
        std::uint32_t m_uSmoothTime = 0;
        std::uint32_t m_uDeltaTime = 0;
        bool m_bSet = false;

        bool operator==(const sSettledStep&) const = default;
    };
    sSettledStep m_SettledStep;
};
