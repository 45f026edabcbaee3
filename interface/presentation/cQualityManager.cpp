/*
 * Chooses the quality level and applies everything that hangs on it. Awake restores the stored
 * level or falls back to MEDIUM, and a device score can replace it later; both go through
 * SetQualityLevel, which sets the frame rate, stores the level, picks the pipeline asset and tells
 * listeners. Other components read the level through CurrentOrStoredQuality, which also works
 * while no manager is registered.
 */
#include "interface/presentation/cQualityManager.h"

#include "core/Main.h"
#include "core/cTweakablesManager.h"
#include "devtools/DebugExtensions.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/EnumNames.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "interface/presentation/cUIManagerSafeArea.h"
#include "native/NativeServices.h"

#include <algorithm>
#include <cmath>

namespace
{
// The device-score bounds: the tweakables manager's when it exists, else its defaults.
struct ScoreBounds
{
    float m_fLow = 17.0f;
    float m_fHigh = 19.5f;
};

ScoreBounds DeviceScoreBounds()
{
    ScoreBounds bounds;
    // Without a tweakables manager the initial values of ScoreBounds stand.
    if (const cTweakablesManager* tweakables = Main::TweakablesManager)
    {
        bounds.m_fLow = tweakables->m_fAndroidLowDeviceScore;
        bounds.m_fHigh = tweakables->m_fAndroidHighDeviceScore;
    }
    return bounds;
}

// The millisecond part (0..999) of a UTC reading.
std::uint32_t MillisecondOf(const DateTime& time)
{
    const std::int64_t ticksPerMs = DateTime::TICKS_PER_SECOND / 1000;
    return static_cast<std::uint32_t>((time.m_iTicks / ticksPerMs) % 1000);
}

constexpr EnumName<cQualityManager::eQuality> QUALITY_NAMES[] = {
    {cQualityManager::eQuality::LOW, "LOW"},
    {cQualityManager::eQuality::MEDIUM, "MEDIUM"},
    {cQualityManager::eQuality::HIGH, "HIGH"},
};
} // namespace

std::string_view cQualityManager::QualityName(eQuality quality)
{
    return EnumNames::Name(QUALITY_NAMES, quality, "UNKNOWN");
}

cQualityManager::eQuality cQualityManager::StoredQuality()
{
    if (!Prefs::HasKey(PREFS_KEY_QUALITY_LEVEL))
    {
        return eQuality::MEDIUM;
    }
    // The stored number is clamped before the cast, so a preference outside 0 to 2 still gives a
    // valid level.
    return static_cast<eQuality>(std::clamp(Prefs::GetInt(PREFS_KEY_QUALITY_LEVEL, 1), 0, 2));
}

cQualityManager::eQuality cQualityManager::CurrentOrStoredQuality()
{
    // Lets a component whose Awake runs before the manager's still get a level.
    return Main::QualityManager != nullptr ? Main::QualityManager->m_CurrentQuality : StoredQuality();
}

void cQualityManager::Awake()
{
    Main::QualityManager = this;

    // The shared generator is reseeded unless the setting is present; its value is not looked at.
    // The millisecond gives at most 1000 different seeds.
    if (!Settings::Has(KEEP_SEED_SETTING))
    {
        Random::Shared().Seed(MillisecondOf(Clock::UtcNow()));
    }

    // A failed read is only logged: m_NativeResolution keeps its previous value and startup goes
    // on to set the level.
    try
    {
        const PixelSize size = NativeServices::Bridge().DecorViewSize();
        m_NativeResolution = {size.m_iWidth, size.m_iHeight};
    }
    catch (const JavaException& e)
    {
        Log::Warning("Quality: the window size could not be read ({})", e.what());
    }

    if (Prefs::HasKey(PREFS_KEY_QUALITY_LEVEL))
    {
        SetQualityLevel(std::clamp(Prefs::GetInt(PREFS_KEY_QUALITY_LEVEL, 1), 0, 2));
    }
    else
    {
        // This also writes the preference, so the next start finds a stored level.
        SetQualityLevel(static_cast<int>(eQuality::MEDIUM));
    }
}

