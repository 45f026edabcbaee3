/*
 * Copies tuning values from a remote data set into public fields and tells registered objects to
 * read them again. Start subscribes to the set's processing and also reads the copy already held;
 * both routes end in onRemoteDataProcessed, which fills the fields, rebuilds the quality timers
 * and then notifies the registrants.
 */
#include "core/cTweakablesManager.h"

#include "core/Main.h"
#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Log.h"

#include <algorithm>
#include <limits>

namespace
{
// A count of the set: the current value when the element is missing, does not parse or is negative.
std::int32_t ReadCount(const cRemoteData& set, pugi::xml_node root, const char* key, std::int32_t current)
{
    const std::int32_t value = set.GetIntFromXml(key, root, current);
    // Zero is a valid count: with a current value of 5, an element of 0 gives 0, while -3 is
    // logged and gives 5.
    if (value < 0)
    {
        Log::Warning("Tweakable {} = {} is negative; keeping {}", key, value, current);
        return current;
    }
    return value;
}
} // namespace

void cTweakablesManager::Awake()
{
    Main::TweakablesManager = this;
}

void cTweakablesManager::Start()
{
    m_bRemoteDataProcessed = false;
    // The handler captures this object, so OnDestroy must unregister with the same pointer and the
    // same 0 before the object goes.
    cRemoteDataManager::RegisterComponent(
        this, 0, [this](cRemoteData* set, const std::string& name) { onRemoteDataProcessed(set, name); },
        SET_NAME);
    // The saved or embedded copy is read on every start, before any manifest run.
    if (cRemoteDataManager* manager = cRemoteDataManager::Instance)
    {
        if (cRemoteData* set = manager->GetRemoteDataSetWithName(SET_NAME))
        {
            onRemoteDataProcessed(set, SET_NAME);
        }
    }
}

void cTweakablesManager::OnDestroy()
{
    cRemoteDataManager::UnregisterComponent(this, 0);
    m_TweakablesToUpdate.clear();
    if (Main::TweakablesManager == this)
    {
        Main::TweakablesManager = nullptr;
    }
}

void cTweakablesManager::RegisterForTweakablesUpdate(ITweakable* tweakable)
{
    if (tweakable == nullptr)
    {
        return;
    }
    // Duplicates are kept: an object registered twice is updated twice in a round, while a single
    // unregister call removes both entries.
    m_TweakablesToUpdate.push_back(tweakable);
    tweakable->UpdateTweakables();
}

void cTweakablesManager::UnregisterForTweakablesUpdate(ITweakable* tweakable)
{
    std::erase(m_TweakablesToUpdate, tweakable);
}

void cTweakablesManager::UpdateTweakables()
{
    // A registrant may register or unregister others while it updates: work on a copy.
    const std::vector<ITweakable*> tweakables = m_TweakablesToUpdate;
    for (ITweakable* tweakable : tweakables)
    {
        // The copy may still hold an object that an earlier registrant has just unregistered, so
        // the live list is asked before the pointer is used. An object added during the round is
        // not in the copy, but registering has already updated it.
        if (std::find(m_TweakablesToUpdate.begin(), m_TweakablesToUpdate.end(), tweakable) !=
            m_TweakablesToUpdate.end())
        {
            tweakable->UpdateTweakables();
        }
    }
}

void cTweakablesManager::onRemoteDataProcessed(cRemoteData* set, const std::string& name)
{
    if (set == nullptr || name != SET_NAME)
    {
        return;
    }
    const pugi::xml_node root = set->GetNodeFromXML("/tweakables");
    // Without the root element the counts and scores keep their values, but the steps after this
    // block still run: the timers become 0 and the registrants are told.
    if (root)
    {
        m_NumberOfRunsForRateMe = ReadCount(*set, root, "numberOfRunsForRateMe", m_NumberOfRunsForRateMe);
        m_RateMeRewardAmount = ReadCount(*set, root, "rateMeReward", m_RateMeRewardAmount);
        m_FreeCoinsFirstThreshold =
            ReadCount(*set, root, "FreeCoinsFirstThreshold", m_FreeCoinsFirstThreshold);
        m_FreeCoinsWatchedOneVideoThreshold =
            ReadCount(*set, root, "FreeCoinsWatchedOneVideoThreshold", m_FreeCoinsWatchedOneVideoThreshold);
        m_FreeCoinsContinuingThreshold =
            ReadCount(*set, root, "FreeCoinsContinuingThreshold", m_FreeCoinsContinuingThreshold);
        m_nInitialGems = ReadCount(*set, root, "InitialGems", m_nInitialGems);
        m_nWatchToContinueAllowedCount =
            ReadCount(*set, root, "watchToContinueAllowedCount", m_nWatchToContinueAllowedCount);
        // The two scores are read directly, without the negative check that the counts get.
        m_fAndroidLowDeviceScore =
            set->GetFloatFromXml("AndroidLowDeviceScore", root, m_fAndroidLowDeviceScore);
        m_fAndroidHighDeviceScore =
            set->GetFloatFromXml("AndroidHighDeviceScore", root, m_fAndroidHighDeviceScore);
    }
    using eQuality = cQualityManager::eQuality;
    // The fallback is 0 and not the stored timer, so no time from an earlier read survives. A set
    // holding only loadingLowTimer with 2.5 gives 2.5, 0 and 0.
    const float low = root ? set->GetFloatFromXml("loadingLowTimer", root, 0.0f) : 0.0f;
    const float medium = root ? set->GetFloatFromXml("loadingMediumTimer", root, 0.0f) : 0.0f;
    const float high = root ? set->GetFloatFromXml("loadingHighTimer", root, 0.0f) : 0.0f;
    m_QualityTimer.clear();
    m_QualityTimer[eQuality::LOW] = low;
    m_QualityTimer[eQuality::MEDIUM] = medium;
    m_QualityTimer[eQuality::HIGH] = high;
    // Set before the registrants are told, so that HasRemoteDataBeenProcessed is already true
    // inside their UpdateTweakables.
    m_bRemoteDataProcessed = true;
    UpdateTweakables();
}

float cTweakablesManager::GetQualityRemoteTimer(cQualityManager::eQuality quality) const
{
    const auto it = m_QualityTimer.find(quality);
    // Until a set has been read the map is empty and every level gives 0; find adds no entry,
    // which keeps the method const.
    return it == m_QualityTimer.end() ? 0.0f : it->second;
}
