/*
 * Moves a pointing finger, and often a spotlight with it, onto the button, cake or table the
 * player should touch. Positions are held as functions and evaluated again when the finger is
 * placed, so it follows targets that move; a function that returns nothing means the target has
 * gone, and the finger hides. The Show methods stop any earlier motion, store a new position
 * function and fire an animation trigger. Update then runs either the looping drag between two
 * points or the row of single taps, and during drag stages it also picks new targets when the
 * finger is hidden.
 */
#include "features/tutorial/cFTUEFinger.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "features/missions/cMissionScreen.h"
#include "features/shop/cStoreBoostCard.h"
#include "features/shop/cStoreItemCard.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cStoreTab.h"
#include "features/shop/cStoreUpgradeCard.h"
#include "features/shop/cUpgradeUnlockScreen.h"
#include "floor/board/BoardSpace.h"
#include "floor/board/cDisplaySlot.h"
#include "floor/board/cMergeItem.h"
#include "floor/board/cMergeItemsManager.h"
#include "floor/board/cSlot.h"
#include "floor/pickups/cPickupManager.h"
#include "floor/tables/cEarningSlotManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cPopupManager.h"
#include "interface/screens/cTitleScreen.h"
#include "interface/screens/cTopBarScreen.h"

#include <algorithm>

namespace
{
using eContinueType = cFTUEManager::eContinueType;

// The screen point a scene object stands at: an interface element's pivot, else its
// interface-world position through the interface camera.
Vec2 ScreenPointOf(const GameObject& object)
{
    if (const auto* rect = object.GetComponent<RectTransform>())
    {
        return rect->LocalToScreen(Vec2{});
    }
    return BoardSpace::WorldToScreen(object.WorldPosition());
}

GameObject* ObjectOf(const Component* component)
{
    return component != nullptr ? component->GetGameObject() : nullptr;
}

// Prefers the slot's display object and falls back to the slot's own, so null comes back only for
// a null slot or a component without an object.
GameObject* DisplaySlotOf(const cSlot* slot)
{
    if (slot == nullptr)
        return nullptr;
    return slot->m_DisplaySlot != nullptr ? slot->m_DisplaySlot->GetGameObject() : slot->GetGameObject();
}

// The shop's tutorial upgrade card: the first decor upgrade card of the upgrades tab.
const cStoreUpgradeCard* FirstUpgradeCard()
{
    const cStoreScreen* store = Main::StoreScreen;
    const GameObject* holder = store != nullptr ? store->GetUpgradeCardsHolder() : nullptr;
    return holder != nullptr ? holder->GetComponentInChildren<cStoreUpgradeCard>(true) : nullptr;
}

// The bounds test turns a missing tab into null, which later places the finger at the world origin
// plus its offset.
GameObject* TabObject(const std::vector<cStoreTab*>& tabs, std::size_t index)
{
    return index < tabs.size() ? ObjectOf(tabs[index]) : nullptr;
}

// A true result also guarantees that Main::FTUEManager is not null, which Update relies on when it
// reads the continue type without testing again.
bool StageWaitsForADrag()
{
    const cFTUEManager* tutorial = Main::FTUEManager;
    if (tutorial == nullptr || tutorial->CurrentStage() == nullptr)
        return false;
    return tutorial->m_CurrentContinueType == eContinueType::MERGE ||
           tutorial->m_CurrentContinueType == eContinueType::DRAG_TO_BAKERY;
}
} // namespace

cFTUEFinger::cFTUEFinger()
{
    // SetTrigger and ResetTrigger index this array by the eAnimTrigger value, so the order here
    // must follow that enumeration.
    m_AnimTriggerHashes = {Animator::StringToHash("Tap"), Animator::StringToHash("Drag"),
                           Animator::StringToHash("Release"), Animator::StringToHash("SingleTap")};
}

void cFTUEFinger::Awake()
{
    FindParts();
}

