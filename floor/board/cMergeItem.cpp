/*
 * Runs one cake of the board: where it stands and how it is dragged, earns and merges.
 * m_CurrentSlot is its home on the board and m_EarningSlot the table it sits at, if any; which of
 * them is set steers placement, earning and taps. A drag starts in StartMoving or on a second tap
 * and ends in OnRelease, which sends the cake to a slot or hands it to the board manager for a
 * merge or swap. Glides, clips and the double-tap window run in Update, which goes to sleep when
 * none is active, so whatever starts one must call WakeFrameSteps.
 */
#include "floor/board/cMergeItem.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/currency/cCurrencyManager.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "features/upgrades/cUpgradeManager.h"
#include "features/xp/cXPManager.h"
#include "floor/board/BoardCalls.h"
#include "floor/board/BoardPicture.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/pickups/cCoinSpaffManager.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/camera/cCameraManager.h"

#include <algorithm>
#include <functional>

namespace
{
template <class T> T* ChildComponent(const GameObject& root, std::string_view name)
{
    GameObject* child = root.FindChild(name);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

void ResetRect(RectTransform* rect)
{
    if (rect == nullptr)
        return;
    rect->m_AnchoredPosition = {};
    Transform& t = rect->GetGameObject()->GetTransform();
    t.m_LocalPosition = {};
    t.m_LocalEulerAngles = {};
    t.m_LocalScale = {1.0f, 1.0f, 1.0f};
}

// The extra time the target cake of a merge pops after the dropped cake has gone into it, so that
// the dropped cake leaves the board before the new tier appears.
constexpr float MERGE_POP_TIME = 0.1f;

constexpr EnumName<cMergeItem::eClip> CLIP_NAMES[] = {
    {cMergeItem::eClip::SCALE_IN, "MergeItem_ScaleIn"},
    {cMergeItem::eClip::GETTING_MERGED, "MergeItem_GettingMerged"},
    {cMergeItem::eClip::DROPPED_MERGE, "MergeItem_DroppedMerge"},
};
} // namespace

std::string_view cMergeItem::ClipName(eClip clip)
{
    return EnumNames::Name(CLIP_NAMES, clip, "");
}

void cMergeItem::Awake()
{
    // A cake made from the board's layout finds its parts by their names.
    GameObject& root = *GetGameObject();
    if (m_Container == nullptr)
        m_Container = ChildComponent<RectTransform>(root, "Container");
    if (m_PictureHolder == nullptr)
        m_PictureHolder = ChildComponent<RectTransform>(root, "PictureHolder");
    if (m_Image == nullptr)
        m_Image = ChildComponent<Image>(root, "Picture");
    if (m_CakeBox == nullptr)
        m_CakeBox = root.GetComponent<cMergeItemBox>();
    if (m_ImageCanvas == nullptr)
        m_ImageCanvas = root.GetComponent<Canvas>();
    // std::hash values can differ between library implementations, so this number must not be
    // saved or compared with a stored one.
    m_iMergeOnHash = static_cast<std::int32_t>(std::hash<std::string_view>{}("Merge_On"));
    if (m_CakeBox != nullptr)
        m_CakeBox->m_MergeItem = this;
}

void cMergeItem::OnDestroy()
{
    // The flag is shared with Activate and Deactivate, so the handler is added and removed once,
    // and the camera event keeps no pointer to a destroyed cake.
    if (m_bCameraHandlerAdded)
    {
        cCameraManager::OnCameraChanged.Remove(this, &cMergeItem::OnCameraChanged);
        m_bCameraHandlerAdded = false;
    }
}

// ---- Placement ----

Vec3 cMergeItem::GetPosition() const
{
    // The inverse of SetPosition: a screen point has no depth, so the z last given there is added
    // back to find the world point.
    if (const auto* rect = GetGameObject()->GetComponent<RectTransform>())
    {
        const Vec2 screen = rect->LocalToScreen({0.0f, 0.0f});
        return BoardSpace::ScreenToWorld(screen, m_fDepth);
    }
    return GetGameObject()->WorldPosition();
}

void cMergeItem::SetPosition(const Vec3& position)
{
    // Kept for GetPosition and UpdateDragMovement, which turn screen points back into world points
    // at this same depth.
    m_fDepth = position.z;
    auto* rect = GetGameObject()->GetComponent<RectTransform>();
    if (rect == nullptr)
    {
        GetGameObject()->SetWorldPosition(position);
        return;
    }
    // Anchored at the parent's pivot, the anchored position is the offset from that pivot.
    const RectTransform* parent = rect->ParentRect();
    const Vec2 screen = BoardSpace::WorldToScreen(position);
    if (parent == nullptr)
    {
        // Without a parent the anchor is the zero corner and y is flipped: screen y 0 becomes the
        // full reference height.
        rect->m_AnchorMin = rect->m_AnchorMax = {0.0f, 0.0f};
        rect->m_AnchoredPosition = {screen.x, Render::REFERENCE_HEIGHT - screen.y};
        return;
    }
    rect->m_AnchorMin = rect->m_AnchorMax = parent->m_Pivot;
    rect->m_AnchoredPosition = parent->ScreenToLocal(screen);
}

// ---- Activation and slots ----

void cMergeItem::Activate(cSlot* slot, const cMergeItemData* data, std::int32_t level,
                          cMergeItemBox::eBoxType boxType, bool fromLoading)
{
    // The order matters: MoveToSlot does nothing until SetSlot has stored a slot, and its alpha
    // change uses the picture of the record stored by SetCurrentData.
    SetSlot(slot, true);
    SetCurrentData(data, level);
    MoveToSlot(true);
    ResetRect(m_Container);
    ResetRect(m_PictureHolder);
    if (!m_bCameraHandlerAdded)
    {
        cCameraManager::OnCameraChanged.Add(this, &cMergeItem::OnCameraChanged);
        m_bCameraHandlerAdded = true;
    }
    if (m_CakeBox != nullptr)
        m_CakeBox->Activate(boxType, level);
    if (boxType == cMergeItemBox::eBoxType::NONE && !fromLoading)
        PlayClip(eClip::SCALE_IN);
    SetPlayerNotMoving();
}

// Stores the cake's new place and empties the one it leaves. A table slot is added beside
// m_CurrentSlot, which stays the cake's home, while a board slot replaces both. With instant false
// the arrival states are left to UpdateGlide, which sets them when the cake gets there.
void cMergeItem::SetSlot(cSlot* slot, bool instant)
{
    if (slot == nullptr)
    {
        // Null only drops the cake's own pointers; the slots' states stay as they are, unlike in
        // Deactivate.
        m_CurrentSlot = nullptr;
        m_EarningSlot = nullptr;
        return;
    }
    if (slot->m_bEarningSlot())
    {
        if (m_EarningSlot != nullptr && m_EarningSlot != slot)
            m_EarningSlot->SetState(cSlot::eState::EMPTY);
        m_EarningSlot = slot;
        slot->SetCurrentMergeItem(this);
        if (instant)
        {
            slot->SetState(cSlot::eState::OCCUPIED);
            if (m_CurrentSlot != nullptr)
                m_CurrentSlot->SetState(cSlot::eState::TIMER);
        }
        return;
    }
    if (m_EarningSlot != nullptr)
    {
        m_EarningSlot->SetState(cSlot::eState::EMPTY);
        m_EarningSlot = nullptr;
    }
    if (m_CurrentSlot != nullptr && m_CurrentSlot != slot)
        m_CurrentSlot->SetState(cSlot::eState::EMPTY);
    m_CurrentSlot = slot;
    slot->SetCurrentMergeItem(this);
    if (instant)
        slot->SetState(cSlot::eState::OCCUPIED);
}

void cMergeItem::SetCurrentData(const cMergeItemData* data, std::int32_t level)
{
    m_CurrentData = data;
    m_iCurrentLevel = level;
    if (data == nullptr || m_Image == nullptr)
        return;
    BoardPicture::Apply(*m_Image->GetGameObject(), data->m_Image);
    if (auto* rect = m_Image->GetGameObject()->GetComponent<RectTransform>())
        rect->m_AnchoredPosition = {data->m_ImagePosOffset.x, data->m_ImagePosOffset.y};
    const float s = data->m_ImageScale;
    m_Image->GetGameObject()->GetTransform().m_LocalScale = {s, s, 1.0f};
}

void cMergeItem::MoveToSlot(bool instant)
{
    if (m_CurrentSlot == nullptr && m_EarningSlot == nullptr)
        return;
    // A table wins over the home slot, so a cake that is to go home must have its table cleared
    // first, as ReturnToCurrentSlot does.
    const Vec3 target =
        m_EarningSlot != nullptr ? m_EarningSlot->GetPosition() : m_CurrentSlot->GetPosition();
    if (m_EarningSlot != nullptr && instant)
    {
        // The table shows the tier's table picture; the cake itself waits invisibly over it.
        SetPictureAlpha(0.0f);
        m_bMovingBack = false;
        SetPosition(target);
        if (m_CurrentSlot != nullptr)
            m_CurrentSlot->SetState(cSlot::eState::TIMER);
        return;
    }
    if (m_EarningSlot == nullptr)
    {
        SetPictureAlpha(1.0f);
        if (instant)
        {
            m_bMovingBack = false;
            SetPosition(target);
            m_CurrentSlot->SetGhostActive(false);
            m_CurrentSlot->SetState(cSlot::eState::OCCUPIED);
            return;
        }
    }
    // The glide starts from wherever the cake is now, such as under the finger. On the way to a
    // table the picture keeps its alpha and is hidden only on arrival.
    m_StartPosition = GetPosition();
    m_TargetPosition = target;
    if (m_PictureHolder != nullptr)
        m_PictureHolder->m_AnchoredPosition = {};
    m_fMoveBackTimer = 0.0f;
    m_bMovingBack = true;
    WakeFrameSteps();
}

void cMergeItem::ReturnToCurrentSlot(bool instant)
{
    if (m_EarningSlot != nullptr)
    {
        m_EarningSlot->SetState(cSlot::eState::EMPTY);
        m_EarningSlot = nullptr;
    }
    MoveToSlot(instant);
}

// Ends the drag as far as the cake is concerned. OnRelease does not clear this flag itself, so
// IsBusy and IsEarning go on seeing a drag until this runs.
void cMergeItem::SetPlayerNotMoving()
{
    m_bPlayerMoving = false;
    ApplySortingOrder(m_iSortingLayerStandard);
}

bool cMergeItem::StartMoving()
{
    if (m_CurrentSlot == nullptr || m_EarningSlot != nullptr)
        return false;
    if (Main::MergeItemsManager != nullptr && Main::MergeItemsManager->IsMovingAnItem())
        return false;
    m_bPlayerMoving = true;
    ApplySortingOrder(m_iSortingLayerDragging);
    // A cake caught in mid-glide must stop gliding, or UpdateGlide would pull it away from the
    // finger.
    m_bMovingBack = false;
    m_fEarningTimer = 0.0f;
    SetPictureAlpha(1.0f);
    if (Main::MergeItemsManager != nullptr)
        Main::MergeItemsManager->SetIsMovingAnItem(this);
    // The home slot stays the cake's while it is away; a release over a GHOST slot sends the cake
    // home.
    m_CurrentSlot->SetState(cSlot::eState::GHOST);
    BoardCalls::Sound(cAudioManager::eSound::PICKUP_CAKE);
    return true;
}

void cMergeItem::UpdateDragMovement(const Vec2& screenPosition)
{
    if (!m_bPlayerMoving)
        return;
    SetPosition(BoardSpace::ScreenToWorld(screenPosition, m_fDepth));
}

void cMergeItem::Deactivate()
{
    // The pointers are cleared before the slots change state, and a slot is emptied only if it
    // still holds this cake, so one already handed to another cake keeps it.
    cSlot* board = m_CurrentSlot;
    cSlot* table = m_EarningSlot;
    m_CurrentSlot = nullptr;
    m_EarningSlot = nullptr;
    if (board != nullptr && board->GetCurrentMergeItem() == this)
        board->SetState(cSlot::eState::EMPTY);
    if (table != nullptr && table->GetCurrentMergeItem() == this)
        table->SetState(cSlot::eState::EMPTY);
    if (m_CakeBox != nullptr)
        m_CakeBox->ResetBox();
    if (m_bCameraHandlerAdded)
    {
        cCameraManager::OnCameraChanged.Remove(this, &cMergeItem::OnCameraChanged);
        m_bCameraHandlerAdded = false;
    }
    ResetRect(m_PictureHolder);
}

void cMergeItem::ResetPosition()
{
    ResetRect(m_Container);
    ResetRect(m_PictureHolder);
}

bool cMergeItem::IsBusy(bool includeCakeBox) const
{
    return IsClipPlaying() || (includeCakeBox && m_CakeBox != nullptr && m_CakeBox->IsBusy()) ||
           m_bPlayerMoving || m_bMovingBack || m_bScalingIn;
}

bool cMergeItem::IsEarning() const
{
    // Timed earning is off when the game is set to earn on placement, and also with no game
    // manager.
    if (Main::GameManager == nullptr || Main::GameManager->m_EarnWhenItemPlaced)
        return false;
    return m_EarningSlot != nullptr && !m_bPlayerMoving && !m_bMovingBack;
}

// ---- Earning ----

void cMergeItem::UpdateEarning()
{
    // Update does not call this, so the earning timer does not depend on the cake's own frame
    // steps being awake.
    if (!IsEarning() || m_CurrentData == nullptr)
        return;
    m_fEarningTimer += Time::DeltaTime();
    const float timeToEarn = m_CurrentData->GetTimeToEarn();
    if (m_fEarningTimer >= timeToEarn)
    {
        // The excess is carried over so that no time is lost: with 5 seconds to earn, a timer of
        // 5.2 leaves 0.2. One call pays at most once, however long the frame was.
        m_fEarningTimer -= timeToEarn;
        EarnMoney(m_EarningSlot->GetPosition());
    }
}

void cMergeItem::EarnMoney(const Vec3& position)
{
    if (m_CurrentData == nullptr)
        return;
    const cCurrencyTier amount = m_CurrentData->GetEarnedMoney();
    if (Main::CurrencyManager != nullptr)
        Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, amount);
    if (Main::CoinSpaffManager != nullptr)
        Main::CoinSpaffManager->ActivateCoinSpaff(amount.GenerateText(true), position);
    // The last argument is a count taken from the level, not the amount, and integer division
    // raises it by one every five levels: level 3 gives 4 / 5 + 1 = 1, level 4 gives 2 and level 9
    // gives 3.
    if (Main::PickupManager != nullptr)
        Main::PickupManager->SpawnUIPickup(cPickupManager::ePickupType::COINS,
                                           cPickupManager::ePickupDestination::COIN_BALANCE, position,
                                           (m_iCurrentLevel + 1) / 5 + 1);
}

