#pragma once
// One mission card of the missions page: a standard card shows one type's current ladder level, a
// daily card one of today's missions. The card reads its mission (cMissionData) and pays its gems.
//
// Rules:
// - The parts are found by name below the card when it is first set up: "Title", "Description",
//   "Progress", "Reward" and "CollectReward" texts, the "ProgressBar" slider, the MISSION_COLLECT
//   button, and the holders "CompletedHolder", "IdleHolder", "CollectHolder" and "Background".
// - A collect pays only in COLLECT and only while the record still owes the reward (the daily flag
//   not set, a standard level left), so a second press before the card redraws pays nothing.

#include "core/savedata/SavedFeatureTypes.h"
#include "engine/Component.h"

#include <cstdint>

class GameObject;
class Slider;
class Text;
class cButton;
class cMissionData;

class cMissionCard : public Component
{
public:
    enum class eState : std::int32_t
    {
        IDLE = 0,      // in progress
        COLLECT = 1,   // reward ready
        COMPLETED = 2, // collected: the daily mission, or every standard level
    };

    Text* m_TitleText = nullptr;
    Text* m_DescriptionText = nullptr;
    Text* m_ProgressText = nullptr;
    Text* m_RewardText = nullptr;
    Text* m_CollectRewardText = nullptr;
    Slider* m_ProgressSlider = nullptr;
    cButton* m_CollectButton = nullptr;
    GameObject* m_CompletedHolder = nullptr;
    GameObject* m_IdleHolder = nullptr;
    GameObject* m_CollectHolder = nullptr;
    GameObject* m_BackGroundCard = nullptr;
    bool m_bDailyMission = false;
    eMissionType m_MissionType = eMissionType::COUNT;
    const cMissionData* m_CurrentData = nullptr;

    // Stores the type, fetches its data, IDLE, details, the background as asked.
    void SetupCard(eMissionType missionType, bool showBackground);
    void SetState(eState state);
    eState GetState() const { return m_State; }
    // Title, description, reward, progress and state from the mission.
    void UpdateDetails();
    // Collects the card's reward (only in COLLECT); with awardGems the gems are deposited and shown.
    void OnCollectPressed(bool awardGems);
    // The card's progress (0 without data).
    float GetProgress() const;
    // The card's current reward (0 without data).
    std::int32_t GetReward() const;

private:
    void FindParts();
    eState m_State = eState::IDLE;
    bool m_bPartsFound = false;
};
