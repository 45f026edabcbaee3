/*
 * Registers two sections: "camera" for the main camera's position, size, view rectangle, clipping
 * band and earning-slot settings, and "safeArea" for the screen insets, the advert banner and the
 * resulting interface borders. Each writes a single key, null when its source object is absent.
 * Most float values pass through the shared rounding helper, so that repeated dumps can be
 * compared as text.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "interface/camera/cCameraManager.h"
#include "interface/presentation/AdditionalCameraData.h"
#include "interface/presentation/cUIManagerSafeArea.h"

#include <cmath>

namespace
{
// Four decimals: enough to follow a glide, stable against float noise.
double Round(float value)
{
    // Widened to double first, so that scaling and division do not add float error. For example,
    // 1.23456 becomes 12345.6, then 12346, then 1.2346.
    return std::round(static_cast<double>(value) * 10000.0) / 10000.0;
}

// The vertical clipping band of a camera as its lower and upper edge, or null when the camera has
// no band.
nlohmann::ordered_json Band(const Camera& camera)
{
    // The component is optional and so is the game object, so both are tested before use.
    const AdditionalCameraData* data = camera.GetGameObject() != nullptr
                                           ? camera.GetGameObject()->GetComponent<AdditionalCameraData>()
                                           : nullptr;
    // A component may be present with no clipping set; m_Any tells the difference, and that case
    // also reads as null.
    if (data == nullptr || !data->verticalClipping().m_Any)
    {
        return nullptr;
    }
    Rect band;
    data->verticalClipping().GetScissorRect(1.0f, band);
    nlohmann::ordered_json out;
    out["bottom"] = Round(band.y);
    // The rectangle holds a start and a height, and the dump wants two edges: y 0.25 with h 0.5
    // gives bottom 0.25 and top 0.75.
    out["top"] = Round(band.y + band.h);
    return out;
}
} // namespace

namespace HeadlessDump
{
void RegisterCameraSection()
{
    AddSection("camera",
               [](nlohmann::ordered_json& out)
               {
                   const cCameraManager* manager = Main::CameraManager;
                   // Folds a missing manager and a manager without a main camera into one null.
                   // Past the check below, manager is therefore known to be valid too.
                   const Camera* camera = manager != nullptr ? manager->m_MainCamera : nullptr;
                   if (camera == nullptr)
                   {
                       out["camera"] = nullptr;
                       return;
                   }
                   nlohmann::ordered_json section;
                   const Vec3 position = camera->Position();
                   // A braced list of plain numbers becomes a JSON array, here in the order x, y,
                   // z.
                   section["position"] = {Round(position.x), Round(position.y), Round(position.z)};
                   section["size"] = Round(camera->m_fOrthographicSize);
                   // Array order is x, y, width, height.
                   section["rect"] = {Round(camera->m_Rect.x), Round(camera->m_Rect.y),
                                      Round(camera->m_Rect.w), Round(camera->m_Rect.h)};
                   section["band"] = Band(*camera);
                   section["gliding"] = manager->IsGliding();
                   // The manager's current count is written beside the one held by its current
                   // settings ("placement"), so a script can see whether they agree.
                   section["earningSlots"] = manager->CurrentEarningSlots();
                   if (manager->m_CurrentSettings != nullptr)
                   {
                       section["placement"] = manager->m_CurrentSettings->m_EarningSlots;
                   }
                   else
                   {
                       // No settings chosen yet is null, which a script can tell from a count of
                       // 0.
                       section["placement"] = nullptr;
                   }
                   out["camera"] = std::move(section);
               });
    AddSection("safeArea",
               [](nlohmann::ordered_json& out)
               {
                   // Fetched on each run through the static getter, with null meaning that there
                   // is no safe area object at that moment.
                   const cUIManagerSafeArea* area = cUIManagerSafeArea::Get();
                   if (area == nullptr)
                   {
                       out["safeArea"] = nullptr;
                       return;
                   }
                   nlohmann::ordered_json section;
                   section["insets"] = {{"top", Round(area->m_SafeBorderTop)},
                                        {"bottom", Round(area->m_SafeBorderBottom)},
                                        {"left", Round(area->m_SafeBorderLeft)},
                                        {"right", Round(area->m_SafeBorderRight)}};
                   // These values are written as stored, without rounding.
                   section["banner"] = {{"open", area->m_AdBannerOpen},
                                        {"top", area->m_AdBannerTop},
                                        {"height", area->m_AdBannerHeight}};
                   // The final borders come first, followed by the separate safe-region and banner
                   // values for top and bottom. Left and right have no such parts.
                   section["borders"] = {{"top", Round(area->m_UIBorderTop)},
                                         {"bottom", Round(area->m_UIBorderBottom)},
                                         {"left", Round(area->m_UIBorderLeft)},
                                         {"right", Round(area->m_UIBorderRight)},
                                         {"topSafeRegion", Round(area->m_UIBorderTop_SafeRegion)},
                                         {"topBanner", Round(area->m_UIBorderTop_Banner)},
                                         {"bottomSafeRegion", Round(area->m_UIBorderBottom_SafeRegion)},
                                         {"bottomBanner", Round(area->m_UIBorderBottom_Banner)}};
                   out["safeArea"] = std::move(section);
               });
}
} // namespace HeadlessDump
