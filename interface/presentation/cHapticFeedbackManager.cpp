#include "interface/presentation/cHapticFeedbackManager.h"

#include "core/Main.h"
#include "engine/Log.h"

std::vector<cHapticInfo> cHapticFeedbackManager::DefaultTable()
{
    using T = iOSHapticFeedback::iOSFeedbackType;
    // Light touches for the board's frequent moments, firmer ones for rewards that come less often.
    const auto entry = [](T type) { return cHapticInfo{type, type}; };
    return {
        entry(T::SelectionChange), // BUTTON
        entry(T::ImpactLight),     // MERGE_BEGUN
        entry(T::ImpactMedium),    // MERGE_FINISHED
        entry(T::ImpactLight),     // OPEN_STANDARDBOX
        entry(T::ImpactMedium),    // OPEN_BOUGHTBOX
        entry(T::Success),         // OPEN_MYSTERYBOX
        entry(T::SelectionChange), // DROP_IN_SLOT
        entry(T::ImpactHeavy),     // DROPPED_IN_BIN
        entry(T::Success),         // BALLOON_POP
    };
}

void cHapticFeedbackManager::Awake()
{
    Main::HapticManager = this;
    const std::size_t count = static_cast<std::size_t>(eHapticType::COUNT);
    while (m_HapticInfos.size() > count)
    {
        m_HapticInfos.pop_back();
    }
    while (m_HapticInfos.size() < count)
    {
        m_HapticInfos.push_back(cHapticInfo{});
    }
}

void cHapticFeedbackManager::TriggerHaptic(eHapticType type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(m_HapticInfos.size()))
    {
        // Callers pass only the nine moments; anything else is a mistake, not a reason to crash.
        Log::Error("[cHapticFeedbackManager] No haptic entry for type {}", index);
        return;
    }
    if (iOSHapticFeedback* output = iOSHapticFeedback::Instance())
    {
        output->Trigger(m_HapticInfos[static_cast<std::size_t>(index)].m_FeedBackType_Android);
    }
}
