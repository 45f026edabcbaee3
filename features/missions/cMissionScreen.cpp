/*
 * Runs the missions page: it builds the cards from a JSON template, deals missions to them and
 * hands out what the player collects. OnAwake finds the page's named elements before building the
 * cards, and OnEnable deals the daily set again, refreshes the reward panel and picks a tab. The
 * selected tab, kept in m_eTab, decides which card list the collect-all buttons, the reward sum
 * and CollectAllCompleted work on. Which dailies are active or collected comes from the player's
 * save record, while the reward panel's state is derived from the card states plus one flag in
 * that record. Dealing therefore has to come before UpdateRewardPanel.
 */
#include "features/missions/cMissionScreen.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cGameManager.h"
#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyDealer.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "core/utils/cLocalization.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/missions/cMissionManager.h"
#include "features/shop/cStoreTab.h"
#include "features/tutorial/cFTUEManager.h"
#include "floor/board/cMergeItemBox.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/pages/cButton.h"
#include "interface/pages/cUILayout.h"
#include "interface/pages/cUIManager.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "services/analytics/cAnalyticsManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace
{
using eState = cMissionCard::eState;
using eTabState = cStoreTab::eTabState;

constexpr const char* TERM_PANEL_IDLE = "UI/Missions/General/DailyMissionsDescriptionIdle";
constexpr const char* TERM_PANEL_COMPLETED = "UI/Missions/General/DailyMissionsDescriptionCompleted";
// Used when the template file has no "spacing" entry of its own.
constexpr float DEFAULT_CARD_SPACING = 200.0f;

// Falls back to a default-constructed configuration while no game manager exists. The static keeps
// that fallback alive, so the returned reference stays valid after the call.
const cGameplayConfiguration& Configuration()
{
    static const cGameplayConfiguration defaults;
    return Main::GameManager != nullptr ? Main::GameManager->m_Configuration : defaults;
}

// Gives null both when no child has the name and when the child lacks the component, so callers
// need a single null test.
template <class T> T* FindIn(const GameObject& root, std::string_view name)
{
    GameObject* found = root.FindChild(name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

// Page elements are looked up by name and may be absent. This helper and SetText ignore null,
// which lets the refresh methods run on a layout that lacks some of them.
void SetActive(GameObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

void SetText(Text* text, const std::string& value)
{
    if (text != nullptr)
    {
        text->SetText(value);
    }
}

// An unknown term yields the literal text "error", so a gap in the translations shows on the page.
std::string Translate(const char* term)
{
    return cLocalization::HasTranslation(term) ? std::string(cLocalization::GetTranslation(term)) : "error";
}

cStoreTab* SetUpTab(const GameObject& root, std::string_view name)
{
    return cStoreTab::SetUp(root.FindChild(name), "Missions", name);
}

bool TutorialActive(cFTUEManager::eType type)
{
    return Main::FTUEManager != nullptr && Main::FTUEManager->IsTutorialActive(type);
}

// Without a UI manager nothing counts as transitioning, so tab changes are not held back.
bool Transitioning()
{
    return Main::UIManager != nullptr && Main::UIManager->IsTransitioning();
}

// One card built from its template element under the list, placed below the cards before it.
cMissionCard* BuildCard(GameObject& list, const nlohmann::json& element, bool daily, std::size_t index,
                        float spacing)
{
    // Problems found while building are only logged. The card is given up only when no object
    // comes back, and the callers then leave it out of their lists.
    std::vector<std::string> problems;
    GameObject* object = cUILayout::BuildElement(list, element, cMissionScreen::CARDS_FILE, problems);
    for (const std::string& problem : problems)
    {
        Log::Warning("{}", problem);
    }
    if (object == nullptr)
    {
        return nullptr;
    }
    if (auto* rect = object->GetComponent<RectTransform>())
    {
        // The offset is subtracted from the position the template gives, so index 0 stays in
        // place. With a spacing of 200, index 2 ends up 400 lower.
        rect->m_AnchoredPosition.y -= spacing * static_cast<float>(index);
    }
    auto* card = object->AddComponent<cMissionCard>();
    // Set here, before the callers run SetupCard, so the card already knows its kind when it
    // receives a mission.
    card->m_bDailyMission = daily;
    return card;
}
} // namespace

void cMissionScreen::Awake()
{
    // Also registers when the script is made outside a page (tests, tools).
    Main::MissionScreen = this;
    ListenForNewDailySets();
}

void cMissionScreen::ListenForNewDailySets()
{
    // Awake and the page's creation hook both come here: the handler is held once.
    cEventManager::OnDailyMissionsRefreshed.Remove(this, &cMissionScreen::SetupDailyPlayMissions);
    cEventManager::OnDailyMissionsRefreshed.Add(this, &cMissionScreen::SetupDailyPlayMissions);
}

void cMissionScreen::OnAwake()
{
    Main::MissionScreen = this;
    FindParts();
    BuildCards();
    // Registering comes after BuildCards, which deals the current daily set itself and so does not
    // depend on the event for the first fill.
    ListenForNewDailySets();
}

void cMissionScreen::FindParts()
{
    const GameObject& root = *GetGameObject();
    // The tabs are set up once, while the other lookups repeat on each call. The order is fixed:
    // index 0 is the standard tab and index 1 the daily tab, matching the indexes used by Update,
    // the GoTo methods and UnlockDailyMissions.
    if (m_Tabs.empty())
    {
        m_Tabs = {SetUpTab(root, "StandardTab"), SetUpTab(root, "DailyTab")};
    }
    m_CollectAllGemsButtonStandard = root.FindChild("CollectAllStandard");
    m_CollectAllGemsButtonDaily = root.FindChild("CollectAllDaily");
    m_CollectAllGemsGreyButtonStandard = root.FindChild("CollectAllGreyStandard");
    m_CollectAllGemsGreyButtonDaily = root.FindChild("CollectAllGreyDaily");
    m_CollectAllGemsValueStandard = FindIn<Text>(root, "CollectAllValueStandard");
    m_CollectAllGemsValueDaily = FindIn<Text>(root, "CollectAllValueDaily");
    m_DailyMissionTimeRemaining = FindIn<Text>(root, "DailyTimeRemaining");
    m_DailyMissionMysteryCakeBox = root.FindChild("RewardPanelBox");
    m_DailyMissionRewardPanelRewardDescription = FindIn<Text>(root, "RewardPanelDescription");
    m_DailyMissionRewardPanelCollectButton = root.FindChild("RewardPanelCollect");
    m_DailyMissionRewardPanelButtonHolder = root.FindChild("RewardPanelButtonHolder");
    m_DailyMissionRewardChef = root.FindChild("RewardPanelChef");
}

// Fills both card lists once. Standard cards get their mission type here and keep their place,
// while daily cards start blank and are dealt by SetupDailyPlayMissions, which can run again for
// each new set.
void cMissionScreen::BuildCards()
{
    if (m_bBuilt)
    {
        return;
    }
    // Set before the file is read, so a failed read is not tried again on a later call, and a
    // second call cannot append duplicate cards.
    m_bBuilt = true;
    nlohmann::json templates;
    if (!Json::Detail::ReadDataFile(CARDS_FILE, templates) || !templates.is_object())
    {
        Log::Error("{}: the card templates could not be read; the missions page shows no cards", CARDS_FILE);
        return;
    }
    const float spacing = templates.value("spacing", DEFAULT_CARD_SPACING);
    const GameObject& root = *GetGameObject();
    GameObject* standardList = root.FindChild("StandardList");
    GameObject* dailyList = root.FindChild("DailyList");
    const cMissionManager* missions = Main::MissionManager;
    if (standardList != nullptr && templates.contains("standard") && missions != nullptr)
    {
        for (std::int32_t type = 0; type < cMissionManager::TYPE_COUNT; ++type)
        {
            const cMissionData* data = missions->GetMissionData(static_cast<eMissionType>(type));
            // Types without data or without any level get no card.
            if (data == nullptr || data->m_LevelInfos.empty())
            {
                continue;
            }
            // The position comes from the number of cards built so far, not from the type, so
            // skipped types leave no gap. If types 0 and 2 have data but 1 has none, type 2 takes
            // index 1.
            if (cMissionCard* card = BuildCard(*standardList, templates["standard"], false,
                                               m_StandardMissionCards.size(), spacing))
            {
                m_StandardMissionCards.push_back(card);
                card->SetupCard(static_cast<eMissionType>(type), type % 2 == 0);
            }
        }
    }
    if (dailyList != nullptr && templates.contains("daily"))
    {
        // A negative configured count is treated as zero, which leaves the daily list empty.
        const std::int32_t count = std::max(Configuration().m_iNumberOfDailyMissionsPerDay, 0);
        for (std::int32_t i = 0; i < count; ++i)
        {
            if (cMissionCard* card =
                    BuildCard(*dailyList, templates["daily"], true, m_DailyMissionCards.size(), spacing))
            {
                m_DailyMissionCards.push_back(card);
            }
        }
        // Deals the current set at once, since no refresh event need arrive after the page is
        // built.
        SetupDailyPlayMissions();
    }
}

void cMissionScreen::OnDestroy()
{
    // Takes this screen's handlers off the event, which would otherwise call into a destroyed
    // object.
    cEventManager::OnDailyMissionsRefreshed.RemoveAll(this);
    // Cleared only if it still points here, so destroying an old screen does not unregister one
    // that replaced it.
    if (Main::MissionScreen == this)
    {
        Main::MissionScreen = nullptr;
    }
}

// Deals today's daily missions to the cards in ascending type order. The cards are reused: if
// types 3 and 7 are active and there are three cards, the first two take 3 and 7 and the third is
// hidden. Without a save record every card is hidden.
void cMissionScreen::SetupDailyPlayMissions()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    std::size_t next = 0;
    for (std::int32_t type = 0; type < cMissionManager::TYPE_COUNT && record != nullptr; ++type)
    {
        // A negative level marks a type that is not in the current daily set.
        if (record->GetDailyMissionLevel(type) < 0)
        {
            continue;
        }
        if (next >= m_DailyMissionCards.size())
        {
            // More daily missions than cards: the rest are not shown (and cannot be collected here).
            Log::Warning("cMissionScreen: more daily missions than the {} daily cards",
                         m_DailyMissionCards.size());
            break;
        }
        // The card may have been hidden by an earlier deal with fewer missions, so it is switched
        // on again.
        m_DailyMissionCards[next]->GetGameObject()->SetActive(true);
        m_DailyMissionCards[next]->SetupCard(static_cast<eMissionType>(type), next % 2 == 0);
        ++next;
    }
    // Cards without a mission today are hidden and count as done.
    for (; next < m_DailyMissionCards.size(); ++next)
    {
        m_DailyMissionCards[next]->SetupCard(eMissionType::COUNT, next % 2 == 0);
        // UpdateRewardPanel requires every daily card to be COMPLETED, so a spare card left in
        // another state would keep the large reward out of reach.
        m_DailyMissionCards[next]->SetState(eState::COMPLETED);
        m_DailyMissionCards[next]->GetGameObject()->SetActive(false);
    }
    // Only the stored state is reset here. UpdateRewardPanel works it out again from the cards and
    // sets the panel's elements, so it has to run after this method, as it does in OnEnable.
    m_RewardPanelState = eState::IDLE;
}

void cMissionScreen::OnEnable()
{
    // A set picked while the page was away is dealt to the cards now.
    SetupDailyPlayMissions();
    UpdateRewardPanel();
    eTab tab = eTab::Standard;
    // Daily opens when it has something to collect or when neither tab does. Standard opens when
    // it alone has something to collect, and always during the missions tutorial, whose step is
    // advanced by the player's switch in GoToDailyMissions.
    if (!TutorialActive(cFTUEManager::eType::MISSIONS) &&
        (AnyMissionsNeedCollecting(true) || !AnyMissionsNeedCollecting(false)))
    {
        tab = eTab::Daily;
    }
    SelectTab(static_cast<int>(tab), false);
}

void cMissionScreen::Update()
{
    // The countdown runs only while the daily tab is selected. The same call that yields the
    // remaining seconds is the manager's UpdateDailyMissions, so this page does not trigger that
    // update from the standard tab.
    if (m_Tabs.size() < 2 || m_Tabs[1] == nullptr || m_Tabs[1]->GetState() != eTabState::SELECTED ||
        Main::MissionManager == nullptr)
    {
        return;
    }
    SetText(m_DailyMissionTimeRemaining, FormatTimeRemaining(Main::MissionManager->UpdateDailyMissions()));
}

std::string cMissionScreen::FormatTimeRemaining(double seconds)
{
    // Fractions are dropped and negative times read as zero. 3661.9 becomes 3661 and prints as
    // 01:01:01.
    const auto total = static_cast<std::int64_t>(std::max(0.0, std::floor(seconds)));
    return fmt::format("{:02}:{:02}:{:02}", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

const std::vector<cMissionCard*>& cMissionScreen::CardsOf(eTab tab) const
{
    return tab == eTab::Daily ? m_DailyMissionCards : m_StandardMissionCards;
}

// For standard missions one card with something to collect is enough. For dailies the large reward
// counts too: with every mission collected but that reward still open, the answer is true.
bool cMissionScreen::AnyMissionsNeedCollecting(bool daily) const
{
    if (!daily)
    {
        return std::any_of(m_StandardMissionCards.begin(), m_StandardMissionCards.end(),
                           [](const cMissionCard* card) {
                               return card->m_CurrentData != nullptr &&
                                      card->m_CurrentData->NeedsCollecting(false);
                           });
    }
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    if (record == nullptr || m_DailyMissionCards.empty())
    {
        return false;
    }
    bool allCollected = true;
    for (const cMissionCard* card : m_DailyMissionCards)
    {
        // A card without data ends the search with false, unless a card before it already had
        // something to collect.
        if (card->m_CurrentData == nullptr)
        {
            return false;
        }
        if (card->m_CurrentData->NeedsCollecting(true))
        {
            return true;
        }
        // Stays true only while each card seen so far is collected in the record. One unfinished
        // mission therefore rules out the large reward in the final test.
        allCollected =
            allCollected && record->IsDailyMissionCollected(static_cast<std::int32_t>(card->m_MissionType));
    }
    return allCollected && !record->HasCollectedDailyMissionLargeReward();
}

// Switches the tab states and then refreshes the chosen list. This is the common path for OnEnable
// and both GoTo methods.
void cMissionScreen::SelectTab(int tab, bool /*allowWhileTranstioning*/)
{
    for (std::size_t i = 0; i < m_Tabs.size(); ++i)
    {
        cStoreTab* entry = m_Tabs[i];
        // A disabled tab keeps its state here; UnlockDailyMissions is what moves the daily tab out
        // of DISABLED.
        if (entry == nullptr || entry->GetState() == eTabState::DISABLED)
        {
            continue;
        }
        entry->SetSelectedState(static_cast<int>(i) == tab ? eTabState::SELECTED : eTabState::UNSELECTED);
    }
    // Must be set before the calls below, because CardsOf is given this value and
    // RefreshCollectAllButtons reads it. Any index other than Daily falls back to Standard.
    m_eTab = tab == static_cast<int>(eTab::Daily) ? eTab::Daily : eTab::Standard;
    for (cMissionCard* card : CardsOf(m_eTab))
    {
        card->UpdateDetails();
    }
    RefreshCollectAllButtons();
}

void cMissionScreen::GoToStandardMissions(bool allowWhileTranstioning)
{
    if (!Transitioning() && !allowWhileTranstioning && !m_Tabs.empty() && m_Tabs[0] != nullptr &&
        m_Tabs[0]->GetState() == eTabState::UNSELECTED)
    {
        SelectTab(static_cast<int>(eTab::Standard), false);
    }
}

void cMissionScreen::GoToDailyMissions(bool allowWhileTranstioning)
{
    // Acts only from UNSELECTED, so pressing the tab that is already open, or a disabled one,
    // neither advances the tutorial nor refreshes the cards.
    if (!Transitioning() && !allowWhileTranstioning && m_Tabs.size() > 1 && m_Tabs[1] != nullptr &&
        m_Tabs[1]->GetState() == eTabState::UNSELECTED)
    {
        if (TutorialActive(cFTUEManager::eType::MISSIONS) && Main::FTUEManager != nullptr)
        {
            Main::FTUEManager->ProgressTutorial(cFTUEManager::eContinueType::BUTTON);
        }
        SelectTab(static_cast<int>(eTab::Daily), false);
    }
}

void cMissionScreen::UnlockDailyMissions(bool unlocked, bool /*instant*/)
{
    if (m_Tabs.size() > 1 && m_Tabs[1] != nullptr)
    {
        m_Tabs[1]->SetSelectedState(unlocked ? eTabState::UNSELECTED : eTabState::DISABLED);
    }
}

// Shows either the active or the grey button of the selected tab. The other tab's pair is left
// alone and is brought up to date when SelectTab switches to it.
void cMissionScreen::RefreshCollectAllButtons()
{
    const bool daily = m_eTab == eTab::Daily;
    const bool show = AnyMissionsNeedCollecting(daily);
    SetActive(daily ? m_CollectAllGemsButtonDaily : m_CollectAllGemsButtonStandard, show);
    SetActive(daily ? m_CollectAllGemsGreyButtonDaily : m_CollectAllGemsGreyButtonStandard, !show);
    if (show)
    {
        SetText(daily ? m_CollectAllGemsValueDaily : m_CollectAllGemsValueStandard,
                std::to_string(GetRewardFromAllCompletedMissions()));
    }
}

// Uses the same two tests as CollectAllCompleted, full progress and state COLLECT, so the amount
// shown matches the cards that method will press. Change both together.
std::int32_t cMissionScreen::GetRewardFromAllCompletedMissions() const
{
    std::int32_t sum = 0;
    for (const cMissionCard* card : CardsOf(m_eTab))
    {
        if (card->GetProgress() >= 1.0f && card->GetState() == eState::COLLECT)
        {
            sum += card->GetReward();
        }
    }
    return sum;
}

// Presses each ready card of the selected tab, adds up the rewards that were really taken and pays
// them as a single deposit with a single success screen.
void cMissionScreen::CollectAllCompleted()
{
    const bool daily = m_eTab == eTab::Daily;
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    std::int32_t sum = 0;
    for (cMissionCard* card : CardsOf(m_eTab))
    {
        if (card->GetProgress() < 1.0f || card->GetState() != eState::COLLECT)
        {
            continue;
        }
        // The reward, the level and the collected flag are all read before the press, because
        // collecting can change them. The check after the press needs the old values to compare
        // with: a daily must go from uncollected to collected, a standard mission must rise in
        // level.
        const std::int32_t reward = card->GetReward();
        const std::int32_t levelBefore =
            card->m_CurrentData != nullptr ? card->m_CurrentData->GetCurrentLevel(false) : 0;
        const bool wasCollected = record != nullptr && record->IsDailyMissionCollected(
                                                           static_cast<std::int32_t>(card->m_MissionType));
        card->OnCollectPressed(false);
        // Only what the card really collected is paid.
        const bool collected =
            daily
                ? record != nullptr && !wasCollected &&
                      record->IsDailyMissionCollected(static_cast<std::int32_t>(card->m_MissionType))
                : card->m_CurrentData != nullptr && card->m_CurrentData->GetCurrentLevel(false) > levelBefore;
        if (collected)
        {
            sum += reward;
        }
    }
    // If no card was really collected, nothing is deposited, no success screen appears and the
    // buttons stay as they are.
    if (sum > 0)
    {
        if (Main::Gems != nullptr)
        {
            Main::Gems->DepositReward(sum, daily ? REASON_DAILY : REASON_STANDARD);
        }
        if (Main::PurchaseSuccessfulScreen != nullptr)
        {
            Main::PurchaseSuccessfulScreen->ShowGems(sum);
        }
        RefreshCollectAllButtons();
    }
}

// Derives the panel from the cards: IDLE until all dailies are COMPLETED, then COLLECT, then
// COMPLETED once the record says the large reward was taken. It gives nothing out, so it can be
// called again at any time.
void cMissionScreen::UpdateRewardPanel()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    // std::all_of is true for an empty list, so the explicit test keeps a page without daily cards
    // in IDLE.
    const bool allCompleted =
        !m_DailyMissionCards.empty() &&
        std::all_of(m_DailyMissionCards.begin(), m_DailyMissionCards.end(),
                    [](const cMissionCard* card) { return card->GetState() == eState::COMPLETED; });
    if (!allCompleted)
    {
        m_RewardPanelState = eState::IDLE;
    }
    else
    {
        m_RewardPanelState = record != nullptr && record->HasCollectedDailyMissionLargeReward()
                                 ? eState::COMPLETED
                                 : eState::COLLECT;
    }
    const bool completed = m_RewardPanelState == eState::COMPLETED;
    SetText(m_DailyMissionRewardPanelRewardDescription,
            Translate(completed ? TERM_PANEL_COMPLETED : TERM_PANEL_IDLE));
    // IDLE shows the box and the holder without the collect button, COLLECT adds the button, and
    // COMPLETED replaces all three with the chef.
    SetActive(m_DailyMissionRewardPanelCollectButton, m_RewardPanelState == eState::COLLECT);
    SetActive(m_DailyMissionRewardPanelButtonHolder, !completed);
    SetActive(m_DailyMissionMysteryCakeBox, !completed);
    SetActive(m_DailyMissionRewardChef, completed);
}

void cMissionScreen::OnRewardPanelCollectPressed()
{
    cSaveDataPlayer* record = Main::SaveDataPlayer();
    // The state is worked out afresh, since cards may have changed after the panel was last drawn.
    UpdateRewardPanel();
    // Once per daily set: the record's flag is the judge, and it is set before anything is given.
    if (m_RewardPanelState != eState::COLLECT || record == nullptr ||
        record->HasCollectedDailyMissionLargeReward())
    {
        return;
    }
    record->SetDailyMissionLargeRewardCollected(true);
    const cGameplayConfiguration& configuration = Configuration();
    // Sorting the two bounds keeps the range valid even if the configuration has them the wrong
    // way round.
    const std::int32_t low =
        std::min(configuration.m_iDailyMissionRewardMin, configuration.m_iDailyMissionRewardMax);
    const std::int32_t high =
        std::max(configuration.m_iDailyMissionRewardMin, configuration.m_iDailyMissionRewardMax);
    const std::int32_t offset = Random::Shared().Range(low, high + 1); // both ends included
    const std::int32_t top = Main::MergeItemsManager != nullptr ? Main::MergeItemsManager->GetMaxLevel() : 0;
    // The offset is relative to the player's highest item level and the result stays within 0 and
    // the top level. With a highest level of 10, a top of 40 and an offset of -2 the tier is 8;
    // with a highest level of 1 and the same offset it is raised to 0.
    const std::int32_t tier = std::clamp(record->GetHighestMergeItemLevel() + offset, 0, std::max(top, 0));
    if (Main::MergeItemsManager != nullptr)
    {
        Main::MergeItemsManager->GiveItem(tier, cMergeItemBox::eBoxType::MYSTERY);
    }
    Log::Info("cMissionScreen: every daily mission collected, a tier {} cake in a mystery box", tier);
    // Runs again now that the record's flag is set, so the panel moves from COLLECT to COMPLETED.
    UpdateRewardPanel();
    if (cAnalyticsManager* analytics = cAnalyticsManager::Current())
    {
        analytics->CustomResourceEvent(
            cAnalyticsManager::eFlowType::SOURCE, cAnalyticsManager::eCustomResourceItemType::REWARD,
            "AllDailyMissionsComplete", 1, cAnalyticsManager::eCustomResourceCurrency::MYSTERY_BOXES);
    }
    if (Main::PurchaseSuccessfulScreen != nullptr)
    {
        Main::PurchaseSuccessfulScreen->ShowMysteryBoxes(1);
    }
    if (Main::GameManager != nullptr)
    {
        Main::GameManager->BottomBarButtonPressed(cGameManager::eState::TITLE_SCREEN);
    }
}

// Answers from the save record alone, so it does not depend on cards having been built. With no
// record or no active daily mission the result is false, not true.
bool cMissionScreen::AllDailyMissionsCollected()
{
    const cSaveDataPlayer* record = Main::SaveDataPlayer();
    bool any = false;
    for (std::int32_t type = 0; type < cMissionManager::TYPE_COUNT && record != nullptr; ++type)
    {
        if (record->GetDailyMissionLevel(type) < 0)
        {
            continue;
        }
        if (!record->IsDailyMissionCollected(type))
        {
            return false;
        }
        any = true;
    }
    return any;
}

// Returns the button of the first standard card, the same card TutorialButtonReadyToCollect
// checks, or null when no standard card was built.
cButton* cMissionScreen::GetMissionCollectButton() const
{
    return m_StandardMissionCards.empty() ? nullptr : m_StandardMissionCards.front()->m_CollectButton;
}

bool cMissionScreen::TutorialButtonReadyToCollect() const
{
    return !m_StandardMissionCards.empty() && m_StandardMissionCards.front()->GetState() == eState::COLLECT;
}

// Moves only IDLE cards to COLLECT, so cards already COMPLETED, including the hidden spare ones,
// are not reopened. The save record is not written here.
void cMissionScreen::FinishAllDailyMissions()
{
    for (cMissionCard* card : m_DailyMissionCards)
    {
        if (card->GetState() == eState::IDLE)
        {
            card->SetState(eState::COLLECT);
        }
    }
}