// Fills in only the parts that are still null, so ones assigned beforehand are kept. The image is
// found before the animator because the animator is looked for on it, and the spotlight is
// searched from the parent since it lies outside the finger's own children.
void cFTUEFinger::FindParts()
{
    GameObject* self = GetGameObject();
    if (m_FingerImage == nullptr)
        m_FingerImage = self->FindChild("FingerImage");
    if (m_Animator == nullptr)
        m_Animator = m_FingerImage != nullptr ? m_FingerImage->GetComponent<Animator>() : nullptr;
    if (m_Trail == nullptr)
        m_Trail = self->GetComponentInChildren<TrailRenderer>(true);
    if (m_Spotlight == nullptr && self->Parent() != nullptr)
        m_Spotlight = self->Parent()->GetComponentInChildren<cFTUESpotlight>(true);
}

// ---- spaces ----

Vec3 cFTUEFinger::ScreenToParent(const Vec2& screen) const
{
    // Without a parent rectangle the result is measured from the middle of the reference canvas
    // and y changes sign: a point 100 right of the centre and 50 below it becomes (100, -50).
    const auto* rect = GetGameObject()->GetComponent<RectTransform>();
    const RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    if (parent != nullptr)
    {
        const Vec2 local = parent->ScreenToLocal(screen);
        return {local.x, local.y, 0.0f};
    }
    // No parent rectangle: the whole canvas, centred.
    return {screen.x - Render::REFERENCE_WIDTH * 0.5f, Render::REFERENCE_HEIGHT * 0.5f - screen.y, 0.0f};
}

// The inverse of ScreenToParent for x and y; z has no screen counterpart and is dropped. Both
// fallbacks have to change together or ScreenPoint would report a place other than the one shown.
Vec2 cFTUEFinger::ParentToScreen(const Vec3& local) const
{
    const auto* rect = GetGameObject()->GetComponent<RectTransform>();
    const RectTransform* parent = rect != nullptr ? rect->ParentRect() : nullptr;
    if (parent != nullptr)
    {
        return parent->LocalToScreen({local.x, local.y});
    }
    return {local.x + Render::REFERENCE_WIDTH * 0.5f, Render::REFERENCE_HEIGHT * 0.5f - local.y};
}

Vec3 cFTUEFinger::WorldOrigin() const
{
    return ScreenToParent(BoardSpace::WorldToScreen(Vec3{}));
}

cFTUEFinger::PositionDelegate cFTUEFinger::PositionOf(GameObject* target) const
{
    return OffsetPositionOf(target, 0.0f, 0.0f, 0.0f);
}

// The returned function captures this finger, so it must not outlive it. The offset is added after
// the conversion and is therefore in the parent's units, not in screen or world units.
cFTUEFinger::PositionDelegate cFTUEFinger::OffsetPositionOf(GameObject* target, float x, float y,
                                                            float z) const
{
    const Vec3 offset{x, y, z};
    return [this, held = cFTUETarget(target), offset]() -> std::optional<Vec3>
    {
        // A lost target and a target that was null from the start are told apart here. The first
        // returns nothing and makes the finger hide; the second goes on and uses the world origin.
        if (held.IsLost())
            return std::nullopt;
        const GameObject* object = held.Get();
        const Vec3 position = object != nullptr ? ScreenToParent(ScreenPointOf(*object)) : WorldOrigin();
        return position + offset;
    };
}

// Looks the slot up again on each call instead of keeping the reference. If the object or its slot
// is missing it returns nothing, with no fallback to the world origin as in OffsetPositionOf.
cFTUEFinger::PositionDelegate cFTUEFinger::TablePositionOf(const cSlot& table, float z) const
{
    return [this, held = cFTUETarget(table.GetGameObject()), z]() -> std::optional<Vec3>
    {
        const GameObject* object = held.Get();
        const cSlot* slot = object != nullptr ? object->GetComponent<cSlot>() : nullptr;
        if (slot == nullptr)
            return std::nullopt;
        // The given z replaces the table's own for the projection, and is then written into the
        // local position too, since ScreenToParent always returns a z of 0.
        const Vec3 world = slot->GetPosition();
        Vec3 position = ScreenToParent(BoardSpace::WorldToScreen({world.x, world.y, z}));
        position.z = z;
        return position;
    };
}

