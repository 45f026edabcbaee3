#pragma once
// The remotely tuned values (Main.TweakablesManager): a handful of tuning values read from the remote
// data set "tweakables", an XML document whose root element "tweakables" holds one child element per
// key with the value as its text:
//     <tweakables><InitialGems>12</InitialGems><rateMeReward>10</rateMeReward></tweakables>
// Objects that use the values (ITweakable) register and re-read them whenever the set is read.
//
// Rules:
// - A missing key or a value that does not parse keeps the value in force; a negative value for a
//   count is refused the same way (a log line). The three loading timers are the exception: they
//   become 0 when missing.
// - The set is read on the first frame from its saved or embedded copy, and again after every
//   manifest run of the remote data manager (changed, unchanged or failed).
// - Created before the game manager, which registers when it is created. A registrant unregisters
//   before it goes.

#include "core/Interfaces.h"
#include "engine/Component.h"
#include "interface/presentation/cQualityManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cRemoteData;

class cTweakablesManager : public Component
{
public:
    static constexpr const char* SET_NAME = "tweakables";

    std::int32_t m_NumberOfRunsForRateMe = 5;
    // The reward for rating the game (mystery boxes).
    std::int32_t m_RateMeRewardAmount = 10;
    std::int32_t m_FreeCoinsFirstThreshold = 10;
    std::int32_t m_FreeCoinsWatchedOneVideoThreshold = 3;
    std::int32_t m_FreeCoinsContinuingThreshold = 5;
    // The gems a new player starts with (the game manager hands it to the gems account).
    std::int32_t m_nInitialGems = 5;
    std::int32_t m_nWatchToContinueAllowedCount = 1;
    // A device score below the low bound selects the low quality level, above the high one the high
    // level (remote keys "AndroidLowDeviceScore" and "AndroidHighDeviceScore").
    float m_fAndroidLowDeviceScore = 17.0f;
    float m_fAndroidHighDeviceScore = 19.5f;
    std::map<cQualityManager::eQuality, float> m_QualityTimer;
    std::vector<ITweakable*> m_TweakablesToUpdate;
    bool m_bRemoteDataProcessed = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Appends the object and calls its UpdateTweakables at once.
    void RegisterForTweakablesUpdate(ITweakable* tweakable);
    // Forgets the object (it is going away).
    void UnregisterForTweakablesUpdate(ITweakable* tweakable);
    // Calls UpdateTweakables on every registered object in registration order.
    void UpdateTweakables();
    // The remote data manager's handler: reads the set when its name is "tweakables".
    void onRemoteDataProcessed(cRemoteData* set, const std::string& name);
    // The loading timer of a quality level, or 0.
    float GetQualityRemoteTimer(cQualityManager::eQuality quality) const;
    bool HasRemoteDataBeenProcessed() const { return m_bRemoteDataProcessed; }
};