void cMergeItem::EarnMoneyPickup(const Vec3& position)
{
    if (Main::PickupManager != nullptr && m_CurrentData != nullptr)
        Main::PickupManager->SpawnCollectable(position, cCollectableLike::eType::COIN,
                                              m_CurrentData->GetEarnedMoney());
}

void cMergeItem::ReduceTimeToEarn(float seconds)
{
    if (m_CurrentData == nullptr)
        return;
    const float tappingEffect =
        Main::UpgradeManager != nullptr
            ? Main::UpgradeManager->GetCategoryEffect(cUpgradeManager::eUpgradeCategory::TAPPING)
            : 0.0f;
    // An effect of 0.5 turns 2 seconds into (0.5 + 1) * 2 = 3. With no upgrade manager the seconds
    // count as given.
    m_fEarningTimer += (tappingEffect + 1.0f) * seconds;
    const float timeToEarn = m_CurrentData->GetTimeToEarn();
    if (m_fEarningTimer >= timeToEarn)
    {
        m_fEarningTimer -= timeToEarn;
        if (m_EarningSlot != nullptr)
            EarnMoney(m_EarningSlot->GetPosition());
    }
    if (m_EarningSlot != nullptr)
        m_EarningSlot->Squidge();
}

cCurrencyTier cMergeItem::GetEarnPerSecond(bool includeBonus, bool premiumCustomers) const
{
    return m_CurrentData != nullptr ? m_CurrentData->GetEarnPerSecond(includeBonus, premiumCustomers)
                                    : cCurrencyTier();
}

