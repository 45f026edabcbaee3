/*
 * Plays each feedback type as a vibration through the Java bridge, on one shared instance that
 * Instance creates on demand. Awake finds out whether the device can vibrate and Start loads the
 * player's saved choice. Trigger checks both results, then whether the type is enabled, and only
 * then picks the pulse or pattern. Bridge failures are caught and logged, so callers do not see
 * them.
 */
#include "interface/presentation/iOSHapticFeedback.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "native/NativeServices.h"

#include <vector>

namespace
{
// Alternating wait and vibrate times in milliseconds, beginning with a wait (never repeated).
const std::vector<std::int64_t> SUCCESS_PATTERN = {0, 30, 30, 30, 30, 30, 30, 20};
// Two pulses of 50 and 40 ms with a gap of 60, 150 ms in all.
const std::vector<std::int64_t> WARNING_PATTERN = {0, 50, 60, 40};
// Two pulses of 40 and 50 ms with a gap of 50, 140 ms in all.
const std::vector<std::int64_t> FAILURE_PATTERN = {0, 40, 50, 50};
} // namespace

namespace
{
using eType = iOSHapticFeedback::iOSFeedbackType;
constexpr EnumName<eType> TYPE_NAMES[] = {
    {eType::SelectionChange, "SelectionChange"},
    {eType::ImpactLight, "ImpactLight"},
    {eType::ImpactMedium, "ImpactMedium"},
    {eType::ImpactHeavy, "ImpactHeavy"},
    {eType::Success, "Success"},
    {eType::Warning, "Warning"},
    {eType::Failure, "Failure"},
    {eType::None, "None"},
};
} // namespace

std::string_view iOSHapticFeedback::TypeName(iOSFeedbackType type)
{
    return EnumNames::Name(TYPE_NAMES, type, "Unknown");
}

iOSHapticFeedback* iOSHapticFeedback::Instance()
{
    if (s_Instance != nullptr)
    {
        return s_Instance;
    }
    Log::Warning("No iOS Haptic Feedback instance available. Creating one.");
    World& world = World::Get();
    Scene* scene = world.ActiveScene();
    // The object needs a scene to live in: the active one, else the first one loaded, else a new
    // one made for it.
    if (scene == nullptr && !world.Scenes().empty())
    {
        scene = world.Scenes().front().get();
    }
    if (scene == nullptr)
    {
        scene = world.CreateScene("Haptics");
    }
    GameObject* object = scene->CreateObject("iOS Haptic Feedback");
    auto* created = object->AddComponent<iOSHapticFeedback>();
    // The creation step only runs in a started scene; one made mid-build takes the instance now.
    if (s_Instance == nullptr)
    {
        s_Instance = created;
    }
    // The shared pointer is returned rather than the new component, since AddComponent may already
    // have run Awake and set it.
    return s_Instance;
}

JavaBridge& iOSHapticFeedback::Bridge() const
{
    // A bridge set on the component takes precedence over the one from the native services.
    return m_Bridge != nullptr ? *m_Bridge : NativeServices::Bridge();
}

void iOSHapticFeedback::Awake()
{
    // The first instance keeps the role; a further component still sets itself up but does not
    // replace it.
    if (s_Instance == nullptr)
    {
        s_Instance = this;
    }
    try
    {
        m_bUseHapticFeedback = Bridge().HasVibrator();
    }
    catch (const JavaException& e)
    {
        Log::Warning("Haptics: the vibrator service could not be asked ({}); haptics stay off", e.what());
        // A failed query counts as having no vibrator, so Trigger then returns at its first check.
        m_bUseHapticFeedback = false;
    }
}

void iOSHapticFeedback::Start()
{
    // A saved choice to switch haptics off holds from the first frame of every run.
    if (const cSaveDataPlayer* player = Main::SaveDataPlayer())
    {
        // Without save data the flag keeps the value it had.
        m_bHapticSettingDisabled =
            player->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED);
    }
}

void iOSHapticFeedback::OnDestroy()
{
    // Clearing the pointer lets the next Instance call create a new object instead of returning a
    // destroyed one.
    if (s_Instance == this)
    {
        s_Instance = nullptr;
    }
}

bool iOSHapticFeedback::IsTypeUsed(iOSFeedbackType type) const
{
    switch (type)
    {
    case iOSFeedbackType::SelectionChange:
        return usedFeedbackTypes.SelectionChange;
    case iOSFeedbackType::ImpactLight:
        return usedFeedbackTypes.ImpactLight;
    case iOSFeedbackType::ImpactMedium:
        return usedFeedbackTypes.ImpactMedium;
    case iOSFeedbackType::ImpactHeavy:
        return usedFeedbackTypes.ImpactHeavy;
    case iOSFeedbackType::Success:
    case iOSFeedbackType::Warning:
    case iOSFeedbackType::Failure:
        // The three notification types share one switch: with just NotificationWarning set,
        // Success and Failure may play too.
        return usedFeedbackTypes.NotificationSuccess || usedFeedbackTypes.NotificationWarning ||
               usedFeedbackTypes.NotificationFailure;
    case iOSFeedbackType::None:
        return false;
    }
    return false;
}

void iOSHapticFeedback::Trigger(iOSFeedbackType type)
{
    // Haptics that are off are a normal state, so this returns silently, before the check that
    // logs an error.
    if (!m_bUseHapticFeedback || m_bHapticSettingDisabled)
    {
        return;
    }
    // The range check rejects values cast from outside the enum. None ends here as well, because
    // IsTypeUsed is false for it.
    if (static_cast<int>(type) > static_cast<int>(iOSFeedbackType::Failure) || static_cast<int>(type) < 0 ||
        !IsTypeUsed(type))
    {
        Log::Error("You cannot trigger a feedback generator without instantiating it first");
        return;
    }
    if (debug)
    {
        Log::Info("Trigger iOS feedback generator {}, advanced mode: False", TypeName(type));
    }
    try
    {
        JavaBridge& bridge = Bridge();
        switch (type)
        {
        case iOSFeedbackType::SelectionChange:
            // The single pulses differ in length, not strength: 10, 25, 50 and 80 from the
            // lightest type to the heaviest.
            bridge.Vibrate(10);
            break;
        case iOSFeedbackType::ImpactLight:
            bridge.Vibrate(25);
            break;
        case iOSFeedbackType::ImpactMedium:
            bridge.Vibrate(50);
            break;
        case iOSFeedbackType::ImpactHeavy:
            bridge.Vibrate(80);
            break;
        case iOSFeedbackType::Success:
            // The -1 is the repeat index and means that the pattern plays once.
            bridge.VibratePattern(SUCCESS_PATTERN, -1);
            break;
        case iOSFeedbackType::Warning:
            bridge.VibratePattern(WARNING_PATTERN, -1);
            break;
        case iOSFeedbackType::Failure:
            bridge.VibratePattern(FAILURE_PATTERN, -1);
            break;
        case iOSFeedbackType::None:
            break;
        }
    }
    catch (const JavaException& e)
    {
        // The failure does not switch haptics off, so the next call tries the vibrator again.
        Log::Warning("Haptics: the vibrator failed ({})", e.what());
    }
}