void cQualityManager::OnDestroy()
{
    if (Main::QualityManager == this)
    {
        Main::QualityManager = nullptr;
    }
}

void cQualityManager::SetQualityLevel(int newQuality)
{
    // Clamping here protects the casts below from any caller's number: 7 becomes 2 and -1 becomes
    // 0.
    const int q = std::clamp(newQuality, 0, 2);
    m_CurrentQuality = static_cast<eQuality>(q);
    // The engine's levels sit three above these, so 0, 1 and 2 become 3, 4 and 5.
    m_EngineQualityLevel = static_cast<eQualitySettings>(q + 3);
    // Runs before Save, so a battery saver default written in there is saved along with the level.
    UpdateTargetFrameRate();
    Prefs::SetInt(PREFS_KEY_QUALITY_LEVEL, q);
    Prefs::Save();
    switch (m_CurrentQuality)
    {
    case eQuality::HIGH:
        m_sActivePipelineAsset = m_AndroidHighQualityPipelineAsset;
        break;
    case eQuality::MEDIUM:
        m_sActivePipelineAsset = m_AndroidMidQualityPipelineAsset;
        break;
    default:
        m_sActivePipelineAsset = m_AndroidLowQualityPipelineAsset;
        break;
    }
    // The interface borders depend on the window measured here. The UI manager's safe-area part
    // recalculates them; before the game scene has loaded there is none and nothing to do.
    if (cUIManagerSafeArea* borders = cUIManagerSafeArea::Get())
    {
        borders->RecalculateUIBorders();
    }
    // Raised last, so listeners already see the new level, frame rate, stored preference and
    // pipeline asset.
    OnQualityChanged.Raise(m_CurrentQuality);
}

void cQualityManager::UpdateTargetFrameRate()
{
    DebugExtensions::LogQuality(fmt::format("Start framerate: {}", Application::TargetFrameRate()));
    // Writes the default explicitly, so the key exists after the first call.
    if (!Prefs::HasKey(PREFS_KEY_BATTERY_SAVER))
    {
        Prefs::SetInt(PREFS_KEY_BATTERY_SAVER, 0);
    }
    const bool batterySaver = Prefs::GetInt(PREFS_KEY_BATTERY_SAVER, 0) != 0;
    Application::SetTargetFrameRate(batterySaver ? BATTERY_SAVER_FRAME_RATE : FRAME_RATE);
    DebugExtensions::LogQuality(fmt::format("Target framerate: {}", Application::TargetFrameRate()));
}

void cQualityManager::AdjustQualityBasedOnDeviceScore(float fTotalScore)
{
    const ScoreBounds bounds = DeviceScoreBounds();
    eQuality level = eQuality::MEDIUM;
    // Both bounds are exclusive. With 17 and 19.5, a score of 16.9 gives LOW, 17 and 19.5 give
    // MEDIUM, and 19.6 gives HIGH. NaN stays at MEDIUM.
    if (!std::isnan(fTotalScore))
    {
        if (fTotalScore < bounds.m_fLow)
        {
            level = eQuality::LOW;
        }
        else if (fTotalScore > bounds.m_fHigh)
        {
            level = eQuality::HIGH;
        }
    }
    // The result replaces the stored level too, so it also holds at the next start.
    SetQualityLevel(static_cast<int>(level));
    Log::Info("AdjustedQuality based on score: {} Quality {}", fTotalScore, QualityName(level));
    Log::Info("Device rating score {}", fTotalScore);
}

float cQualityManager::GetQualityDefaultTimer(eQuality quality) const
{
    // Looks up the timer for the level passed in, which need not be the current one; whatever is
    // neither HIGH nor MEDIUM gets the low timer.
    switch (quality)
    {
    case eQuality::HIGH:
        return m_DefaultHighTimer;
    case eQuality::MEDIUM:
        return m_DefaultMediumTimer;
    default:
        return m_DefaultLowTimer;
    }
}
