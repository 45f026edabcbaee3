/*
 * Turns the title panel's lifecycle and the cross-promotion events into animator triggers and into
 * play and stop calls on the shared video player. AddToPage builds the panel on a page; enabling
 * it calls Show, which checks the placement rules, fires the show trigger and arms a short delay
 * that Update counts down before asking for a video. Hiding is either instant, or a transition
 * whose hidden state reports back through cCrossPromoVideoStaticOff so that the video stops at the
 * end. m_bShowing holds the last request, so a hide that ends after a newer Show stops nothing.
 * The player may be absent, so its pointer is checked on each use.
 */
#include "services/crosspromo/cCrossPromoVideoDisplay.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataStats.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/pages/cButton.h"
#include "interface/screens/ScreenParts.h"
#include "services/crosspromo/CrossPromoDebug.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/crosspromo/cRemoteCrossPromoData.h"

#include <memory>

namespace
{
const std::shared_ptr<const AnimatorController>& PanelController()
{
    // Shared by every panel once read.
    static std::shared_ptr<const AnimatorController> controller;
    // A load that yields null is not kept, so the next page with a panel tries again.
    if (controller == nullptr)
    {
        // Must come before Load: the controller file refers to the two behaviours by name.
        cCrossPromoVideoDisplay::RegisterStateBehaviours();
        controller = AnimatorController::Load(
            Paths::Join(Paths::ReadOnly(), cCrossPromoVideoDisplay::CONTROLLER_FILE));
    }
    return controller;
}

template <class T> cCrossPromoVideoDisplay* DisplayOf(T*& cached, Animator& animator)
{
    // Once set, the pointer is returned whatever animator is passed, so one behaviour object must
    // stay with one animator. A failed lookup is repeated on the next call.
    if (cached == nullptr)
    {
        cached = animator.GetGameObject()->GetComponent<cCrossPromoVideoDisplay>();
    }
    return cached;
}
} // namespace

void cCrossPromoVideoDisplay::RegisterStateBehaviours()
{
    // Each call of the factory makes a new object with its own m_CurrentDisplay, so panels need
    // not share a cached display. The names must match those in the controller file.
    AnimatorController::RegisterBehaviour("cCrossPromoVideoStaticOn",
                                          [] { return std::make_unique<cCrossPromoVideoStaticOn>(); });
    AnimatorController::RegisterBehaviour("cCrossPromoVideoStaticOff",
                                          [] { return std::make_unique<cCrossPromoVideoStaticOff>(); });
}

void cCrossPromoVideoDisplay::AddToPage(GameObject& pageObject)
{
    GameObject* panel = ScreenParts::FindObject(pageObject, PANEL_OBJECT);
    if (panel == nullptr)
    {
        return;
    }
    if (const auto& controller = PanelController())
    {
        // Added before the display, whose Awake looks for an animator on this object. Unscaled
        // time keeps the transitions running when game time is slowed or stopped.
        auto* animator = panel->AddComponent<Animator>();
        animator->m_UpdateMode = Animator::eUpdateMode::UNSCALED_TIME;
        animator->SetController(controller);
    }
    else
    {
        CrossPromoDebug::Log(std::string(CONTROLLER_FILE) + " cannot be read; the panel has no animator");
    }
    auto* display = panel->AddComponent<cCrossPromoVideoDisplay>();
    // The label and image are set after the display was added, so Awake and Show must not rely on
    // them; Update and SetVideoTexture check for null.
    display->m_GameName = ScreenParts::Find<Text>(*panel, NAME_OBJECT);
    if (GameObject* video = ScreenParts::FindObject(*panel, VIDEO_OBJECT))
    {
        GameObject* frame = video->CreateChild("VideoFrame");
        frame->AddComponent<RectTransform>()->Stretch();
        display->m_VideoImage = frame->AddComponent<RawImage>();
        display->m_VideoImage->m_bRaycastTarget = false; // taps go to the panel's button
    }
}

// ---- lifecycle ----

