#include "features/tutorial/cFTUEManager.h"

#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "engine/Time.h"
#include "features/chef/cChefManager.h"
#include "features/tutorial/cFTUEScreen.h"
#include "floor/board/cSlotManager.h"
#include "services/analytics/cAnalyticsManager.h"

namespace
{
bool OnTitleScreen()
{
    // Without a game manager (a bare test scene) the main view counts as up.
    return Main::GameManager == nullptr || Main::GameManager->IsOnTitleScreen();
}

bool InList(cFTUEManager::eType type)
{
    const auto value = static_cast<std::int32_t>(type);
    return value >= 0 && value < static_cast<std::int32_t>(cFTUEManager::TUTORIAL_COUNT);
}
} // namespace

void cFTUEManager::Awake()
{
    Main::FTUEManager = this;
    if (Settings::Get("tutorial.disabled") == "1")
    {
        m_DisableTutorial = true;
    }
    for (std::size_t i = 0; i < m_Tutorials.size(); ++i)
    {
        m_Tutorials[i].m_Type = static_cast<eType>(i);
    }
}

void cFTUEManager::OnDestroy()
{
    RemoveStageHandlers();
    cEventManager::OnNewCakeRequest.RemoveAll(this);
    if (Main::FTUEManager == this)
    {
        Main::FTUEManager = nullptr;
    }
}

bool cFTUEManager::IsAnyTutorialActive() const
{
    return m_CurrentType != NO_TUTORIAL || m_NextTutorialToActivate != NO_TUTORIAL;
}

bool cFTUEManager::IsTutorialActive(eType type) const
{
    return m_CurrentType != NO_TUTORIAL && m_CurrentType == type;
}

bool cFTUEManager::HasTutorialData(eType type) const
{
    return InList(type) && !m_Tutorials[static_cast<std::size_t>(type)].m_Stages.empty();
}

bool cFTUEManager::IsCompleted(eType type) const
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    return player == nullptr || player->IsTutorialCompleted(static_cast<std::int32_t>(type));
}

bool cFTUEManager::CanSpawnBoxes() const
{
    const auto done = [this](eType type) { return !HasTutorialData(type) || IsCompleted(type); };
    return done(eType::FEED_CUSTOMER) && done(eType::UPGRADES) && !IsTutorialActive(eType::STORE);
}

const cFTUEManager::cFTUEStageInfo* cFTUEManager::CurrentStage() const
{
    if (!InList(m_CurrentType))
        return nullptr;
    const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(m_CurrentType)];
    if (m_iCurrentState < 0 || static_cast<std::size_t>(m_iCurrentState) >= data.m_Stages.size())
        return nullptr;
    return &data.m_Stages[static_cast<std::size_t>(m_iCurrentState)];
}

void cFTUEManager::ActivateTutorial(eType type)
{
    while (!m_DisableTutorial && type != NO_TUTORIAL && type != eType::COUNT && m_CurrentType == NO_TUTORIAL)
    {
        if (!InList(type))
        {
            Log::Warning("cFTUEManager.ActivateTutorial: type {} is outside the tutorial list, refused",
                         static_cast<int>(type));
            return;
        }
        const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(type)];
        if (!IsCompleted(type))
        {
            if (data.m_Stages.empty())
            {
                Log::Info("cFTUEManager.ActivateTutorial {}: no stages, not started", TypeName(type));
                return;
            }
            m_CurrentType = type;
            m_iCurrentState = 0;
            Log::Info("cFTUEManager.ActivateTutorial {}", TypeName(type));
            ActivateStage(true);
            return;
        }
        type = data.m_OnCompletedStartTutorial;
    }
}

