/*
 * Runs one customer's request bubble: a small view with the wanted cake, a large view with the
 * merge that makes it, and a queue of scale animations for both. Show opens a request and
 * announces it; m_bRequestOpen then lets it be closed at most once, as fulfilled or as withdrawn.
 * A tap swaps the views by queueing an exit and an entrance, and the swap itself happens in
 * Refresh when the exit ends. After SetFulfilled the tick stays for a set time, then Step marks
 * the bubble DONE and plays its exit.
 */
#include "floor/requests/cMergeItemRequest.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Camera.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "floor/board/BoardPicture.h"
#include "floor/board/cMergeItemData.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/camera/cCameraFacingBillboard.h"

#include <algorithm>
#include <string>

const int cMergeItemRequest::m_EndHash = Animator::StringToHash("end");
const int cMergeItemRequest::m_StartHash = Animator::StringToHash("enter");

namespace
{
// The seconds a fulfilled bubble shows its tick when there is no configuration.
constexpr float DEFAULT_FULFILLED_TIME = 3.0f;

Vec3 Scaled(const Vec3& scale, float factor)
{
    return {scale.x * factor, scale.y * factor, scale.z * factor};
}

SpriteRenderer* AddShape(GameObject& object, Sprite::eShape shape, const Color& color, const Color& outline,
                         const Vec3& size, int sortingOrder)
{
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->m_Sprite.m_sName = object.Name();
    renderer->m_Sprite.m_Shape = shape;
    renderer->m_Sprite.m_Color = color;
    renderer->m_Sprite.m_OutlineColor = outline;
    renderer->m_Size = {size.x, size.y};
    renderer->m_iSortingOrder = sortingOrder;
    return renderer;
}

// One view: a billboard with a background bubble and a collider the touch receiver finds.
cCameraFacingBillboard* AddView(GameObject& bubble, const char* name,
                                const cMergeItemRequestSettings& settings,
                                const cMergeItemRequestSettings::cPoint& size)
{
    GameObject* view = bubble.CreateChild(name, false);
    // The tag sits on the view that carries the collider, while the request component sits on its
    // parent; TapHits relies on this layout.
    view->SetTag(cMergeItemRequest::TAG);
    auto* billboard = view->AddComponent<cCameraFacingBillboard>();
    billboard->m_MoveToCamera = settings.m_MoveToCamera;
    for (const auto& offset : settings.m_Offsets)
    {
        billboard->m_Offsets.push_back(offset.ToVec3());
    }
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    AddShape(*view, Sprite::eShape::ROUNDED,
             cMergeItemRequestSettings::ParseColor(settings.m_BubbleColor, white),
             cMergeItemRequestSettings::ParseColor(settings.m_OutlineColor, {0.35f, 0.2f, 0.13f, 1.0f}),
             size.ToVec3(), settings.m_iSortingOrder);
    auto* collider = view->AddComponent<BoxCollider>();
    // The view is flat, so the collider gets a thin depth of its own.
    collider->m_Size = {size.x, size.y, 0.1f};
    return billboard;
}

SpriteRenderer* AddIcon(GameObject& view, const std::string& name, const cMergeItemRequestSettings& settings,
                        const Vec3& position)
{
    GameObject* icon = view.CreateChild(name);
    icon->GetTransform().m_LocalPosition = position;
    // One sorting order above its bubble, so it always draws over it; the cake's frosting, topping
    // and number are parts drawn over the body, as on the board.
    SpriteRenderer* body =
        AddShape(*icon, Sprite::eShape::ROUNDED, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                 settings.m_IconSize.ToVec3(), settings.m_iSortingOrder + 1);
    BoardPicture::AddSpriteParts(*body);
    return body;
}

constexpr EnumName<cMergeItemRequest::eFulfilledState> FULFILLED_STATE_NAMES[] = {
    {cMergeItemRequest::eFulfilledState::UNFULFILLED, "UNFULFILLED"},
    {cMergeItemRequest::eFulfilledState::FULFILLED, "FULFILLED"},
    {cMergeItemRequest::eFulfilledState::DONE, "DONE"},
};
} // namespace

const char* cMergeItemRequest::FulfilledStateName(eFulfilledState state)
{
    return EnumNames::Name(FULFILLED_STATE_NAMES, state);
}

