#pragma once
// The haptic output: one per run (static Instance), driving the phone's vibrator through the Java
// bridge. It plays nothing on a device without a vibrator and nothing while the player has switched
// haptics off. Each feedback type is a short pulse or a fixed pattern (wait/vibrate milliseconds).

#include "engine/Component.h"

#include <cstdint>
#include <string_view>

class JavaBridge;

class iOSHapticFeedback : public Component
{
public:
    enum class iOSFeedbackType
    {
        SelectionChange = 0,
        ImpactLight = 1,
        ImpactMedium = 2,
        ImpactHeavy = 3,
        Success = 4,
        Warning = 5,
        Failure = 6,
        None = 7,
    };

    // Which feedback types may be played; the three notification switches together stand for
    // Success, Warning and Failure (any of them on allows all three).
    struct UsedFeedbackTypes
    {
        bool SelectionChange = true;
        bool ImpactLight = true;
        bool ImpactMedium = true;
        bool ImpactHeavy = true;
        bool NotificationSuccess = true;
        bool NotificationWarning = true;
        bool NotificationFailure = true;
    };

    bool m_bUseHapticFeedback = false;     // the device has a vibrator (set at creation)
    bool m_bHapticSettingDisabled = false; // the player's switch: true while haptics are off
    UsedFeedbackTypes usedFeedbackTypes;
    bool debug = true; // one information line per vibration

    // The output component; when none exists, one is made on a new object "iOS Haptic Feedback"
    // (with a warning).
    static iOSHapticFeedback* Instance();
    // The component, or none, without making one.
    static iOSHapticFeedback* Existing() { return s_Instance; }

    // Plays one feedback type.
    void Trigger(iOSFeedbackType type);
    // Sets the player's switch (true: haptics off).
    void ToggleHaptic(bool disabled) { m_bHapticSettingDisabled = disabled; }

    // The bridge to vibrate through; none: NativeServices::Bridge(). Set before creation (tests).
    void SetBridge(JavaBridge* bridge) { m_Bridge = bridge; }

    static std::string_view TypeName(iOSFeedbackType type);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsTypeUsed(iOSFeedbackType type) const;
    JavaBridge& Bridge() const;

    inline static iOSHapticFeedback* s_Instance = nullptr;
    JavaBridge* m_Bridge = nullptr;
};