// ---- placing ----

void cFTUEFinger::SetLocalPosition(const Vec3& position)
{
    // Both positions are written so that they agree: ScreenPoint reads the transform's, while an
    // interface element also carries an anchored one.
    GetGameObject()->GetTransform().m_LocalPosition = position;
    if (auto* rect = GetGameObject()->GetComponent<RectTransform>())
    {
        rect->m_AnchoredPosition = {position.x, position.y};
    }
}

// False means that the target has gone and OnTargetLost has already run, so the caller should do
// no more with the finger. Having no position function counts as success, because there is nothing
// to place.
bool cFTUEFinger::Place()
{
    if (!_fingerPosFunc)
        return true;
    const std::optional<Vec3> position = _fingerPosFunc();
    if (!position)
    {
        // The position function has returned by this point, which matters because OnTargetLost
        // destroys it.
        OnTargetLost();
        return false;
    }
    SetLocalPosition(*position);
    return true;
}

void cFTUEFinger::OnTargetLost()
{
    Log::Info("cFTUEFinger: the finger's target has gone; the finger hides");
    // Clearing the functions makes the next Place succeed without doing anything, so the loss is
    // logged and handled once and not on every frame.
    _fingerPosFunc = nullptr;
    _fingerStartPosFunc = nullptr;
    _fingerEndPosFunc = nullptr;
    HideFinger();
}

// Gives a rotation of zero, which also undoes the half turn left by an earlier button finger.
void cFTUEFinger::ResetTransform(PositionDelegate position)
{
    ResetTransform(std::move(position), Vec3{});
}

void cFTUEFinger::ResetTransform(PositionDelegate position, const Vec3& rotation)
{
    // Stored before placing, since Place evaluates the member. Place's result is not passed on; a
    // caller that has to know whether the target was lost checks m_bFingerMovement afterwards, as
    // UpdateDragMotion does.
    _fingerPosFunc = std::move(position);
    Transform& transform = GetGameObject()->GetTransform();
    transform.m_LocalEulerAngles = rotation;
    transform.m_LocalScale = {1.0f, 1.0f, 1.0f};
    Place();
}

void cFTUEFinger::UpdateTransformPosition()
{
    // A hidden finger is not evaluated, yet the spotlight is still moved. When placing fails the
    // method stops, because HideFinger has by then told an active spotlight to deactivate.
    if (IsImageShown() && !Place())
        return;
    if (m_Spotlight != nullptr)
        m_Spotlight->UpdateTransformPosition();
}

// ---- the image, its animation and its trail ----

bool cFTUEFinger::IsImageShown() const
{
    // The image can be hidden by deactivating its object or by disabling its Image component, and
    // both count. An object without an Image is judged by its active state alone.
    if (m_FingerImage == nullptr || !m_FingerImage->ActiveInHierarchy())
        return false;
    const Image* image = m_FingerImage->GetComponentInChildren<Image>(false);
    return image == nullptr || image->Enabled();
}

void cFTUEFinger::ShowImage(bool show)
{
    if (m_FingerImage != nullptr)
        m_FingerImage->SetActive(show);
}

// Switching off and on gives the image a fresh activation even if it was already showing.
void cFTUEFinger::RestartImage()
{
    ShowImage(false);
    ShowImage(true);
}

void cFTUEFinger::ClearTrail()
{
    if (m_Trail != nullptr)
        m_Trail->Clear();
}

bool cFTUEFinger::HasAnimation() const
{
    return m_Animator != nullptr && m_Animator->HasController();
}