void cFTUEManager::ActivateStage(bool onActivation)
{
    bool first = onActivation;
    while (m_CurrentType != NO_TUTORIAL)
    {
        if (!first)
            ++m_iCurrentState;
        first = false;
        const cFTUEData& data = m_Tutorials[static_cast<std::size_t>(m_CurrentType)];
        if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
            analytics->FTUE(TypeName(m_CurrentType), m_iCurrentState);
        if (static_cast<std::size_t>(m_iCurrentState) >= data.m_Stages.size())
        {
            FinishTutorial();
            return;
        }
        const cFTUEStageInfo& stage = data.m_Stages[static_cast<std::size_t>(m_iCurrentState)];
        m_CurrentContinueType = stage.m_ContinueType;
        m_CurrentFTUEButton = eFTUEButton::NONE;
        if (Main::ChefManager != nullptr)
        {
            if (stage.m_Text.empty() || stage.m_Text == "-")
                Main::ChefManager->HideChef();
            else
                Main::ChefManager->ShowMessage(
                    stage.m_Text, stage.m_ContinueType == eContinueType::TAP_TO_CONTINUE, true, true,
                    cChefManager::eGradientColour::STANDARD, cChefManager::eMessageType::STANDARD,
                    cChefManager::eMessageSize::SMALL, cChefManager::eChefAnims::POINT);
        }
        bool advanceNow = false;
        switch (stage.m_ContinueType)
        {
        case eContinueType::BUTTON:
            m_CurrentFTUEButton = stage.m_ContinueButton;
            break;
        case eContinueType::DRAG_TO_BAKERY:
            cEventManager::OnEarningItemPlacement.Add(this, &cFTUEManager::OnEarningItemPlacement);
            break;
        case eContinueType::ON_CUSTOMER_READY:
            cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
            cEventManager::OnNewCakeRequest.Add(this, &cFTUEManager::OnNewCakeRequest);
            if (m_bCustomerReady)
            {
                m_fDelayTimer = 0.1f;
                m_bCustomerReady = false;
            }
            break;
        case eContinueType::ON_LIKE_SPAWN:
            cEventManager::OnSpawnCollectableLike.Add(this, &cFTUEManager::OnSpawnCollectableLike);
            break;
        case eContinueType::COLLECT_LIKE:
            cEventManager::OnCollectLike.Add(this, &cFTUEManager::OnCollectLike);
            break;
        case eContinueType::ON_PRIZE_COLLECTED:
            cEventManager::OnPurchaseSuccessCollected.Add(this, &cFTUEManager::OnPurchaseSuccessCollected);
            break;
        case eContinueType::ON_CUSTOMER_EATING:
            cEventManager::OnCakeRequestFulfilled.Add(this, &cFTUEManager::OnCakeRequestFulfilled);
            break;
        default:
            break;
        }
        if (Main::FTUEScreen != nullptr)
            Main::FTUEScreen->SetFinger(stage.m_FingerType);
        if (!advanceNow)
            return;
    }
}

void cFTUEManager::CheckTutorialsOnAwake()
{
    if (!m_bCheckOnAwake || m_DisableTutorial)
        return;
    // A type without stages never runs, so the check passes over it as if it were completed.
    const auto open = [this](eType type) { return HasTutorialData(type) && !IsCompleted(type); };
    const auto start = [this](eType type)
    {
        ActivateTutorial(type);
        return IsTutorialActive(type);
    };
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    if (open(eType::FIRST_BOOT))
    {
        if (player != nullptr && player->m_Level >= 2)
            player->SetTutorialCompleted(static_cast<std::int32_t>(eType::FIRST_BOOT));
        else if (start(eType::FIRST_BOOT))
            return;
    }
    if (open(eType::FEED_CUSTOMER) && start(eType::FEED_CUSTOMER))
        return;
    if (open(eType::NEW_LIKES) && start(eType::NEW_LIKES))
        return;
    if (open(eType::MERGING))
    {
        if (Main::SlotManager != nullptr && Main::SlotManager->NumberOfFreeSlots() > 1)
            start(eType::MERGING);
        else if (player != nullptr)
            player->SetTutorialCompleted(static_cast<std::int32_t>(eType::MERGING));
    }
    if (open(eType::NEW_TAPPING))
        start(eType::NEW_TAPPING);
    m_bCheckOnAwake = false;
}

