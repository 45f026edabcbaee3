/*
 * Shows one mission and hands out its reward. UpdateDetails derives the visible details from the
 * mission data and the player record, then picks the state; SetState turns that state into the
 * visible holder and a usable or blocked collect button. OnCollectPressed checks the record,
 * changes it, pays, reports and redraws through UpdateDetails again. m_bDailyMission decides which
 * side of the mission is read, so it has to be set before SetupCard.
 */
#include "features/missions/cMissionCard.h"

#include "core/Main.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/missions/cMissionManager.h"
#include "features/missions/cMissionScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "interface/pages/cButton.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <string>

namespace
{
// Gives null both when the child is missing and when it lacks the component; the helpers below
// accept null, so a card template may leave out parts.
template <class T> T* FindIn(const GameObject& root, std::string_view name)
{
    GameObject* found = root.FindChild(name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

void SetText(Text* text, const std::string& value)
{
    if (text != nullptr)
    {
        text->SetText(value);
    }
}

void SetActive(GameObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}
} // namespace

// Runs its search once: the flag is set before the lookups, so parts that were not found are not
// searched for again. SetState calls it too, which allows a state to be set on a card before
// SetupCard.
void cMissionCard::FindParts()
{
    if (m_bPartsFound)
    {
        return;
    }
    m_bPartsFound = true;
    const GameObject& root = *GetGameObject();
    m_TitleText = FindIn<Text>(root, "Title");
    m_DescriptionText = FindIn<Text>(root, "Description");
    m_ProgressText = FindIn<Text>(root, "Progress");
    m_RewardText = FindIn<Text>(root, "Reward");
    m_CollectRewardText = FindIn<Text>(root, "CollectReward");
    m_ProgressSlider = FindIn<Slider>(root, "ProgressBar");
    m_CompletedHolder = root.FindChild("CompletedHolder");
    m_IdleHolder = root.FindChild("IdleHolder");
    m_CollectHolder = root.FindChild("CollectHolder");
    m_BackGroundCard = root.FindChild("Background");
    std::vector<cButton*> buttons;
    root.GetComponentsInChildren<cButton>(buttons, true);
    for (cButton* button : buttons)
    {
        if (button->m_Button == cButton::eButton::MISSION_COLLECT)
        {
            m_CollectButton = button;
            break;
        }
    }
}

void cMissionCard::SetupCard(eMissionType missionType, bool showBackground)
{
    FindParts();
    m_MissionType = missionType;
    m_CurrentData =
        Main::MissionManager != nullptr ? Main::MissionManager->GetMissionData(missionType) : nullptr;
    // Clears the state of an earlier setup: without data UpdateDetails returns early and the card
    // stays IDLE.
    SetState(eState::IDLE);
    UpdateDetails();
    SetActive(m_BackGroundCard, showBackground);
}

void cMissionCard::SetState(eState state)
{
    FindParts();
    m_State = state;
    SetActive(m_CompletedHolder, state == eState::COMPLETED);
    SetActive(m_CollectHolder, state == eState::COLLECT);
    SetActive(m_IdleHolder, state == eState::IDLE);
    if (m_CollectButton != nullptr)
    {
        if (Selectable* selectable = m_CollectButton->GetGameObject()->GetComponent<Selectable>())
        {
            selectable->SetInteractable(state == eState::COLLECT);
        }
    }
}

void cMissionCard::UpdateDetails()
{
    if (m_CurrentData == nullptr && Main::MissionManager != nullptr)
    {
        m_CurrentData = Main::MissionManager->GetMissionData(m_MissionType);
    }
    if (m_CurrentData == nullptr)
    {
        return;
    }
    SetText(m_TitleText, m_CurrentData->GetTitle(m_bDailyMission));
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // A daily mission is done when its flag is set in the record, a standard one when its ladder
    // has no level left; with no record the daily card counts as not collected.
    const bool collected =
        m_bDailyMission
            ? record != nullptr && record->IsDailyMissionCollected(static_cast<std::int32_t>(m_MissionType))
            : m_CurrentData->HasFinishedLevels();
    // A finished ladder has no current level, so its reward and target would read 0; returning
    // here keeps those zeros off the card.
    if (collected)
    {
        SetState(eState::COMPLETED);
        return;
    }
    SetText(m_DescriptionText, m_CurrentData->GetCurrentDescription(m_bDailyMission));
    const std::string reward = std::to_string(m_CurrentData->GetCurrentReward(m_bDailyMission));
    SetText(m_RewardText, reward);
    SetText(m_CollectRewardText, reward);
    std::string progressText;
    // The conditional yields a temporary string, a copy of the manager's text or an empty one; the
    // const reference keeps it alive to the end of the method.
    const std::string& term =
        Main::MissionManager != nullptr ? Main::MissionManager->m_ProgressText : std::string();
    const float progress = m_CurrentData->GetCurrentLevelProgress(m_bDailyMission, progressText, term);
    SetText(m_ProgressText, progressText);
    if (m_ProgressSlider != nullptr)
    {
        m_ProgressSlider->SetValueWithoutNotify(progress);
    }
    // The progress is capped at 1, so with a target of 50 a value of 49 is IDLE, and 50 or more is
    // COLLECT.
    SetState(progress >= 1.0f ? eState::COLLECT : eState::IDLE);
}

float cMissionCard::GetProgress() const
{
    return m_CurrentData != nullptr ? m_CurrentData->GetCurrentLevelProgress(m_bDailyMission) : 0.0f;
}

std::int32_t cMissionCard::GetReward() const
{
    return m_CurrentData != nullptr ? m_CurrentData->GetCurrentReward(m_bDailyMission) : 0;
}

void cMissionCard::OnCollectPressed(bool awardGems)
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (m_State != eState::COLLECT || m_CurrentData == nullptr || record == nullptr)
    {
        return;
    }
    const auto type = static_cast<std::int32_t>(m_MissionType);
    // The record decides what is still owed: a press that arrives before the card redrew pays nothing.
    if (m_bDailyMission ? record->IsDailyMissionCollected(type) || record->GetDailyMissionLevel(type) < 0
                        : m_CurrentData->HasFinishedLevels())
    {
        UpdateDetails();
        return;
    }
    // Must be read before the record changes: after IncreaseMissionCollected the same call would
    // give the next level's reward.
    const std::int32_t amount = m_CurrentData->GetCurrentReward(m_bDailyMission);
    if (m_bDailyMission)
    {
        record->SetDailyMissionCollected(type);
    }
    else
    {
        // Moves the ladder up one level. The statistic is not reset, so with targets 50 and 100
        // and a value of 120 the redraw below shows COLLECT again at once.
        record->IncreaseMissionCollected(type);
        if (Main::FTUEManager != nullptr &&
            Main::FTUEManager->m_CurrentFTUEButton == cFTUEManager::eFTUEButton::MISSION_COLLECT_BUTTON)
        {
            Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
        }
    }
    // With awardGems false the reward is still marked as collected, logged and reported; only the
    // deposit and its screen are left out.
    if (awardGems)
    {
        if (Main::Gems != nullptr)
        {
            Main::Gems->DepositReward(amount, m_bDailyMission ? cMissionScreen::REASON_DAILY
                                                              : cMissionScreen::REASON_STANDARD);
        }
        if (Main::PurchaseSuccessfulScreen != nullptr)
        {
            Main::PurchaseSuccessfulScreen->ShowGems(amount);
        }
    }
    Log::Info("cMissionCard: {} {} collected, {} gems", m_bDailyMission ? "daily" : "standard",
              cMissionManager::MissionTypeName(m_MissionType), amount);
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(cAnalyticsManager::eFlowType::SOURCE,
                                       cAnalyticsManager::eCustomResourceItemType::REWARD,
                                       cMissionManager::MissionTypeName(m_MissionType), amount,
                                       cAnalyticsManager::eCustomResourceCurrency::GEMS);
    }
    // The card takes its new state first, so the page refresh that follows sees it.
    UpdateDetails();
    if (Main::MissionScreen != nullptr)
    {
        Main::MissionScreen->RefreshCollectAllButtons();
        Main::MissionScreen->UpdateRewardPanel();
    }
}