// ---- Taps ----

void cMergeItem::OnTap()
{
    if (m_CurrentSlot == nullptr || m_EarningSlot == nullptr || m_EarningSlot->m_Seat == nullptr)
        return;
    if (Main::MergeItemsManager != nullptr && Main::MergeItemsManager->IsMovingAnItem())
        return;
    if (m_EarningSlot->m_TableSide != nullptr)
        m_EarningSlot->m_TableSide->OnItemTapped(*m_EarningSlot);
    m_CurrentSlot->Squidge();
    m_EarningSlot->Squidge();
    BoardCalls::Stat(cSaveDataStats::eStats::TAPPED);
}

void cMergeItem::DoubleTapCheck()
{
    cMergeItemsManager* board = Main::MergeItemsManager;
    if (m_EarningSlot != nullptr || m_CurrentSlot == nullptr || board == nullptr ||
        !board->m_bDropIntoRestaurantEnabled || !board->m_bDraggingAnyCakeEnabled)
        return;
    // The first tap only opens a window of m_fDoubleTapTime. Update counts it down, which is why
    // the frame steps are woken; a tap after it has closed counts as a first tap again.
    if (!m_bDoubleTapStarted)
    {
        m_bDoubleTapStarted = true;
        m_fDoubleTapTimer = m_fDoubleTapTime;
        WakeFrameSteps();
        return;
    }
    m_bDoubleTapStarted = false;
    m_fDoubleTapTimer = 0.0f;
    // From here the cake is set up as StartMoving does it, marked as moving so that OnRelease
    // would accept it, before the board is asked for the nearest table.
    m_bPlayerMoving = true;
    ApplySortingOrder(m_iSortingLayerDragging);
    m_bMovingBack = false;
    m_fEarningTimer = 0.0f;
    SetPictureAlpha(1.0f);
    board->SetIsMovingAnItem(this);
    m_CurrentSlot->SetState(cSlot::eState::GHOST);
    BoardCalls::Sound(cAudioManager::eSound::PICKUP_CAKE);
    board->MoveToNearestEarningSlot();
}