void cFTUEFinger::SetTrigger(eAnimTrigger trigger)
{
    // With no controller the other triggers do nothing, but RELEASE has to hide the image itself:
    // the drag loop waits for it to vanish before starting its next pass.
    if (HasAnimation())
    {
        m_Animator->SetTrigger(m_AnimTriggerHashes[static_cast<std::size_t>(trigger)]);
    }
    else if (trigger == eAnimTrigger::RELEASE)
    {
        ShowImage(false); // no release animation to hide it
    }
}

// Used before a tap to drop a RELEASE that HideFinger may have left pending, which would otherwise
// send away the finger just shown.
void cFTUEFinger::ResetTrigger(eAnimTrigger trigger)
{
    if (HasAnimation())
        m_Animator->ResetTrigger(m_AnimTriggerHashes[static_cast<std::size_t>(trigger)]);
}

// Ends both the drag and the row of taps, so a new finger never inherits either. Callers must set
// up their own motion after this call; the position functions are left for them to replace.
void cFTUEFinger::StopMotions()
{
    m_bFingerMovement = false;
    m_fFingerMovementTimer = 0.0f;
    m_fFingerFadeTimer = 0.0f;
    m_TargetIndex = -1;
    m_Targets.clear();
}

// ---- the fingers ----

cFTUEFinger::sButtonPlacement cFTUEFinger::ButtonPlacement(eFTUEButton button)
{
    // Pages that do not exist give a null target, not an error. Cases that set just m_Target keep
    // the placement's default offset and rotation.
    const cTitleScreen* title = Main::TitleScreen;
    sButtonPlacement placement;
    switch (button)
    {
    case eFTUEButton::QUICK_BUY:
        placement = {title != nullptr ? title->m_QuickBuyButton : nullptr, {-25.0f, 15.0f}, 180.0f};
        break;
    case eFTUEButton::UPGRADE_SPEND_GEMS:
        placement = {Main::UpgradeUnlockScreen != nullptr ? Main::UpgradeUnlockScreen->m_GemButton : nullptr,
                     {0.0f, 0.0f},
                     180.0f};
        break;
    case eFTUEButton::MISSIONS_BUTTON:
        placement = {title != nullptr ? title->m_MissionButton : nullptr, {-30.0f, 0.0f}, 180.0f};
        break;
    case eFTUEButton::DAILY_MISSIONS_TAB:
        // Index 1 is the second tab of the missions page; reordering the tabs would move the
        // finger to the wrong one.
        placement.m_Target =
            Main::MissionScreen != nullptr ? TabObject(Main::MissionScreen->m_Tabs, 1) : nullptr;
        break;
    case eFTUEButton::SHOP_BUTTON:
        placement = {title != nullptr ? title->m_ShopButton : nullptr, {-30.0f, 0.0f}, 180.0f};
        break;
    case eFTUEButton::BOOSTS_TAB:
        placement.m_Target = Main::StoreScreen != nullptr ? TabObject(Main::StoreScreen->m_Tabs, 2) : nullptr;
        break;
    case eFTUEButton::MISSION_COLLECT_BUTTON:
        placement.m_Target = Main::MissionScreen != nullptr
                                 ? ObjectOf(Main::MissionScreen->GetMissionCollectButton())
                                 : nullptr;
        break;
    case eFTUEButton::STORE_CAKE_BUTTON:
    {
        const cStoreItemCard* card =
            Main::StoreScreen != nullptr ? Main::StoreScreen->GetFTUEItem() : nullptr;
        placement.m_Target = card != nullptr ? card->m_CoinButtonHolder : nullptr;
        break;
    }
    case eFTUEButton::UPGRADE_CTA_BUTTON:
        placement = {Main::TopBarScreen != nullptr ? Main::TopBarScreen->GetCTAButtonTransform() : nullptr,
                     {0.0f, 0.0f},
                     0.0f};
        break;
    case eFTUEButton::UPGRADE_SHOP_BUTTON:
    {
        // Aims at the card's disabled video button, so the finger depends on that object and not
        // on the card's other buttons.
        const cStoreUpgradeCard* card = FirstUpgradeCard();
        placement = {card != nullptr ? card->m_DisabledVideoButton : nullptr, {0.0f, 0.0f}, 0.0f};
        break;
    }
    default:
        break;
    }
    return placement;
}

