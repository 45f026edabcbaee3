#pragma once
// Framing of the shop's orthographic main camera (Main.CameraManager).
//
// The placement table holds one camera placement per number of open tables (earning slots), in
// ascending order. On its first frame the manager puts the camera at the placement for the tables
// open now, with no glide; after every level change it glides the camera there over m_MovementTime
// seconds (a smooth step), raising OnCameraChanged on every frame of the glide so that what is drawn
// over the shop (board cakes, coin popups) can follow. A level change during a glide restarts it
// from where the camera stands, keeping the elapsed time. With no placement for the tables open,
// the camera stays where the scene put it.
//
// The manager lives on the main camera's object and keeps the camera's post-processing off.

#include "core/cEvent.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "interface/camera/cCameraSettings.h"
#include "interface/presentation/cQualityManager.h"

#include <functional>
#include <string>
#include <vector>

class Camera;
class PostProcessLayer;

// The camera's editor data as one file: the manager's tuning and the camera's fixed rotation.
struct cCameraData
{
    float m_MovementTime = 1.5f;
    float m_IPhoneXSizeOffset = 0.1f;
    std::vector<cCameraSettings> m_CameraSettings;
    // The main camera's rotation (Euler degrees; a positive x looks down onto the floor).
    cVector3 m_CameraRotation;

    template <class V> void Visit(V& v)
    {
        v("m_MovementTime", m_MovementTime);
        v("m_IPhoneXSizeOffset", m_IPhoneXSizeOffset);
        v("m_CameraSettings", m_CameraSettings);
        v("m_CameraRotation", m_CameraRotation);
    }
};

class cCameraManager : public Component
{
public:
    static constexpr const char* DATA_FILE = "config/camera.json";

    // The shop's orthographic main camera (the one on this object when not set).
    Camera* m_MainCamera = nullptr;
    // Seconds of a glide to a new placement.
    float m_MovementTime = 1.5f;
    // Added to a placement's size on tall screens.
    float m_IPhoneXSizeOffset = 0.1f;
    // The placement table, ascending by m_EarningSlots.
    std::vector<cCameraSettings> m_CameraSettings;
    // The placement in force (an entry of m_CameraSettings), or none.
    const cCameraSettings* m_CurrentSettings = nullptr;
    // Seconds since the current glide started; -1 while no glide runs.
    float m_fMovementTimer = -1.0f;
    Vec3 m_MoveFromPosition;
    float m_MoveFromSize = 0.0f;
    PostProcessLayer* m_PostProcessLayer = nullptr;

    // Where the number of open tables comes from; empty: the XP manager.
    std::function<int()> m_GetEarningSlots;

    // Raised on every frame of a glide, the last included.
    inline static cEvent<> OnCameraChanged;

    // The last placement whose m_EarningSlots is at most earningSlots; none when every placement
    // needs more, or the table is empty.
    const cCameraSettings* GetCameraSettings(int earningSlots) const;
    // The tables open now (0 when nothing can tell).
    int CurrentEarningSlots() const;
    bool IsGliding() const { return m_fMovementTimer >= 0.0f; }

    // Starts (or restarts) a glide to the placement for the tables open now.
    void OnXPLevelChanged();
    // Keeps post-processing off at every level.
    void OnQualityChanged(cQualityManager::eQuality quality);

    // Takes the tuning of a camera data file (the placement in force is dropped).
    void Apply(const cCameraData& data);
    // Reads the camera data file of the read-only data folder; problems are logged, and a table
    // that could not be used leaves the defaults.
    static cCameraData LoadData();
    // Problems of a camera data record (empty when it can be used).
    static std::vector<std::string> CheckValues(const cCameraData& data);
    // `--validate-data`: the camera data file.
    static void ValidateDataFile(std::vector<std::string>& problems);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceCamera(const Vec3& position, float size);
};
