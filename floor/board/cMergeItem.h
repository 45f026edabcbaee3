#pragma once
// One pooled cake (the board pools 16). A cake binds to a board slot and, while served, to a table
// slot; it glides back to its slot, is dragged by the finger, earns on a table (earn-over-time
// mode), and arrives in a box (cMergeItemBox).
//
// Conditions, told by the fields: pooled (object off, no slots); on its board slot (m_CurrentSlot,
// slot OCCUPIED); boxed (m_CakeBox busy); dragged (m_bPlayerMoving, board slot GHOST); gliding
// (m_bMovingBack); on a table (m_EarningSlot, table OCCUPIED, board slot TIMER); merging (m_bMerging).
//
// Position: the cake's position is an interface-world point (canvas units, y up from the bottom
// left; see cSlot.h). The cake is an interface element under the board's cake holder, and its
// rectangle is placed so that its pivot lands on that point. A dragged cake's position is the
// interface camera's world point of the finger.
//
// Clips: "MergeItem_ScaleIn", "MergeItem_GettingMerged" and "MergeItem_DroppedMerge" are timed
// here (m_fClipTime); the end of a merge clip calls MergeAnimFinished, as the clip's event would.

#include "engine/Component.h"
#include "engine/Math.h"
#include "floor/board/cMergeItemBox.h"

#include <cstdint>
#include <string_view>

class Canvas;
class Image;
class RectTransform;
class Text;
class cCurrencyTier;
class cMergeItemData;
class cSlot;

class cMergeItem : public Component
{
public:
    // The clip playing on m_Animation.
    enum class eClip : std::int32_t
    {
        NONE = 0,
        SCALE_IN = 1,       // "MergeItem_ScaleIn"
        GETTING_MERGED = 2, // "MergeItem_GettingMerged"
        DROPPED_MERGE = 3,  // "MergeItem_DroppedMerge"
    };

    Image* m_Image = nullptr;        // the cake picture (its parent is the picture holder)
    Canvas* m_ImageCanvas = nullptr; // its sorting order lifts a dragged cake
    cMergeItemBox* m_CakeBox = nullptr;
    eClip m_Animation = eClip::NONE; // the clip playing
    RectTransform* m_Container = nullptr;
    GameObject* m_MergeEffectAnimator = nullptr; // merge effect ("Merge_On"), or none
    const cMergeItemData* m_CurrentData = nullptr;
    cSlot* m_CurrentSlot = nullptr;
    cSlot* m_EarningSlot = nullptr;
    bool m_bPlayerMoving = false;
    std::int32_t m_iCurrentLevel = 0;
    Vec3 m_TargetPosition;
    Vec3 m_StartPosition;
    float m_fMoveBackTimer = 0.0f;
    float m_fMoveBackTime = 0.2f;
    bool m_bMovingBack = false;
    float m_fEarningTimer = 0.0f;
    bool m_bRemoveOnAnim = false;
    bool m_bMerging = false;
    std::int32_t m_iMergeOnHash = 0; // hash of "Merge_On"
    bool m_bScalingIn = false;
    std::int32_t m_iSortingLayerDragging = 5;
    std::int32_t m_iSortingLayerStandard = 2;
    bool m_bDoubleTapStarted = false;
    float m_fDoubleTapTimer = 0.0f;
    float m_fDoubleTapTime = 0.4f;

    // The picture parts drawn from the tier's picture (frosting band, topping dot, label).
    Image* m_Frosting = nullptr;
    Image* m_Topping = nullptr;
    Text* m_Label = nullptr;
    RectTransform* m_PictureHolder = nullptr;
    // Clip timing: the clip's length and its progress (seconds).
    float m_fClipTime = 0.0f;
    float m_fClipTimer = 0.0f;
    // Lengths of the clips (editor data of the cake template).
    float m_fScaleInTime = 0.25f;
    float m_fMergeTime = 0.25f;

    // Puts the pooled cake on a slot (called by the board).
    void Activate(cSlot* slot, const cMergeItemData* data, std::int32_t level,
                  cMergeItemBox::eBoxType boxType, bool fromLoading);
    // Binds the cake to a board or table slot and sets slot states.
    void SetSlot(cSlot* slot, bool instant);
    // m_CurrentData and m_iCurrentLevel; with a record also the picture, its offset and scale.
    void SetCurrentData(const cMergeItemData* data, std::int32_t level);
    // Places the cake on its table or board slot, at once or by a glide.
    void MoveToSlot(bool instant);
    // Leaves the table if any, then MoveToSlot.
    void ReturnToCurrentSlot(bool instant);
    void SetPlayerNotMoving();
    // Makes this the dragged cake; false when it has no board slot, a cake is already dragged or it
    // stands on a table.
    bool StartMoving();
    // While dragged: the cake's position becomes the interface camera's world point of the screen
    // point, keeping its own depth.
    void UpdateDragMovement(const Vec2& screenPosition);
    // Board and table slot EMPTY, references cleared, box reset, picture holder reset.
    void Deactivate();
    void ResetPosition();
    std::int32_t GetLevel() const { return m_iCurrentLevel; }
    bool IsMerging() const { return m_bMerging; }
    bool HasEarningSlot() const { return m_EarningSlot != nullptr; }
    // A clip plays, or (includeCakeBox and the box is on), or dragged, gliding or scaling in.
    bool IsBusy(bool includeCakeBox) const;
    // False in pay-on-placement mode; else on a table and neither dragged nor gliding.
    bool IsEarning() const;
    // Earn-over-time step (called each frame by the tables for the cake of every open table).
    void UpdateEarning();
    // Pays one earning at an interface-world point.
    void EarnMoney(const Vec3& position);
    // Drops a coin collectable holding one earning at a shop point (no caller in the game).
    void EarnMoneyPickup(const Vec3& position);
    // Tap speed-up on a table (earn-over-time mode).
    void ReduceTimeToEarn(float seconds);
    cCurrencyTier GetEarnPerSecond(bool includeBonus, bool premiumCustomers) const;
    // A tap on a cake being eaten (pay-on-placement mode).
    void OnTap();
    // A double tap sends the cake to the nearest requesting table.
    void DoubleTapCheck();
    // The eaten share 0..1, passed to the board slot and the table slot.
    void SetItemConsumed(float amount);
    // The camera moved: a cake on a table follows the table.
    void OnCameraChanged();
    void FinishedScalingIn() { m_bScalingIn = false; }

    // Drop, merge and swap (the release rules).
    void OnRelease(cSlot* slot, bool instant, bool force);
    void PlayMergeAnim(bool dropped);
    void MergeAnimFinished();

    // The cake's interface-world position (its rectangle's pivot) and its placement.
    Vec3 GetPosition() const;
    void SetPosition(const Vec3& position);
    // The clip's name ("MergeItem_ScaleIn"), empty for none.
    static std::string_view ClipName(eClip clip);
    // Starts or stops a clip.
    void PlayClip(eClip clip);
    void StopClip();
    bool IsClipPlaying() const { return m_Animation != eClip::NONE; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPictureAlpha(float alpha);
    void UpdateGlide();
    void UpdateClip();
    void ApplySortingOrder(std::int32_t order);
    float m_fDepth = 0.0f; // the cake's own depth (z), kept while dragged
    bool m_bCameraHandlerAdded = false;
};