void cFTUEFinger::ShowButtonFinger(eFTUEButton button, bool spotlight)
{
    ClearTrail();
    StopMotions();
    const sButtonPlacement placement = ButtonPlacement(button);
    RestartImage();
    ResetTrigger(eAnimTrigger::RELEASE);
    SetTrigger(eAnimTrigger::TAP);
    // The finger takes the offset and the rotation, while the spotlight below gets the plain
    // position. For QUICK_BUY the finger is shifted by (-25, 15) and turned 180 degrees, and the
    // light stays on the button.
    ResetTransform(OffsetPositionOf(placement.m_Target, placement.m_Offset.x, placement.m_Offset.y, 0.0f),
                   {0.0f, 0.0f, placement.m_fRotation});
    if (spotlight && m_Spotlight != nullptr)
        m_Spotlight->Activate(PositionOf(placement.m_Target), {1.0f, 1.0f, 1.0f}, false);
}

bool cFTUEFinger::ShowBoxFinger(bool spotlight)
{
    const cMergeItem* cake =
        Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetInUseBoxedCake() : nullptr;
    // Returns before anything is changed, so a finger already on screen stays as it was when there
    // is no boxed cake.
    if (cake == nullptr)
        return false;
    StopMotions();
    ResetTransform(PositionOf(cake->GetGameObject()));
    ShowImage(true);
    SetTrigger(eAnimTrigger::TAP);
    if (spotlight && m_Spotlight != nullptr)
        m_Spotlight->Activate(PositionOf(cake->GetGameObject()), {1.0f, 1.0f, 1.0f}, false);
    return true;
}

bool cFTUEFinger::ShowRecallFinger()
{
    const cSlot* slot =
        Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetRecallableCake() : nullptr;
    // Unlike ShowBoxFinger, a failure here hides whatever finger was showing.
    if (slot == nullptr)
    {
        HideFinger();
        return false;
    }
    ClearTrail();
    StopMotions();
    GameObject* target = DisplaySlotOf(slot);
    ResetTransform(PositionOf(target));
    RestartImage();
    SetTrigger(eAnimTrigger::TAP);
    if (m_Spotlight != nullptr)
        m_Spotlight->Activate(PositionOf(target), {1.0f, 1.0f, 1.0f}, false);
    return true;
}

bool cFTUEFinger::ShowLikeFinger()
{
    cPickupManager* pickups = Main::PickupManager;
    if (pickups == nullptr)
        return false;
    ClearTrail();
    StopMotions();
    std::function<Vec3()> like = pickups->GetCollectableLikePosFunc();
    // The point is used as a position in the finger's parent without conversion, and only its z is
    // flattened to 0. This function always returns a value, so a like finger does not hide through
    // a lost target.
    PositionDelegate position = [like]() -> std::optional<Vec3>
    {
        Vec3 point = like();
        point.z = 0.0f;
        return point;
    };
    ResetTransform(position);
    RestartImage();
    ResetTrigger(eAnimTrigger::RELEASE);
    SetTrigger(eAnimTrigger::TAP);
    if (m_Spotlight != nullptr)
        m_Spotlight->Activate(position, {1.0f, 1.0f, 1.0f}, false);
    return true;
}

