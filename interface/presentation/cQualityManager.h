#pragma once
// The game's quality level and frame rate (Main.QualityManager, one per run).
//
// The level (LOW, MEDIUM, HIGH) is the player's stored choice ("prefs_key_quality_level", 0..2),
// else MEDIUM; the settings page's slider or a device score can change it later. Applying a level
// always does the whole job, even for the level already applied: engine level, frame rate, the
// stored choice (saved at once), the pipeline asset, then OnQualityChanged. The frame rate depends
// only on the battery saver ("prefs_key_battery_saver"): 30 frames a second when it is on, else 60.
//
// At creation the manager also measures the Android window once and seeds the game's random
// generator from the millisecond part of the device clock (the game's only seeding; a run started
// with a fixed seed keeps it, see KEEP_SEED_SETTING).

#include "core/cEvent.h"
#include "engine/Component.h"

#include <string>
#include <string_view>

class cQualityManager : public Component
{
public:
    enum class eQuality
    {
        LOW = 0,
        MEDIUM = 1,
        HIGH = 2,
    };
    // The engine's quality-level list; the Android game uses eQuality + 3.
    enum class eQualitySettings
    {
        IOS_LOW = 0,
        IOS_MEDIUM = 1,
        IOS_HIGH = 2,
        ANDROID_LOW = 3,
        ANDROID_MEDIUM = 4,
        ANDROID_HIGH = 5,
    };
    struct NativeResolution
    {
        int width = 0;
        int height = 0;
    };

    static constexpr const char* PREFS_KEY_QUALITY_LEVEL = "prefs_key_quality_level";
    static constexpr const char* PREFS_KEY_BATTERY_SAVER = "prefs_key_battery_saver";
    // A setting that, when present, leaves the random generator as the run's start-up seeded it.
    static constexpr const char* KEEP_SEED_SETTING = "random.keep_seed";
    static constexpr int FRAME_RATE = 60;
    static constexpr int BATTERY_SAVER_FRAME_RATE = 30;

    // The pipeline asset installed for each level (project data: names of the render settings).
    std::string m_AndroidLowQualityPipelineAsset = "AndroidLowQuality";
    std::string m_AndroidMidQualityPipelineAsset = "AndroidMidQuality";
    std::string m_AndroidHighQualityPipelineAsset = "AndroidHighQuality";

    eQuality m_CurrentQuality = eQuality::HIGH; // replaced at creation
    NativeResolution m_NativeResolution;
    // Interface canvas units per native pixel, set by the safe-area borders' recompute.
    float m_ReferenceScale = 1.0f;
    float m_DefaultLowTimer = 30.0f;
    float m_DefaultMediumTimer = 18.0f;
    float m_DefaultHighTimer = 14.0f;
    float m_CurrentDefaultTimer = 14.0f;

    // Raised with the new level each time a level is applied.
    inline static cEvent<eQuality> OnQualityChanged;

    void SetQualityLevel(int newQuality);
    int GetQualityLevel() const { return static_cast<int>(m_CurrentQuality); }
    // Target frame rate from the battery saver; also called by the battery-saver command.
    void UpdateTargetFrameRate();
    // Chooses and applies a level from the device-rating score (replaces the stored choice).
    void AdjustQualityBasedOnDeviceScore(float fTotalScore);
    // Loading-bar seconds per level.
    float GetQualityDefaultTimer(eQuality quality) const;
    float GetDefaultLoadingTimer() const { return m_CurrentDefaultTimer; }
    void SetupDefaultQuality() { SetQualityLevel(static_cast<int>(eQuality::MEDIUM)); }
    // The render resolution never changes with the level.
    void ChangeResolutionBasedOnQuality() {}

    // What was applied to the engine and the renderer (the dump and the tests read these).
    eQualitySettings EngineQualityLevel() const { return m_EngineQualityLevel; }
    const std::string& ActivePipelineAsset() const { return m_sActivePipelineAsset; }

    // The level a new manager would start with (the stored choice clamped, else MEDIUM), for code
    // that runs before the manager exists.
    static eQuality StoredQuality();
    // The applied level, or the stored one when no manager exists yet.
    static eQuality CurrentOrStoredQuality();
    static std::string_view QualityName(eQuality quality);

    void Awake() override;
    void OnDestroy() override;

private:
    eQualitySettings m_EngineQualityLevel = eQualitySettings::ANDROID_HIGH;
    std::string m_sActivePipelineAsset;
};