void cMergeItem::SetItemConsumed(float amount)
{
    if (m_CurrentSlot != nullptr)
        m_CurrentSlot->SetItemConsumed(amount);
    if (m_EarningSlot != nullptr)
        m_EarningSlot->SetItemConsumed(amount);
}

void cMergeItem::OnCameraChanged()
{
    // The cake is held at an interface position, so a changed camera can shift its table away from
    // under it. In mid-glide only the target is corrected, and the rest of the glide heads for the
    // new end.
    if (m_EarningSlot == nullptr)
        return;
    if (m_bMovingBack)
        m_TargetPosition = m_EarningSlot->GetPosition();
    else
        SetPosition(m_EarningSlot->GetPosition());
}

// ---- Release, merge and swap ----

void cMergeItem::OnRelease(cSlot* slot, bool instant, bool force)
{
    if (!m_bPlayerMoving && !force)
        return;
    if (slot == nullptr)
    {
        ReturnToCurrentSlot(false);
        return;
    }
    cMergeItemsManager* board = Main::MergeItemsManager;
    switch (slot->GetState())
    {
    case cSlot::eState::OCCUPIED:
    {
        if (slot->m_bEarningSlot())
            return; // a table holding a cake is never offered
        cMergeItem* target = slot->GetCurrentMergeItem();
        // A merge still running on the target is finished first, because it can change the
        // target's level and who holds the slot; the holder is therefore read again.
        if (target != nullptr && target->IsMerging() && board != nullptr)
        {
            board->FinishMergeImmediately();
            target = slot->GetCurrentMergeItem();
        }
        if (target == nullptr || target == this || board == nullptr)
        {
            ReturnToCurrentSlot(false);
            return;
        }
        // Equal tiers merge unless they are at the top: below the top, 3 on 3 merges and 3 on 4
        // swaps, while two cakes of the highest level swap too.
        if (target->GetLevel() == GetLevel() && GetLevel() < board->GetMaxLevel())
        {
            board->MergeItems(target, this);
            return;
        }
        board->SwapItems(target, this);
        break;
    }
    case cSlot::eState::GHOST:
        ReturnToCurrentSlot(false);
        break;
    case cSlot::eState::EMPTY:
        BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::DROP_IN_SLOT);
        SetSlot(slot, instant);
        MoveToSlot(instant);
        break;
    default:
        // Never offered (DISABLED, SWAPPING, TIMER): the cake goes home rather than stay under
        // the finger with its slot waiting.
        ReturnToCurrentSlot(false);
        return;
    }
    BoardCalls::Sound(cAudioManager::eSound::PUT_DOWN_CAKE);
}