bool cFTUEFinger::ShowTappingFinger()
{
    const cMergeItem* cake =
        Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetRandomEatingCake() : nullptr;
    // An eating cake without an earning slot has no table to point at and is treated like no cake
    // at all.
    if (cake == nullptr || cake->m_EarningSlot == nullptr)
        return false;
    ClearTrail();
    StopMotions();
    PositionDelegate position = TablePositionOf(*cake->m_EarningSlot, 0.0f);
    ResetTransform(position);
    RestartImage();
    SetTrigger(eAnimTrigger::TAP);
    if (m_Spotlight != nullptr)
        m_Spotlight->Activate(position, {1.0f, 1.0f, 1.0f}, false);
    return true;
}

void cFTUEFinger::StartDrag(PositionDelegate start, PositionDelegate end, bool restartImage)
{
    ClearTrail();
    StopMotions();
    _fingerStartPosFunc = std::move(start);
    _fingerEndPosFunc = std::move(end);
    m_fFingerMovementTimer = 0.0f;
    m_fFingerFadeTimer = 0.0f;
    // Must come after StopMotions, which clears it, and before ResetTransform. If the start has
    // already gone, ResetTransform ends in HideFinger, which clears the flag again; setting it
    // later would run a drag with empty position functions.
    m_bFingerMovement = true;
    if (restartImage)
        RestartImage();
    else
        ShowImage(true);
    m_FingerMovementState = eFingerMovementState::FADE_IN;
    SetTrigger(eAnimTrigger::DRAG);
    ResetTransform(_fingerStartPosFunc);
}

bool cFTUEFinger::ShowMergeFinger(bool showHighlight)
{
    cMergeItem* first = nullptr;
    cMergeItem* second = nullptr;
    if (Main::MergeItemsManager != nullptr)
        Main::MergeItemsManager->GetRandomMergePossibility(first, second);
    // Both cakes are needed, as the drag runs from the first one's slot to the second's. Nothing
    // has been changed yet when this returns false.
    if (first == nullptr || second == nullptr)
        return false;
    StartDrag(PositionOf(DisplaySlotOf(first->m_CurrentSlot)),
              PositionOf(DisplaySlotOf(second->m_CurrentSlot)), false);
    if (showHighlight && m_Spotlight != nullptr)
    {
        GameObject* board = Main::TitleScreen != nullptr ? Main::TitleScreen->m_GridHolder : nullptr;
        const float s = BOARD_SPOTLIGHT_SCALE;
        m_Spotlight->Activate(PositionOf(board), {s, s, s}, false);
    }
    return true;
}

bool cFTUEFinger::ShowMoveToRestaurantFinger()
{
    const cMergeItem* cake = Main::MergeItemsManager != nullptr
                                 ? Main::MergeItemsManager->GetHighestLevelItemOwnedAndRequested()
                                 : nullptr;
    if (cake == nullptr || Main::EarningSlotManager == nullptr)
        return false;
    // The table is chosen by the cake's level, so the drag shows a delivery that a waiting request
    // matches.
    const cSlot* table = Main::EarningSlotManager->GetMatchingRequestSlot(cake->GetLevel());
    if (table == nullptr)
        return false;
    // The end point is projected at the cake's world z instead of the table's own. The image is
    // restarted here, whereas the merge finger leaves a showing image running.
    StartDrag(PositionOf(DisplaySlotOf(cake->m_CurrentSlot)),
              TablePositionOf(*table, cake->GetGameObject()->WorldPosition().z), true);
    return true;
}

