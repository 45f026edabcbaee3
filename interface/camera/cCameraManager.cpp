/*
 * Frames the main camera from a table of placements chosen by the number of open tables. LoadData
 * reads and checks the table, Apply hands it to a manager, and Start puts the camera straight at
 * the matching entry. A level change only records where the glide begins and sets the timer;
 * Update does the moving through PlaceCamera until the timer returns to -1. m_CurrentSettings
 * points into m_CameraSettings, so changing that list while the pointer is set would leave it
 * dangling.
 */
#include "interface/camera/cCameraManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "features/xp/cXPManager.h"
#include "interface/camera/PostProcessLayer.h"

#include <algorithm>
#include <cmath>

namespace
{
float SmoothStep01(float value)
{
    // The clamp holds the overshoot of a glide's last frame at 1. An input of 0.25 gives 0.0625 *
    // 2.5, about 0.156, so the movement starts gently.
    const float t = std::clamp(value, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

bool Finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

const cCameraSettings* cCameraManager::GetCameraSettings(int earningSlots) const
{
    // Searched from the end, so the first match is the largest one that fits; this relies on
    // ascending order. With entries for 2, 4 and 6 tables, 5 open tables give the entry for 4, and
    // 1 gives none.
    for (auto it = m_CameraSettings.rbegin(); it != m_CameraSettings.rend(); ++it)
    {
        if (it->m_EarningSlots <= earningSlots)
        {
            return &*it;
        }
    }
    return nullptr;
}

int cCameraManager::CurrentEarningSlots() const
{
    if (m_GetEarningSlots)
    {
        return m_GetEarningSlots();
    }
    return Main::XPManager != nullptr ? Main::XPManager->GetCurrentEarningSlots() : 0;
}

void cCameraManager::Awake()
{
    Main::CameraManager = this;
    if (m_MainCamera == nullptr)
    {
        m_MainCamera = GetGameObject()->GetComponent<Camera>();
    }
    m_PostProcessLayer = GetGameObject()->GetComponent<PostProcessLayer>();
    cEventManager::OnXPLevelChanged.Add(this, &cCameraManager::OnXPLevelChanged);
    cQualityManager::OnQualityChanged.Add(this, &cCameraManager::OnQualityChanged);
    // Called once by hand, so post-processing goes off now instead of at the next quality change.
    OnQualityChanged(cQualityManager::CurrentOrStoredQuality());
}

void cCameraManager::OnDestroy()
{
    cEventManager::OnXPLevelChanged.Remove(this, &cCameraManager::OnXPLevelChanged);
    cQualityManager::OnQualityChanged.Remove(this, &cCameraManager::OnQualityChanged);
    // Another manager may have taken the global pointer since, and then it must stay.
    if (Main::CameraManager == this)
    {
        Main::CameraManager = nullptr;
    }
}

void cCameraManager::OnQualityChanged(cQualityManager::eQuality)
{
    if (m_PostProcessLayer != nullptr)
    {
        m_PostProcessLayer->SetEnabled(false);
    }
}

void cCameraManager::Start()
{
    const cCameraSettings* settings = GetCameraSettings(CurrentEarningSlots());
    if (settings == nullptr)
    {
        return;
    }
    m_CurrentSettings = settings;
    PlaceCamera(settings->m_Position, settings->GetSize());
}

void cCameraManager::OnXPLevelChanged()
{
    const cCameraSettings* settings = GetCameraSettings(CurrentEarningSlots());
    if (settings == nullptr)
    {
        return;
    }
    m_CurrentSettings = settings;
    // Only an idle timer is reset; a value of 0 or more means a glide is already running.
    if (m_fMovementTimer < 0.0f)
    {
        m_fMovementTimer = 0.0f;
    }
    if (m_MainCamera != nullptr)
    {
        m_MoveFromPosition = m_MainCamera->Position();
        m_MoveFromSize = m_MainCamera->m_fOrthographicSize;
    }
}

void cCameraManager::Update()
{
    if (m_fMovementTimer < 0.0f)
    {
        return;
    }
    // Kept at 0 or above, because a negative value would read as no glide.
    m_fMovementTimer = std::max(m_fMovementTimer + Time::DeltaTime(), 0.0f);
    // A glide of no length (or bad data) arrives at once rather than dividing by zero.
    const float t = m_MovementTime > 0.0f ? SmoothStep01(m_fMovementTimer / m_MovementTime) : 1.0f;
    if (m_CurrentSettings != nullptr)
    {
        const Vec3 to = m_CurrentSettings->m_Position;
        // Asked again on each frame, so the tall-screen offset follows the window even during a
        // glide.
        const float toSize = m_CurrentSettings->GetSize();
        PlaceCamera(m_MoveFromPosition + (to - m_MoveFromPosition) * t,
                    m_MoveFromSize + (toSize - m_MoveFromSize) * t);
    }
    if (m_fMovementTimer >= m_MovementTime)
    {
        // The camera was placed with t at 1 just above, so the glide ends on its target, and the
        // event below still goes out for this last frame.
        m_fMovementTimer = -1.0f;
    }
    OnCameraChanged.Raise();
}

void cCameraManager::PlaceCamera(const Vec3& position, float size)
{
    if (m_MainCamera == nullptr || m_MainCamera->GetGameObject() == nullptr)
    {
        return;
    }
    m_MainCamera->GetGameObject()->SetWorldPosition(position);
    m_MainCamera->m_fOrthographicSize = size;
}

// ---- editor data ----

void cCameraManager::Apply(const cCameraData& data)
{
    m_MovementTime = data.m_MovementTime;
    m_IPhoneXSizeOffset = data.m_IPhoneXSizeOffset;
    m_CameraSettings = data.m_CameraSettings;
    // The old pointer led into the list that was just replaced. Until Start or a level change
    // picks an entry again, no placement is in force.
    m_CurrentSettings = nullptr;
}

std::vector<std::string> cCameraManager::CheckValues(const cCameraData& data)
{
    std::vector<std::string> problems;
    // Comparisons with NaN are false, so the range test alone would let it through; the finite
    // test is needed too.
    if (!std::isfinite(data.m_MovementTime) || data.m_MovementTime <= 0.0f)
    {
        problems.push_back("m_MovementTime: must be more than 0 seconds");
    }
    if (!std::isfinite(data.m_IPhoneXSizeOffset))
    {
        problems.push_back("m_IPhoneXSizeOffset: must be a number");
    }
    if (!Finite(data.m_CameraRotation))
    {
        problems.push_back("m_CameraRotation: must be numbers");
    }
    if (data.m_CameraSettings.empty())
    {
        problems.push_back("m_CameraSettings: no placement (the camera would never be framed)");
    }
    for (std::size_t i = 0; i < data.m_CameraSettings.size(); ++i)
    {
        const cCameraSettings& s = data.m_CameraSettings[i];
        const std::string at = "m_CameraSettings[" + std::to_string(i) + "]";
        if (!Finite(s.m_Position))
        {
            problems.push_back(at + ".m_Position: must be numbers");
        }
        if (!std::isfinite(s.m_Size) || s.m_Size <= 0.0f)
        {
            problems.push_back(at + ".m_Size: must be more than 0");
        }
        // Equal counts are refused as well as falling ones, since GetCameraSettings could never
        // reach the earlier of two equal entries.
        if (i > 0 && s.m_EarningSlots <= data.m_CameraSettings[i - 1].m_EarningSlots)
        {
            problems.push_back(at + ".m_EarningSlots: placements must be in ascending order of tables");
        }
    }
    return problems;
}

cCameraData cCameraManager::LoadData()
{
    cCameraData data;
    // Copied before the load, so no value from a refused file can remain in what is returned. The
    // defaults hold no placement, which leaves the camera unmoved.
    const cCameraData defaults = data;
    Json::LoadDataFile(DATA_FILE, data);
    const std::vector<std::string> problems = CheckValues(data);
    for (const std::string& problem : problems)
    {
        Log::Error("{}: {}", DATA_FILE, problem);
    }
    if (!problems.empty())
    {
        // A table the glide cannot use is worse than none: the camera stays where the scene puts it.
        return defaults;
    }
    return data;
}

void cCameraManager::ValidateDataFile(std::vector<std::string>& problems)
{
    Json::WarningCollector collector;
    cCameraData data;
    const bool loaded = Json::LoadDataFile(DATA_FILE, data);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // Without a loaded file the record holds nothing worth checking, and an empty table would only
    // add a misleading problem.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : CheckValues(data))
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