void cCrossPromoVideoDisplay::Awake()
{
    GameObject& object = *GetGameObject();
    if (auto* button = object.GetComponentInChildren<cButton>(true))
    {
        button->m_Button = cButton::eButton::CROSS_PROMO_VIDEO_TAPPED;
    }
    else
    {
        CrossPromoDebug::Log("Missing button!");
    }
    if (m_Animator == nullptr)
    {
        m_Animator = object.GetComponentInChildren<Animator>(true);
    }
    // The three subscriptions are tied to this object and must be matched by the RemoveAll calls
    // in OnDestroy, or a later event would reach a destroyed panel.
    cRemoteCrossPromoData::OnStartDownloadingAssets.Add(this,
                                                        &cCrossPromoVideoDisplay::OnStartDownloadingAssets);
    cCrossPromoVideoPlayer::AvailableItemRemoved.Add(this, &cCrossPromoVideoDisplay::OnAvailableItemRemoved);
    cCrossPromoVideoPlayer::CatalogUpdated.Add(this, &cCrossPromoVideoDisplay::OnCatalogUpdated);
}

void cCrossPromoVideoDisplay::OnEnable()
{
    Show();
}

void cCrossPromoVideoDisplay::OnDisable()
{
    // Instant, because a disabled panel cannot count on its hide transition reaching the hidden
    // state that would stop the video.
    Hide(true);
}

void cCrossPromoVideoDisplay::OnDestroy()
{
    cRemoteCrossPromoData::OnStartDownloadingAssets.RemoveAll(this);
    cCrossPromoVideoPlayer::AvailableItemRemoved.RemoveAll(this);
    cCrossPromoVideoPlayer::CatalogUpdated.RemoveAll(this);
    SetVideoTexture(0);
}

void cCrossPromoVideoDisplay::Update()
{
    cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance;
    if (player == nullptr)
    {
        return;
    }
    SetVideoTexture(player->GetVideoTexture());
    if (m_GameName != nullptr)
    {
        // The name is empty between a rebuild of the list and the next video, which blanks the
        // label. The text is set on a change and not on each frame.
        const std::string name = player->GetActiveCatalogGameName();
        if (name != m_GameName->GetText())
        {
            m_GameName->SetText(name);
        }
    }
    // A one-shot countdown: with frames of 0.06 s, 0.2 goes to 0.14, 0.08, 0.02 and -0.04, so the
    // fourth frame starts the video. The value then stays at or below zero until Show arms it
    // again.
    if (m_fDelay > 0.0f)
    {
        m_fDelay -= Time::DeltaTime();
        if (m_fDelay <= 0.0f)
        {
            player->PlayNextVideo(m_iloopingCount);
        }
    }
}

void cCrossPromoVideoDisplay::SetVideoTexture(std::uint32_t texture)
{
    if (texture == m_VideoTexture)
    {
        return;
    }
    m_VideoTexture = texture;
    if (m_VideoImage != nullptr)
    {
        m_VideoImage->m_TextureId = texture;
    }
}

// ---- showing and hiding ----