bool cFTUEFinger::ShowBoostsFinger()
{
    ClearTrail();
    StopMotions();
    if (Main::StoreScreen != nullptr)
    {
        for (const cStoreBoostCard* card : Main::StoreScreen->m_StoreBoostCards)
        {
            if (card != nullptr && card->m_Button != nullptr)
                m_Targets.emplace_back(card->m_Button);
        }
    }
    // The row starts hidden. UpdateRowMotion shows the first tap once ROW_FIRST_TAP_DELAY has run
    // out, and it would wait as long as the image were visible.
    ShowImage(false);
    if (!m_Targets.empty())
    {
        // An index other than -1 is what turns the row on in Update. It is set before
        // ResetTransform so that a lost first button can switch it back to -1 through HideFinger.
        m_TargetIndex = 0;
        m_MultipleTargetState = eMultipleTargetState::FADE_IN;
        ResetTransform(PositionOf(m_Targets.front().Get()));
        SetTrigger(eAnimTrigger::SINGLETAP);
        m_fWaitTimer = ROW_FIRST_TAP_DELAY;
    }
    if (m_Spotlight != nullptr && m_Spotlight->IsActive())
        m_Spotlight->Deactivate(false);
    return !m_Targets.empty();
}

void cFTUEFinger::HideFinger()
{
    // Sent only to a visible image, since a trigger left waiting on a hidden one could take effect
    // at the next showing.
    if (IsImageShown())
        SetTrigger(eAnimTrigger::RELEASE);
    m_bFingerMovement = false;
    m_fFingerMovementTimer = 0.0f;
    m_fFingerFadeTimer = 0.0f;
    if (m_Spotlight != nullptr && m_Spotlight->IsActive())
        m_Spotlight->Deactivate(false);
    // Stops the row of taps; the list of targets stays until the next StopMotions.
    m_TargetIndex = -1;
}

bool cFTUEFinger::IsFingerOrSpotlightActive() const
{
    return (m_Spotlight != nullptr && m_Spotlight->IsActive()) || IsImageShown();
}

// ---- each frame ----

void cFTUEFinger::Update()
{
    const float dt = Time::DeltaTime();
    if (StageWaitsForADrag())
    {
        const cMergeItemsManager* board = Main::MergeItemsManager;
        const bool dragging = board != nullptr && board->IsMovingAnItem();
        const bool newTier = Main::PopupManager != nullptr &&
                             Main::PopupManager->IsPopupShown(cPopupManager::ePopup::NEW_TIER);
        // Returning here also skips the motion updates below, so the drag's timers stand still and
        // resume where they were.
        if (dragging || newTier)
        {
            // The finger stays away (and its motion waits) while the player drags or the popup is up.
            if (m_bFingerMovement && IsImageShown())
                ShowImage(false);
            return;
        }
        // A finger hidden outside FADE_OUT gets a freshly chosen target, as the board may have
        // changed meanwhile. During FADE_OUT a hidden image is the normal end of a pass and
        // UpdateDragMotion restarts it. The Show results are ignored: if nothing fits now, the
        // search is repeated on the next frame.
        if (!IsImageShown() && m_FingerMovementState != eFingerMovementState::FADE_OUT)
        {
            if (Main::FTUEManager->m_CurrentContinueType == eContinueType::DRAG_TO_BAKERY)
                ShowMoveToRestaurantFinger();
            else
                ShowMergeFinger(true);
        }
    }
    // The drag takes precedence, and the row runs only while no drag is active.
    if (m_bFingerMovement)
        UpdateDragMotion(dt);
    else if (m_TargetIndex != -1)
        UpdateRowMotion(dt);
}

