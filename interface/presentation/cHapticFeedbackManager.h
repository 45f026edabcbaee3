#pragma once
// Haptic feedback for nine game moments (Main.HapticManager). Each moment maps through a table of
// exactly nine entries to a feedback type, which the output component plays (see iOSHapticFeedback:
// nothing without a vibrator or while the player has switched haptics off).

#include "engine/Component.h"
#include "interface/presentation/iOSHapticFeedback.h"

#include <vector>

// One table entry: the type for Apple devices (unused here) and the type played on Android.
struct cHapticInfo
{
    iOSHapticFeedback::iOSFeedbackType m_FeedBackType = iOSHapticFeedback::iOSFeedbackType::None;
    iOSHapticFeedback::iOSFeedbackType m_FeedBackType_Android = iOSHapticFeedback::iOSFeedbackType::None;
};

class cHapticFeedbackManager : public Component
{
public:
    enum class eHapticType
    {
        BUTTON = 0,
        MERGE_BEGUN = 1,
        MERGE_FINISHED = 2,
        OPEN_STANDARDBOX = 3,
        OPEN_BOUGHTBOX = 4,
        OPEN_MYSTERYBOX = 5,
        DROP_IN_SLOT = 6,
        DROPPED_IN_BIN = 7,
        BALLOON_POP = 8,
        COUNT = 9,
    };

    // Indexed by eHapticType; forced to exactly COUNT entries at creation.
    std::vector<cHapticInfo> m_HapticInfos;

    // The table this game ships with (what each moment plays).
    static std::vector<cHapticInfo> DefaultTable();

    // Plays the table entry of that moment; types outside the table are logged and ignored.
    void TriggerHaptic(eHapticType type);

    void Awake() override;
};