cMergeItemRequest* cMergeItemRequest::CreateBubble(GameObject& parent,
                                                   const cMergeItemRequestSettings* settings)
{
    // Declared outside the if, because settings may point to it for the rest of the method.
    cMergeItemRequestSettings loaded;
    if (settings == nullptr)
    {
        loaded.Load();
        settings = &loaded;
    }
    GameObject* bubble = parent.CreateChild("RequestBubble");
    cCameraFacingBillboard* small = AddView(*bubble, "SmallRequest", *settings, settings->m_SmallSize);
    cCameraFacingBillboard* large = AddView(*bubble, "LargeRequest", *settings, settings->m_LargeSize);
    SpriteRenderer* smallIcon = AddIcon(*small->GetGameObject(), "SmallIcon", *settings, {0.0f, 0.0f, 0.0f});
    std::array<SpriteRenderer*, 3> largeIcons{};
    // Icons 0 and 1 are the two cakes to merge and icon 2 is the result, the order ShowTier fills
    // them in. An icon without a position in the settings gets the default one.
    for (std::size_t i = 0; i < largeIcons.size(); ++i)
    {
        const Vec3 position =
            i < settings->m_LargeIconPositions.size() ? settings->m_LargeIconPositions[i].ToVec3() : Vec3{};
        largeIcons[i] =
            AddIcon(*large->GetGameObject(), "LargeIcon" + std::to_string(i), *settings, position);
    }
    const char* signs[] = {"+", "="};
    // There are only two signs, so further positions are ignored, and a missing position leaves
    // its sign out.
    for (std::size_t i = 0; i < settings->m_LargeSignPositions.size() && i < 2; ++i)
    {
        GameObject* sign = large->GetGameObject()->CreateChild(i == 0 ? "Plus" : "Equals");
        sign->GetTransform().m_LocalPosition = settings->m_LargeSignPositions[i].ToVec3();
        // Fill and outline have an alpha of 0, so only the label shows.
        SpriteRenderer* renderer = AddShape(
            *sign, Sprite::eShape::CIRCLE, {1.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
            Vec3{settings->m_IconSize.y * 0.6f, settings->m_IconSize.y, 0.0f}, settings->m_iSortingOrder + 1);
        renderer->m_Sprite.m_sLabel = signs[i];
        renderer->m_Sprite.m_LabelColor =
            cMergeItemRequestSettings::ParseColor(settings->m_SignColor, {0.35f, 0.2f, 0.13f, 1.0f});
    }

    auto* request = bubble->AddComponent<cMergeItemRequest>();
    request->m_SmallRequest = small;
    request->m_LargeRequest = large;
    request->m_SmallIcon = smallIcon;
    request->m_LargeIcons = largeIcons;
    // Curve uses the eAnimTypes value as an index into this list, so the order here has to match
    // the enum.
    request->m_Animations = {cMergeItemRequestSettings::BuildCurve(settings->m_EnteringCurve),
                             cMergeItemRequestSettings::BuildCurve(settings->m_ExitingCurve)};
    // The present colour is passed as the fallback, so it stays when the setting gives none.
    request->m_TickColor = cMergeItemRequestSettings::ParseColor(settings->m_TickColor, request->m_TickColor);
    // The icons were assigned after AddComponent, so the scales are read here in case Awake ran
    // before that.
    request->TakeStartingScales();
    return request;
}

// ---- engine ----

void cMergeItemRequest::Awake()
{
    TakeStartingScales();
}

void cMergeItemRequest::TakeStartingScales()
{
    // ShowTier multiplies these scales by the tier's own, so they must be read before a tier is
    // shown; otherwise an already scaled size would become the base. The three large icons share
    // the scale of the first.
    if (m_SmallIcon != nullptr)
    {
        m_SmallIconStartingScale = m_SmallIcon->GetGameObject()->GetTransform().m_LocalScale;
    }
    if (m_LargeIcons[0] != nullptr)
    {
        m_LargeIconStartingScale = m_LargeIcons[0]->GetGameObject()->GetTransform().m_LocalScale;
    }
}

void cMergeItemRequest::Update()
{
    // A bubble made before the shop's camera existed faces the camera once there is one.
    for (cCameraFacingBillboard* view : {m_SmallRequest, m_LargeRequest})
    {
        if (view != nullptr && view->m_Camera == nullptr)
        {
            view->m_Camera = Camera::Main();
        }
    }
    Step(Time::DeltaTime());
}

void cMergeItemRequest::Step(float deltaTime)
{
    if (IsAnimating())
    {
        // Time left over when an animation ends is dropped, not carried into the next one. The
        // timer must be at 0 by then, as PlayNextAnimation starts nothing while it is above.
        m_fAnimTimer -= deltaTime;
        eAnimTypes shown = m_AnimQueue.front();
        if (m_fAnimTimer <= 0.0f)
        {
            m_fAnimTimer = 0.0f;
            FinishHead();
            if (!m_AnimQueue.empty())
            {
                PlayNextAnimation();
            }
            else if (m_bHideLargeRequest)
            {
                HideLargeRequest();
            }
            // The scale of the animation that now runs, or of the one that just ended.
            shown = IsAnimating() ? m_AnimQueue.front() : m_PreviousAnim;
        }
        // The difference is the time already played: a length of 0.5 with 0.2 left reads the curve
        // at 0.3. A newly started animation is read at 0, and one that has just ended at its full
        // length.
        SetViewsScale(ScaleOf(shown, m_fAnimTime - m_fAnimTimer));
        return;
    }
    // Reached only while no animation runs, so switching back to the small view does not use up
    // the tick's time.
    if (m_FulfilledState == eFulfilledState::FULFILLED)
    {
        m_fFulfilledTimer += deltaTime;
        if (m_fFulfilledTimer >= FulfilledTime())
        {
            m_FulfilledState = eFulfilledState::DONE;
            // Drops a waiting hide, so the last exit is not followed by a switch to the small
            // view.
            m_bHideLargeRequest = false;
            QueueAnimation(eAnimTypes::EXITING);
        }
    }
}

// ---- animations ----

const AnimationCurve* cMergeItemRequest::Curve(eAnimTypes anim) const
{
    const auto index = static_cast<std::int32_t>(anim);
    // A value outside the list has no curve, and ScaleOf then falls back to its fixed scales.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Animations.size())
    {
        return nullptr;
    }
    return &m_Animations[static_cast<std::size_t>(index)];
}

void cMergeItemRequest::QueueAnimation(eAnimTypes anim)
{
    // The new animation starts now only if none is running; otherwise it waits for its turn in
    // Step.
    m_AnimQueue.push_back(anim);
    PlayNextAnimation();
}

float cMergeItemRequest::ScaleOf(eAnimTypes anim, float time) const
{
    const AnimationCurve* curve = Curve(anim);
    if (curve != nullptr && !curve->Empty())
    {
        return curve->Evaluate(time);
    }
    // No curve in the data: a view that enters is simply there, one that exits is gone.
    return anim == eAnimTypes::EXITING ? 0.0f : 1.0f;
}

bool cMergeItemRequest::PlayNextAnimation()
{
    // The running animation stays at the head of the queue until FinishHead takes it off, so the
    // head always tells what is playing. True is returned when an animation with a length has
    // started.
    while (!m_AnimQueue.empty() && m_fAnimTimer <= 0.0f)
    {
        const eAnimTypes anim = m_AnimQueue.front();
        const AnimationCurve* curve = Curve(anim);
        // An animation lasts until the time of its curve's last key.
        const float length = curve != nullptr && !curve->Empty() ? curve->Keys().back().m_fTime : 0.0f;
        m_fAnimTime = std::max(length, 0.0f);
        if (length > 0.0f)
        {
            m_fAnimTimer = length;
            return true;
        }
        // An animation without time is over as soon as it starts (it must not block the queue).
        FinishHead();
        // Must follow FinishHead, because the Refresh after an exit sets the scale to 0 and would
        // undo this one.
        SetViewsScale(ScaleOf(anim, 0.0f));
        if (m_AnimQueue.empty() && m_bHideLargeRequest)
        {
            HideLargeRequest();
        }
    }
    return false;
}

void cMergeItemRequest::FinishHead()
{
    // The queue must not be empty here; both callers make sure of that.
    const eAnimTypes anim = m_AnimQueue.front();
    m_AnimQueue.pop_front();
    m_PreviousAnim = anim;
    // The views change over only at the end of an exit, so the old one is not cut off while it is
    // still shrinking.
    if (anim == eAnimTypes::EXITING)
    {
        Refresh();
    }
}

void cMergeItemRequest::Refresh()
{
    for (cCameraFacingBillboard* view : {m_SmallRequest, m_LargeRequest})
    {
        if (view == nullptr)
        {
            continue;
        }
        view->m_Offset = m_PositionIndex;
        // Starting from 0 keeps the newly active view from flashing at its old size before its
        // entrance.
        view->GetGameObject()->GetTransform().m_LocalScale = {0.0f, 0.0f, 0.0f};
    }
    if (m_LargeRequest != nullptr)
    {
        // One view is left active even after the bubble's last exit; only Hide switches both off.
        m_LargeRequest->GetGameObject()->SetActive(m_bShowingLargeRequest);
    }
    if (m_SmallRequest != nullptr)
    {
        m_SmallRequest->GetGameObject()->SetActive(!m_bShowingLargeRequest);
    }
}

void cMergeItemRequest::SetViewsScale(float scale)
{
    for (cCameraFacingBillboard* view : {m_SmallRequest, m_LargeRequest})
    {
        if (view != nullptr)
        {
            view->GetGameObject()->GetTransform().m_LocalScale = {scale, scale, scale};
        }
    }
}

// ---- pictures ----

const std::vector<cMergeItemData>& cMergeItemRequest::Tiers() const
{
    // Static, so that a reference to an empty list can be returned when there is no board.
    static const std::vector<cMergeItemData> none;
    // A list given to this bubble takes precedence over the board's.
    if (m_Tiers != nullptr)
    {
        return *m_Tiers;
    }
    return Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetMergeItemData() : none;
}

void cMergeItemRequest::ShowTier(std::int32_t tier)
{
    const std::vector<cMergeItemData>& tiers = Tiers();
    const auto show = [](SpriteRenderer* icon, const cMergeItemData& data, const Vec3& startScale)
    {
        if (icon == nullptr)
        {
            return;
        }
        BoardPicture::ApplyToSprite(*icon, data.m_Image, data.m_Title);
        icon->GetGameObject()->GetTransform().m_LocalScale = Scaled(startScale, data.m_ImageScale);
    };
    // The tier must be a valid index; Show clamps it first. Tier 5 shows 5 in the small view and 4
    // + 4 = 5 in the large one. Tier 0 has nothing below and would show itself, but
    // ShowLargeRequest refuses to open for it.
    const cMergeItemData& wanted = tiers[static_cast<std::size_t>(tier)];
    const cMergeItemData& below = tiers[static_cast<std::size_t>(std::max(tier - 1, 0))];
    show(m_SmallIcon, wanted, m_SmallIconStartingScale);
    show(m_LargeIcons[0], below, m_LargeIconStartingScale);
    show(m_LargeIcons[1], below, m_LargeIconStartingScale);
    show(m_LargeIcons[2], wanted, m_LargeIconStartingScale);
}

void cMergeItemRequest::ShowTick()
{
    if (m_SmallIcon == nullptr)
    {
        return;
    }
    const cGameplayConfiguration* configuration =
        Main::GameManager != nullptr ? &Main::GameManager->m_Configuration : nullptr;
    const std::string name =
        configuration != nullptr ? configuration->m_FulfilledTick : std::string("FulfilledTick");
    Sprite tick;
    tick.m_sName = name;
    tick.m_Shape = Sprite::eShape::CIRCLE;
    tick.m_Color = m_TickColor;
    tick.m_sLabel = "\u2713";
    tick.m_LabelColor = {1.0f, 1.0f, 1.0f, 1.0f};
    m_SmallIcon->m_Sprite = tick;
    // The parts drawn over the cake are separate from its sprite and would otherwise lie on top of
    // the tick.
    BoardPicture::HideSpriteParts(*m_SmallIcon);
    // The configuration names the tick picture; an empty name shows none.
    m_SmallIcon->m_bHasSprite = !name.empty();
    // Returns to the starting scale, as the cake's own image scale does not apply to the tick.
    m_SmallIcon->GetGameObject()->GetTransform().m_LocalScale = m_SmallIconStartingScale;
}

float cMergeItemRequest::FulfilledTime() const
{
    return Main::GameManager != nullptr ? Main::GameManager->m_Configuration.m_PremiumFulfilledTime
                                        : DEFAULT_FULFILLED_TIME;
}

// ---- the customer's calls ----

void cMergeItemRequest::Show(std::int32_t itemLevel, std::int32_t positionIndex)
{
    // A request still open here was never served: it ends before the new one opens.
    Withdraw();
    // Animations left from the previous customer are dropped, so the entrance below starts at
    // once.
    m_AnimQueue.clear();
    m_fAnimTimer = 0.0f;
    m_FulfilledState = eFulfilledState::UNFULFILLED;
    m_PositionIndex = positionIndex;
    m_bShowingLargeRequest = false;
    m_bHideLargeRequest = false;
    m_PreviousAnim = eAnimTypes::INVALID;

    const std::int32_t top = static_cast<std::int32_t>(Tiers().size()) - 1;
    // With 20 tiers, 25 becomes 19 and -1 becomes 0. Only an empty tier table gives -1, which
    // shows the any-cake picture and counts as tier 0.
    const std::int32_t level = top < 0 ? -1 : std::clamp(itemLevel, 0, top);
    if (level < 0)
    {
        m_ItemLevel = 0;
        const cMergeItemsManager* board = Main::MergeItemsManager;
        const cMergeItemData::cPicture any =
            board != nullptr ? board->m_AnyCakeImage : cMergeItemData::cPicture{};
        if (m_SmallIcon != nullptr)
        {
            BoardPicture::ApplyToSprite(*m_SmallIcon, any, "AnyCake");
            m_SmallIcon->GetGameObject()->GetTransform().m_LocalScale = m_SmallIconStartingScale;
        }
    }
    else
    {
        m_ItemLevel = level;
        ShowTier(level);
    }
    m_bRequestOpen = true;
    // Announces the clamped tier, the same value SetFulfilled and Withdraw report later, so the
    // chooser can find and remove this very entry.
    cEventManager::OnNewCakeRequest.Raise(m_ItemLevel);
    // Has to come before the entrance: it switches on the small view at the new position with
    // scale 0.
    Refresh();
    QueueAnimation(eAnimTypes::ENTERING);
}

void cMergeItemRequest::Hide()
{
    Withdraw();
    // The bubble goes at once, with no exit animation. The state returns to UNFULFILLED, but as no
    // request is open, SetFulfilled would report nothing until the next Show.
    m_AnimQueue.clear();
    m_fAnimTimer = 0.0f;
    m_FulfilledState = eFulfilledState::UNFULFILLED;
    m_bHideLargeRequest = false;
    for (cCameraFacingBillboard* view : {m_SmallRequest, m_LargeRequest})
    {
        if (view != nullptr)
        {
            view->GetGameObject()->SetActive(false);
        }
    }
}

void cMergeItemRequest::End()
{
    // The exit has already been queued, and a second call must not play it again.
    if (m_FulfilledState == eFulfilledState::DONE)
    {
        return;
    }
    // The customer leaves: an unserved request stops counting as asked for.
    Withdraw();
    m_FulfilledState = eFulfilledState::DONE;
    m_bHideLargeRequest = false;
    QueueAnimation(eAnimTypes::EXITING);
}

void cMergeItemRequest::SetFulfilled()
{
    // Only the first call counts; a repeat must not restart the tick's time.
    if (m_FulfilledState != eFulfilledState::UNFULFILLED)
    {
        return;
    }
    m_FulfilledState = eFulfilledState::FULFILLED;
    m_fFulfilledTimer = 0.0f;
    // The tick is drawn on the small icon only, so the bubble must go back to the small view if
    // the large one is open.
    ShowTick();
    HideLargeRequest();
    // Only a request that was opened (and not yet ended) is reported, so the chooser never moves a
    // cake or drops another customer's request for a bubble that asked for nothing.
    if (m_bRequestOpen)
    {
        // Cleared before the event is raised, so a handler that calls back into this bubble cannot
        // close the request a second time.
        m_bRequestOpen = false;
        cEventManager::OnCakeRequestFulfilled.Raise(m_ItemLevel);
    }
}

bool cMergeItemRequest::IsShown() const
{
    // Looks at the active flag, not the scale, so a view shrunk to 0 still counts as shown.
    const auto active = [](const cCameraFacingBillboard* view)
    { return view != nullptr && view->GetGameObject()->ActiveSelf(); };
    return active(m_SmallRequest) || active(m_LargeRequest);
}

void cMergeItemRequest::Withdraw()
{
    // Show, Hide and End all come through here, and the flag makes a repeated call do nothing.
    // Show must call it before it sets the new tier, since the event carries m_ItemLevel.
    if (!m_bRequestOpen)
    {
        return;
    }
    m_bRequestOpen = false;
    OnRequestWithdrawn.Raise(m_ItemLevel);
}

void cMergeItemRequest::SaveRequest() const
{
    // A served or withdrawn request is not stored, so only customers still waiting are recorded.
    if (!m_bRequestOpen || m_FulfilledState != eFulfilledState::UNFULFILLED)
    {
        return;
    }
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        player->AddCustomerRequest(m_ItemLevel);
    }
}

