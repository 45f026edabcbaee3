#pragma once
// The missions page (Main.MissionScreen, page MISSION_SCREEN): the missions as cards on two tabs,
// Standard (0) and Daily (1), a collect-all button per tab, the countdown to the next daily reset,
// and the reward panel that pays one mystery-box cake once every daily mission is collected.
//
// Rules:
// - The cards are built when the page is created, from the card templates of
//   data/ui/mission_cards.json: one standard card per type with standard levels, and as many daily
//   cards as there are daily missions a day.
// - The parts are found by name below the page: the tabs "StandardTab" and "DailyTab" (with their
//   "Selected", "Unselected", "Disabled" and "Content" children), the lists "StandardList" and
//   "DailyList", the texts "DailyTimeRemaining", "CollectAllValueStandard", "CollectAllValueDaily"
//   and "RewardPanelDescription", and the holders "CollectAllStandard", "CollectAllGreyStandard",
//   "CollectAllDaily", "CollectAllGreyDaily", "RewardPanelCollect", "RewardPanelButtonHolder",
//   "RewardPanelBox" and "RewardPanelChef".
// - The large daily reward is paid at most once per daily set: the record's flag is set before the
//   cake is given, and a press in any other panel state than COLLECT pays nothing.

#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "features/missions/cMissionCard.h"

#include <cstdint>
#include <string>
#include <vector>

class GameObject;
class Text;
class cStoreTab;

class cMissionScreen : public Component, public IAwake
{
public:
    enum class eTab : std::int32_t
    {
        Standard = 0,
        Daily = 1,
    };

    // The card templates' data file inside the read-only data folder.
    static constexpr const char* CARDS_FILE = "ui/mission_cards.json";
    static constexpr const char* REASON_DAILY = "Daily Mission reward";
    static constexpr const char* REASON_STANDARD = "Mission reward";

    GameObject* m_CollectAllGemsButtonStandard = nullptr;
    GameObject* m_CollectAllGemsButtonDaily = nullptr;
    GameObject* m_CollectAllGemsGreyButtonStandard = nullptr;
    GameObject* m_CollectAllGemsGreyButtonDaily = nullptr;
    Text* m_CollectAllGemsValueStandard = nullptr;
    Text* m_CollectAllGemsValueDaily = nullptr;
    Text* m_DailyMissionTimeRemaining = nullptr;
    GameObject* m_DailyMissionMysteryCakeBox = nullptr;
    Text* m_DailyMissionRewardPanelRewardDescription = nullptr;
    GameObject* m_DailyMissionRewardPanelCollectButton = nullptr;
    GameObject* m_DailyMissionRewardPanelButtonHolder = nullptr;
    GameObject* m_DailyMissionRewardChef = nullptr;
    std::vector<cStoreTab*> m_Tabs; // 0 Standard, 1 Daily
    std::vector<cMissionCard*> m_StandardMissionCards;
    std::vector<cMissionCard*> m_DailyMissionCards;
    cMissionCard::eState m_RewardPanelState = cMissionCard::eState::IDLE;
    eTab m_eTab = eTab::Standard;

    // Whether the tab's missions have a reward to collect (the badges ask it for both tabs).
    bool AnyMissionsNeedCollecting(bool daily) const;
    void SelectTab(int tab, bool allowWhileTranstioning);
    void GoToStandardMissions(bool allowWhileTranstioning);
    void GoToDailyMissions(bool allowWhileTranstioning);
    // The Daily tab is UNSELECTED when unlocked, DISABLED otherwise.
    void UnlockDailyMissions(bool unlocked, bool instant);
    void RefreshCollectAllButtons();
    // The rewards of the current tab's cards that are ready (progress 1, state COLLECT).
    std::int32_t GetRewardFromAllCompletedMissions() const;
    // Collects every ready card of the current tab and deposits the sum once.
    void CollectAllCompleted();
    void UpdateRewardPanel();
    // Pays the large daily reward (one mystery-box cake) once per daily set.
    void OnRewardPanelCollectPressed();
    // Gives the daily cards today's missions in type order; the panel returns to IDLE.
    void SetupDailyPlayMissions();
    // The collect button of the first standard card (the tutorial finger's target).
    cButton* GetMissionCollectButton() const;
    // The first standard card is in COLLECT.
    bool TutorialButtonReadyToCollect() const;
    // Developer: every daily card in IDLE shows COLLECT.
    void FinishAllDailyMissions();
    // Today's set holds missions and the record has every one of them collected.
    static bool AllDailyMissionsCollected();
    // The countdown text, "HH:MM:SS" of the hours within the day.
    static std::string FormatTimeRemaining(double seconds);

    void OnAwake() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindParts();
    void BuildCards();
    void ListenForNewDailySets();
    const std::vector<cMissionCard*>& CardsOf(eTab tab) const;
    bool m_bBuilt = false;
};