// dropped is true for the cake that goes into the other one; m_bRemoveOnAnim later tells
// MergeAnimFinished to remove it instead of raising its tier.
void cMergeItem::PlayMergeAnim(bool dropped)
{
    PlayClip(dropped ? eClip::DROPPED_MERGE : eClip::GETTING_MERGED);
    m_bRemoveOnAnim = dropped;
    m_bMerging = true;
    // A target with an effect object stops here and leaves the sound and the XP pickup to the
    // dropped cake's call.
    if (!dropped && m_MergeEffectAnimator != nullptr)
    {
        m_MergeEffectAnimator->SetActive(true); // "Merge_On"
        return;
    }
    BoardCalls::Sound(cAudioManager::eSound::MERGE_CAKE);
    if (Main::PickupManager != nullptr)
        Main::PickupManager->SpawnUIPickup(cPickupManager::ePickupType::MERGE_XP_EFFECT,
                                           cPickupManager::ePickupDestination::XP_BAR, GetGameObject(), 1);
}

void cMergeItem::MergeAnimFinished()
{
    // Stopping the clip and resetting both parts first gives the same state whether the clip has
    // run out or is cut short.
    StopClip();
    ResetRect(m_Container);
    ResetRect(m_PictureHolder);
    cMergeItemsManager* board = Main::MergeItemsManager;
    if (m_bRemoveOnAnim)
    {
        // The flags are cleared before RemoveItem, after which this method no longer touches the
        // cake.
        m_bMerging = false;
        m_bRemoveOnAnim = false;
        if (board != nullptr)
            board->RemoveItem(this);
        return;
    }
    const std::int32_t level = GetLevel() + 1;
    const cMergeItemData* data = board != nullptr ? board->GetMergeItemData(level) : nullptr;
    // With no board or no record for the next level the cake keeps its tier and the merge simply
    // ends, without XP or an event.
    if (data != nullptr)
    {
        SetCurrentData(data, level);
        BoardCalls::Haptic(cHapticFeedbackManager::eHapticType::MERGE_FINISHED);
        if (Main::XPManager != nullptr)
            Main::XPManager->AddXp(data->m_EarnXP);
        BoardCalls::Stat(cSaveDataStats::eStats::MERGED_ITEM);
        // Cleared before the event is raised, so its listeners find the merge already finished.
        m_bMerging = false;
        cEventManager::OnMergeFinished.Raise(data->m_Level);
        return;
    }
    m_bMerging = false;
}