// ---- taps ----

bool cMergeItemRequest::ShowLargeRequest()
{
    // Tier 0 is not made by merging, so it has no large view to offer.
    if (!IsShown() || m_FulfilledState != eFulfilledState::UNFULFILLED || m_ItemLevel == 0)
    {
        return false;
    }
    if (m_bShowingLargeRequest)
    {
        // Already chosen: a tap still counts while the small view shrinks away.
        return IsAnimating() && m_AnimQueue.front() == eAnimTypes::EXITING;
    }
    // Set before the animations are queued, because Refresh reads it when the exit ends. An exit
    // with no length ends inside QueueAnimation itself.
    m_bShowingLargeRequest = true;
    QueueAnimation(eAnimTypes::EXITING);
    QueueAnimation(eAnimTypes::ENTERING);
    return true;
}

void cMergeItemRequest::HideLargeRequest()
{
    if (!m_bShowingLargeRequest)
    {
        return;
    }
    if (IsAnimating())
    {
        const bool smallStillActive =
            m_SmallRequest != nullptr && m_SmallRequest->GetGameObject()->ActiveSelf();
        // While the large view is still on its way in, the hide is only noted, and Step or
        // PlayNextAnimation calls back here once the queue is empty. If the large view is already
        // leaving, nothing needs noting.
        if (m_AnimQueue.front() == eAnimTypes::ENTERING || smallStillActive)
        {
            m_bHideLargeRequest = true;
        }
        return;
    }
    if (m_LargeRequest != nullptr && m_LargeRequest->GetGameObject()->ActiveSelf())
    {
        // Both flags change before the queueing: Refresh needs the first to bring back the small
        // view, and the second would otherwise lead PlayNextAnimation back into this method.
        m_bShowingLargeRequest = false;
        m_bHideLargeRequest = false;
        QueueAnimation(eAnimTypes::EXITING);
        QueueAnimation(eAnimTypes::ENTERING);
    }
}

bool cMergeItemRequest::TapHits(const std::vector<RaycastHit>& hits, cMergeItemRequest*& switched)
{
    switched = nullptr;
    for (const RaycastHit& hit : hits)
    {
        if (hit.m_Collider == nullptr)
        {
            continue;
        }
        const GameObject* object = hit.m_Collider->GetGameObject();
        // The search for the request starts at the parent, so a tagged object without one is
        // passed over.
        if (object == nullptr || !object->CompareTag(TAG) || object->Parent() == nullptr)
        {
            continue;
        }
        cMergeItemRequest* bubble = object->Parent()->GetComponentInParent<cMergeItemRequest>();
        if (bubble == nullptr)
        {
            continue;
        }
        // Only the first bubble in the caller's hit order is handled. The result is true even when
        // that bubble refuses to switch, and switched then stays null.
        if (bubble->ShowLargeRequest())
        {
            switched = bubble;
        }
        return true;
    }
    return false;
}