void cFTUEManager::FinishTutorial()
{
    if (m_CurrentType == NO_TUTORIAL)
        return;
    const eType type = m_CurrentType;
    if (Main::ChefManager != nullptr)
        Main::ChefManager->HideChef();
    if (Main::FTUEScreen != nullptr)
        Main::FTUEScreen->HideFinger();
    RemoveStageHandlers();
    if (cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        if (player->SetTutorialCompleted(static_cast<std::int32_t>(type)))
        {
            if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
                analytics->FTUEComplete(TypeName(type));
        }
    }
    m_NextTutorialToActivate = m_Tutorials[static_cast<std::size_t>(type)].m_OnCompletedStartTutorial;
    m_CurrentType = NO_TUTORIAL;
    m_iCurrentState = 0;
    m_CurrentContinueType = eContinueType::NONE;
    m_CurrentFTUEButton = eFTUEButton::NONE;
    if (m_NextTutorialToActivate != NO_TUTORIAL)
        m_fActivationDelayTimer = FOLLOW_ON_DELAY;
    Log::Info("cFTUEManager.FinishTutorial {}", TypeName(type));
    cEventManager::OnTutorialFinished.Raise();
}

void cFTUEManager::ProgressTutorial(eContinueType type)
{
    if (m_CurrentType == NO_TUTORIAL || type != m_CurrentContinueType)
        return;
    ActivateStage(false);
}

void cFTUEManager::OnNewTierDismissed()
{
    if (IsTutorialActive(eType::MERGING) && m_CurrentContinueType == eContinueType::MERGE)
        ActivateStage(false);
}

void cFTUEManager::Update()
{
    const float dt = Time::DeltaTime();
    if (m_fActivationDelayTimer > 0.0f && OnTitleScreen())
    {
        m_fActivationDelayTimer -= dt;
        if (m_fActivationDelayTimer <= 0.0f)
        {
            const eType next = m_NextTutorialToActivate;
            m_NextTutorialToActivate = NO_TUTORIAL;
            ActivateTutorial(next);
        }
    }
    if (m_fDelayTimer > 0.0f)
    {
        m_fDelayTimer -= dt;
        if (m_fDelayTimer <= 0.0f)
        {
            if (m_CurrentContinueType == eContinueType::ON_CUSTOMER_READY)
                m_bCustomerReady = false;
            ActivateStage(false);
        }
    }
}

void cFTUEManager::OnNewCakeRequest(int /*tier*/)
{
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_CUSTOMER_READY)
    {
        cEventManager::OnNewCakeRequest.Remove(this, &cFTUEManager::OnNewCakeRequest);
        m_fDelayTimer = CUSTOMER_READY_DELAY;
    }
    m_bCustomerReady = true;
}

void cFTUEManager::OnSpawnCollectableLike()
{
    cEventManager::OnSpawnCollectableLike.Remove(this, &cFTUEManager::OnSpawnCollectableLike);
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_LIKE_SPAWN)
        m_fDelayTimer = LIKE_SPAWN_DELAY;
}

void cFTUEManager::OnCollectLike()
{
    cEventManager::OnCollectLike.Remove(this, &cFTUEManager::OnCollectLike);
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::COLLECT_LIKE)
        m_fDelayTimer = COLLECT_LIKE_DELAY;
}

void cFTUEManager::OnEarningItemPlacement()
{
    cEventManager::OnEarningItemPlacement.Remove(this, &cFTUEManager::OnEarningItemPlacement);
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::DRAG_TO_BAKERY)
        ActivateStage(false);
}

void cFTUEManager::OnCakeRequestFulfilled(int /*tier*/)
{
    cEventManager::OnCakeRequestFulfilled.Remove(this, &cFTUEManager::OnCakeRequestFulfilled);
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_CUSTOMER_EATING)
        ActivateStage(false);
}

void cFTUEManager::OnPurchaseSuccessCollected()
{
    cEventManager::OnPurchaseSuccessCollected.Remove(this, &cFTUEManager::OnPurchaseSuccessCollected);
    if (m_CurrentType != NO_TUTORIAL && m_CurrentContinueType == eContinueType::ON_PRIZE_COLLECTED)
        ActivateStage(false);
}

void cFTUEManager::RemoveStageHandlers()
{
    cEventManager::OnEarningItemPlacement.RemoveAll(this);
    cEventManager::OnSpawnCollectableLike.RemoveAll(this);
    cEventManager::OnCollectLike.RemoveAll(this);
    cEventManager::OnCakeRequestFulfilled.RemoveAll(this);
    cEventManager::OnPurchaseSuccessCollected.RemoveAll(this);
}
