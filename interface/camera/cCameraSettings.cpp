/*
 * Works out the size a placement really shows, which depends on the window's shape.
 */
#include "interface/camera/cCameraSettings.h"

#include "core/Main.h"
#include "interface/camera/cCameraManager.h"
#include "interface/presentation/cQualityManager.h"

float cCameraSettings::GetSize() const
{
    const cQualityManager* quality = Main::QualityManager;
    // A 1080 by 2400 window counts as tall (2160 < 2400); 1080 by 2160 does not.
    const bool tall =
        quality != nullptr && 2 * quality->m_NativeResolution.width < quality->m_NativeResolution.height;
    if (tall && Main::CameraManager != nullptr)
    {
        return m_Size + Main::CameraManager->m_IPhoneXSizeOffset;
    }
    return m_Size;
}