// ---- Clips and the glide ----

void cMergeItem::PlayClip(eClip clip)
{
    m_Animation = clip;
    m_fClipTimer = 0.0f;
    WakeFrameSteps();
    switch (clip)
    {
    case eClip::SCALE_IN:
        m_fClipTime = m_fScaleInTime;
        break;
    case eClip::DROPPED_MERGE:
        m_fClipTime = m_fMergeTime;
        break;
    case eClip::GETTING_MERGED:
        // With a merge time of 0.3 the dropped cake ends at 0.3 and is removed, and the target
        // ends at 0.4 and takes the new tier.
        m_fClipTime = m_fMergeTime + MERGE_POP_TIME;
        break;
    case eClip::NONE:
        m_fClipTime = 0.0f;
        break;
    }
}

void cMergeItem::StopClip()
{
    m_Animation = eClip::NONE;
    m_fClipTimer = 0.0f;
}

void cMergeItem::UpdateClip()
{
    if (m_Animation == eClip::NONE)
        return;
    m_fClipTimer += Time::DeltaTime();
    // A clip without length counts as complete on its first step, which also avoids dividing by
    // zero.
    const float t = m_fClipTime > 0.0f ? std::min(1.0f, m_fClipTimer / m_fClipTime) : 1.0f;
    RectTransform* animated = m_Animation == eClip::SCALE_IN ? m_PictureHolder : m_Container;
    float scale = 1.0f;
    switch (m_Animation)
    {
    case eClip::SCALE_IN:
        scale = t;
        break;
    case eClip::DROPPED_MERGE:
        scale = 1.0f - t; // into the target cake
        break;
    case eClip::GETTING_MERGED:
        // Half a sine wave: scale 1 at t = 0, 1.25 at t = 0.5 and back to 1 at t = 1.
        scale = 1.0f + 0.25f * std::sin(t * 3.14159265f); // a pop
        break;
    case eClip::NONE:
        break;
    }
    if (animated != nullptr)
        animated->GetGameObject()->GetTransform().m_LocalScale = {scale, scale, 1.0f};
    if (t < 1.0f)
        return;
    const eClip ended = m_Animation;
    StopClip();
    if (animated != nullptr)
        animated->GetGameObject()->GetTransform().m_LocalScale = {1.0f, 1.0f, 1.0f};
    // The merge clips end with the call their clip event makes.
    if (ended == eClip::DROPPED_MERGE || ended == eClip::GETTING_MERGED)
        MergeAnimFinished();
}