void cCrossPromoVideoDisplay::Show()
{
    cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance;
    // A refused Show leaves the triggers, the delay and m_bShowing as they were.
    if (player == nullptr || !player->CanShowAds())
    {
        return;
    }
    CrossPromoDebug::Log("Trying to show at location: " + m_Location);
    const auto* info = player->GetLocationInfo(m_Location);
    if (info == nullptr)
    {
        CrossPromoDebug::Log("cCrossPromoVideoDisplay : locInfo = null");
        return;
    }
    const cSaveDataStats* stats = Main::SaveDataStats();
    const std::int32_t count = stats != nullptr
                                   ? stats->GetStatAsInt(cSaveDataStats::eStats::WELCOME_BACK_SHOWN,
                                                         cSaveDataStats::eStatType::SAVE_STAT)
                                   : 0;
    // With "gamesplayed" 3, a count of 2 is refused and 3 passes. Without statistics the count is
    // 0, which passes just for locations that ask for 0 or less.
    if (count < info->m_NumberOfGames)
    {
        CrossPromoDebug::Log("Cannot show as number of games : " + std::to_string(count) +
                             " < completed runs : " + std::to_string(info->m_NumberOfGames));
        return;
    }
    // The player takes a count of zero or below as endless, so 2 stays 2 while 0 becomes -1.
    m_iloopingCount = info->m_NumberOfLoops > 0 ? info->m_NumberOfLoops : -1;
    CrossPromoDebug::Log("Ok to show at location: " + m_Location);
    // Must be set before a video starts: StopVideos compares its location with this one, and
    // VideoShown reports it.
    player->SetLastActiveLocation(m_Location);
    if (m_Animator != nullptr)
    {
        // A trigger stays set until a transition uses it, so a leftover "Hide" could close the
        // panel again right after it opened.
        m_Animator->ResetTrigger("Hide");
        m_Animator->SetTrigger("Show");
    }
    m_fDelay = SHOW_DELAY;
    m_bShowing = true;
}

void cCrossPromoVideoDisplay::Hide(bool instant)
{
    if (instant)
    {
        if (m_Animator != nullptr)
        {
            m_Animator->SetTrigger("Reset");
        }
        CrossPromoDebug::Log("Stop video in hide()");
        if (cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance)
        {
            player->StopVideos(m_Location);
        }
    }
    else if (m_Animator != nullptr)
    {
        // Here the video plays on during the transition; OnTransitionOutComplete stops it when the
        // hidden state is entered.
        m_Animator->ResetTrigger("Show");
        m_Animator->SetTrigger("Hide");
    }
    m_bShowing = false;
}

void cCrossPromoVideoDisplay::OnTransitionOutComplete()
{
    // True when Show was called after the hide began; stopping now would cut off the newly
    // requested video.
    if (m_bShowing)
    {
        return;
    }
    if (cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance)
    {
        player->StopVideos(m_Location);
    }
}

void cCrossPromoVideoDisplay::OnStartDownloadingAssets()
{
    if (!GetGameObject()->ActiveInHierarchy())
    {
        return;
    }
    if (cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance)
    {
        // Stops at once, without waiting for the hide transition, so playback ends before the
        // assets are replaced.
        player->StopVideos(m_Location);
    }
    Hide(false);
}

void cCrossPromoVideoDisplay::OnCatalogUpdated()
{
    // An inactive panel needs nothing here, as OnEnable calls Show against the new list.
    if (!GetGameObject()->ActiveInHierarchy())
    {
        return;
    }
    // The order matters: if Show is allowed it withdraws the "Hide" trigger and arms the delay
    // again; if it is refused, the panel is left hiding.
    Hide(false);
    Show();
}

void cCrossPromoVideoDisplay::OnAvailableItemRemoved()
{
    const cCrossPromoVideoPlayer* player = cCrossPromoVideoPlayer::Instance;
    // Raised inside PlayNextVideo, after the erase and before the next attempt. Losing one of two
    // videos keeps the panel; losing the last one hides it.
    if (player == nullptr || !player->CanShowAds())
    {
        Hide(false);
    }
}

bool cCrossPromoVideoDisplay::IsShown() const
{
    if (m_Animator == nullptr)
    {
        return false;
    }
    // Asks the animator and not m_bShowing, which starts as true and changes with the request,
    // before the animator has moved.
    const AnimatorStateInfo current = m_Animator->GetCurrentAnimatorStateInfo();
    return current.IsName(SHOWING_STATE) || current.IsName(SHOWN_STATE);
}

// ---- state behaviours ----

void cCrossPromoVideoStaticOn::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/)
{
    // The result is dropped; the call just fills the cached pointer.
    DisplayOf(m_CurrentDisplay, animator);
}

void cCrossPromoVideoStaticOff::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*state*/)
{
    if (cCrossPromoVideoDisplay* display = DisplayOf(m_CurrentDisplay, animator))
    {
        display->OnTransitionOutComplete();
    }
}