void cFTUEFinger::UpdateDragMotion(float dt)
{
    switch (m_FingerMovementState)
    {
    case eFingerMovementState::FADE_IN:
        // The finger rests at the start for the fade time. Time beyond the limit is dropped and
        // not carried into the move.
        m_fFingerFadeTimer = std::min(m_fFingerFadeTimer + dt, m_fFingerFadeTime);
        if (m_fFingerFadeTimer >= m_fFingerFadeTime)
        {
            m_FingerMovementState = eFingerMovementState::MOVING;
            m_fFingerFadeTimer = 0.0f;
            m_fFingerMovementTimer = 0.0f;
        }
        break;
    case eFingerMovementState::MOVING:
    {
        m_fFingerMovementTimer = std::min(m_fFingerMovementTimer + dt, m_fFingerMovementTime);
        // A move time of zero gives t = 1, which avoids the division and takes the finger straight
        // to the end.
        const float t = m_fFingerMovementTime > 0.0f ? m_fFingerMovementTimer / m_fFingerMovementTime : 1.0f;
        if (t < 1.0f)
        {
            // The clamp keeps the finger between the two points even if the curve overshoots.
            const float p = std::clamp(m_fMovementCurve.Evaluate(t), 0.0f, 1.0f);
            // The start and end functions are copied into the new one, so it still works when the
            // members are cleared and can be evaluated again between frames. From (0, 0) to (200,
            // 100) with p = 0.25 it gives (50, 25).
            ResetTransform(
                [start = _fingerStartPosFunc, end = _fingerEndPosFunc, p]() -> std::optional<Vec3>
                {
                    const std::optional<Vec3> from = start ? start() : std::nullopt;
                    const std::optional<Vec3> to = end ? end() : std::nullopt;
                    // Losing either end counts as losing the target, so a drag never points from
                    // or to a cake that is no longer there.
                    if (!from || !to)
                        return std::nullopt;
                    return *from + (*to - *from) * p;
                });
        }
        else
        {
            m_FingerMovementState = eFingerMovementState::FADE_OUT;
            // Uses the end function itself and not the curve's last value, so the pass finishes on
            // the target whatever shape the curve has.
            ResetTransform(_fingerEndPosFunc);
            if (!m_bFingerMovement)
                return; // the target has gone and the finger hid
            SetTrigger(eAnimTrigger::RELEASE);
        }
        break;
    }
    case eFingerMovementState::FADE_OUT:
        // Waits for the release to hide the image before looping. Without an animation SetTrigger
        // has already hidden it, so the next pass begins on the following frame.
        if (!IsImageShown())
        {
            m_FingerMovementState = eFingerMovementState::FADE_IN;
            m_fFingerFadeTimer = 0.0f;
            ClearTrail();
            ShowImage(true);
            SetTrigger(eAnimTrigger::DRAG);
            ResetTransform(_fingerStartPosFunc);
        }
        break;
    }
}

void cFTUEFinger::UpdateRowMotion(float dt)
{
    // The delay holds back the first tap only, as ShowBoostsFinger sets it once. The frame that
    // uses it up still returns, so the tap comes one frame later.
    if (m_fWaitTimer > 0.0f)
    {
        m_fWaitTimer -= dt;
        return;
    }
    // The next button waits until the current tap's image has disappeared, so the pace of the row
    // is set by the tap animation.
    if (IsImageShown() || m_Targets.empty())
        return;
    const std::size_t index = static_cast<std::size_t>(m_TargetIndex) % m_Targets.size();
    // One lost button ends the whole row instead of being skipped.
    if (m_Targets[index].IsLost())
    {
        OnTargetLost();
        return;
    }
    ResetTransform(PositionOf(m_Targets[index].Get()));
    ShowImage(true);
    SetTrigger(eAnimTrigger::SINGLETAP);
    ClearTrail();
    // Wraps round at the end: with three buttons the taps go 0, 1, 2 and then 0 again.
    m_TargetIndex = static_cast<std::int32_t>((index + 1) % m_Targets.size());
}

// ---- screen points ----

Vec2 cFTUEFinger::ScreenPoint() const
{
    // Reports where the finger was last placed, without evaluating its target again.
    return ParentToScreen(GetGameObject()->GetTransform().m_LocalPosition);
}

Vec2 cFTUEFinger::EndScreenPoint() const
{
    // Outside a drag, or when the end has gone, the answer is the finger's own point. A lost end
    // is not acted on here, so asking for the point does not hide the finger.
    if (m_bFingerMovement && _fingerEndPosFunc)
    {
        if (const std::optional<Vec3> end = _fingerEndPosFunc())
            return ParentToScreen(*end);
    }
    return ScreenPoint();
}