void cMergeItem::UpdateGlide()
{
    if (!m_bMovingBack)
        return;
    // Capping the timer at the glide time lets the test below end the glide exactly at the target.
    // With a time of 0.4, a timer of 0.1 gives t = 0.25, a quarter of the way.
    m_fMoveBackTimer = std::min(m_fMoveBackTimer + Time::DeltaTime(), m_fMoveBackTime);
    const float t =
        m_fMoveBackTime > 0.0f ? std::clamp(m_fMoveBackTimer / m_fMoveBackTime, 0.0f, 1.0f) : 1.0f;
    SetPosition(m_StartPosition + (m_TargetPosition - m_StartPosition) * t);
    if (m_fMoveBackTimer < m_fMoveBackTime)
        return;
    m_bMovingBack = false;
    ResetRect(m_PictureHolder);
    if (m_EarningSlot != nullptr)
    {
        SetPictureAlpha(0.0f);
        m_EarningSlot->SetCurrentMergeItem(this);
        m_EarningSlot->SetState(cSlot::eState::OCCUPIED);
        // The slot's place is read again rather than taken from m_TargetPosition, in case the slot
        // has moved since the glide began.
        SetPosition(m_EarningSlot->GetPosition());
        if (m_CurrentSlot != nullptr)
            m_CurrentSlot->SetState(cSlot::eState::TIMER);
    }
    else if (m_CurrentSlot != nullptr)
    {
        m_CurrentSlot->SetGhostActive(false);
        m_CurrentSlot->SetState(cSlot::eState::OCCUPIED);
        SetPosition(m_CurrentSlot->GetPosition());
    }
}

void cMergeItem::Update()
{
    UpdateGlide();
    if (m_bDoubleTapStarted)
    {
        m_fDoubleTapTimer -= Time::DeltaTime();
        if (m_fDoubleTapTimer <= 0.0f)
            m_bDoubleTapStarted = false;
    }
    UpdateClip();
    // A cake at rest has nothing to do each frame until a glide, a double tap or a clip starts.
    if (!m_bMovingBack && !m_bDoubleTapStarted && m_Animation == eClip::NONE)
        SleepFrameSteps();
}

void cMergeItem::SetPictureAlpha(float alpha)
{
    if (m_Image == nullptr)
        return;
    if (m_CurrentData != nullptr)
        BoardPicture::SetAlpha(*m_Image->GetGameObject(), m_CurrentData->m_Image, alpha);
    else
        m_Image->m_Color.a = alpha;
}

// Going back to the standard order changes the canvas only; the place among the siblings stays as
// the last drag left it.
void cMergeItem::ApplySortingOrder(std::int32_t order)
{
    if (m_ImageCanvas != nullptr)
        m_ImageCanvas->SetSortOrder(order);
    // The cakes draw in their holder's order: the dragged cake goes last, over the others.
    if (order == m_iSortingLayerDragging)
        GetGameObject()->SetAsLastSibling();
}
