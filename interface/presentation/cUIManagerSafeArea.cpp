/*
 * Keeps the latest insets and banner report as members and derives the interface borders from
 * them. Each report handler stores its input first and then ends in RecalculateUIBorders, so a
 * banner report reuses the last insets and the other way round. Start prepares the pages,
 * subscribes to the reports and makes the first reading; OnDestroy takes the subscriptions back.
 * After the layout is adjusted, OnUIFullyAdjusted passes the result on to the pickups and the
 * tutorial.
 */
#include "interface/presentation/cUIManagerSafeArea.h"

#include "core/Main.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/ui/Canvas.h"
#include "features/tutorial/cFTUEScreen.h"
#include "floor/pickups/cPickupManager.h"
#include "interface/camera/cCameraManager.h"
#include "interface/pages/cUIManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/cSafeAreaLayout.h"
#include "interface/presentation/cSafeRegionHelper.h"
#include "native/NativeServices.h"
#include "platform/runtime/PlatformUtils.h"
#include "services/adverts/AdFrameworkManager.h"

#include <algorithm>

void cUIManagerSafeArea::Awake()
{
    // A later instance replaces an earlier one here, which is why OnDestroy checks before clearing
    // the pointer.
    ms_Instance = this;
}

void cUIManagerSafeArea::RecalculateUIBorders()
{
    cQualityManager* quality = Main::QualityManager;
    const float nativeHeight =
        quality != nullptr ? static_cast<float>(quality->m_NativeResolution.height) : 0.0f;
    const cUIManager* ui = Main::UIManager;
    // Both heights fall back to the reference height when the UI manager, its scaler or its
    // original resolution is not there.
    float canvasHeight = Render::REFERENCE_HEIGHT;
    float referenceHeight = Render::REFERENCE_HEIGHT;
    if (ui != nullptr && ui->m_CanvasScaler != nullptr)
    {
        canvasHeight = ui->m_CanvasScaler->CanvasSize().y;
    }
    if (ui != nullptr && ui->m_OriginalReferenceRes.y > 0.0f)
    {
        referenceHeight = ui->m_OriginalReferenceRes.y;
    }

    // Without a known window height no inset can be converted: the borders stay at 0 rather than
    // becoming infinite.
    const float a = nativeHeight > 0.0f ? canvasHeight / nativeHeight : 0.0f;
    const float r = nativeHeight > 0.0f ? referenceHeight / nativeHeight : 0.0f;
    if (quality != nullptr)
    {
        // The canvas units per native pixel are stored on the quality manager as well, and are 0
        // while the window height is unknown.
        quality->m_ReferenceScale = a;
    }

    const bool bannerTop = m_AdBannerOpen && m_AdBannerTop;
    const bool bannerBottom = m_AdBannerOpen && !m_AdBannerTop;
    const float topFactor = bannerTop ? 1.0f : m_SafeBorderScaling.x;
    const float bottomFactor = bannerBottom ? 1.0f : m_SafeBorderScaling.y;

    // With a window 2400 high and both canvas and reference 1920, a and r are 0.8. A top inset of
    // 100 with factor 0.5 gives 40; opening a top banner of 150 lifts the factor to 1, so the
    // border becomes 80 + 120 = 200.
    m_UIBorderTop_SafeRegion = a * topFactor * m_SafeBorderTop;
    m_UIBorderBottom_SafeRegion = a * bottomFactor * m_SafeBorderBottom;
    m_UIBorderTop_Banner = bannerTop ? r * static_cast<float>(m_AdBannerHeight) : 0.0f;
    m_UIBorderBottom_Banner = bannerBottom ? r * static_cast<float>(m_AdBannerHeight) : 0.0f;
    m_UIBorderTop = m_UIBorderTop_SafeRegion + m_UIBorderTop_Banner;
    m_UIBorderBottom = m_UIBorderBottom_SafeRegion + m_UIBorderBottom_Banner;
    m_UIBorderLeft = a * m_SafeBorderLeft * m_SafeBorderScaling.z;
    m_UIBorderRight = a * m_SafeBorderRight * m_SafeBorderScaling.w;
}

void cUIManagerSafeArea::SetSafeAreas(float top, float bottom, float left, float right)
{
    m_SafeBorderTop = top;
    m_SafeBorderBottom = bottom;
    m_SafeBorderLeft = left;
    m_SafeBorderRight = right;
    RecalculateUIBorders();
}

void cUIManagerSafeArea::OnSafeAreaChanged(const SafeAreaInsets& insets)
{
    SetSafeAreas(insets.Top, insets.Bottom, insets.Left, insets.Right);
}

void cUIManagerSafeArea::OnBannerAdvertOpened(bool bOpened, bool bTop, int nHeight)
{
    Log::Info("Banner ad was {}", bOpened ? "opened" : "closed");
    // A closing report may leave a height stored, but the open flag gates both banner borders, so
    // it then counts for nothing.
    m_AdBannerOpen = bOpened;
    m_AdBannerTop = bTop;
    // A negative height from the library would push the borders outward off the screen.
    m_AdBannerHeight = std::max(nHeight, 0);
    if (cUIManager* ui = Main::UIManager)
    {
        ui->m_AdBannerOpen = bOpened;
        ui->m_AdBannerTop = bTop;
    }
    RecalculateUIBorders();
}

cUIManagerSafeArea::SafeAreaInsets cUIManagerSafeArea::ReadPlatformSafeArea()
{
    SafeAreaInsets insets;
    try
    {
        JavaBridge& bridge = NativeServices::Bridge();
        // Without a cut-out the insets stay at their default of 0, and the bridge is not asked for
        // them.
        if (!bridge.HasNotch())
        {
            return insets;
        }
        const SafeInsets cutout = bridge.CutoutSafeInsets();
        // Negative insets are raised to 0, as they would move the borders off the screen.
        insets.Top = static_cast<float>(std::max(cutout.m_iTop, 0));
        insets.Bottom = static_cast<float>(std::max(cutout.m_iBottom, 0));
        insets.Left = static_cast<float>(std::max(cutout.m_iLeft, 0));
        insets.Right = static_cast<float>(std::max(cutout.m_iRight, 0));
    }
    catch (const JavaException& e)
    {
        Log::Warning("Safe area: the cut-out insets could not be read ({}); the whole screen is used",
                     e.what());
        insets = {};
    }
    return insets;
}

bool cUIManagerSafeArea::IsScreenTallerThan16By9()
{
    const cQualityManager* quality = Main::QualityManager;
    // The width is checked because it is the divisor below; an unknown size counts as not tall.
    if (quality == nullptr || quality->m_NativeResolution.width <= 0)
    {
        return false;
    }
    // A portrait window of 1080 by 2400 gives 2.22 / 1.78 = 1.25 and is tall; 1080 by 1920 gives 1
    // and is not.
    const float ratio = static_cast<float>(quality->m_NativeResolution.height) /
                        static_cast<float>(quality->m_NativeResolution.width) / 1.7777778f;
    return ratio > 1.0f;
}

void cUIManagerSafeArea::Start()
{
    // The pages exist now (the UI manager's first frame came first): their bars get their components.
    if (Main::UIManager != nullptr && !m_sPageDataFile.empty())
    {
        std::vector<std::string> problems;
        // Problems with the page data are only logged, so the subscriptions and the first reading
        // below still happen.
        cSafeAreaLayout::ApplyPageData(*Main::UIManager, m_sPageDataFile, problems);
        for (const std::string& problem : problems)
        {
            Log::Warning("{}", problem);
        }
    }
    AdFrameworkManager::BannerAdvertOpened.Add(this, &cUIManagerSafeArea::OnBannerAdvertOpened);
    cSafeRegionHelper::FullyAdjusted.Add(this, &cUIManagerSafeArea::OnUIFullyAdjusted);
    // Display changes of a device with a cut-out (and a soft inset the game asks for) reach the
    // borders through the platform's safe area.
    PlatformUtils::SafeAreaChanged.Add(
        this, 0,
        [this](const PlatformUtils::SafeAreaInsets& insets) {
            OnSafeAreaChanged({insets.Top, insets.Bottom, insets.Left, insets.Right});
        });
    // The first reading goes through the same handler as later changes, so the borders are set
    // without waiting for a change to be reported.
    OnSafeAreaChanged(ReadPlatformSafeArea());

    if (IsScreenTallerThan16By9())
    {
        Camera* camera = Main::CameraManager != nullptr ? Main::CameraManager->m_MainCamera : Camera::Main();
        if (camera != nullptr)
        {
            // The engine's cameras are all orthographic.
            camera->m_fOrthographicSize *= TALL_SCREEN_CAMERA_FACTOR;
        }
    }
}

void cUIManagerSafeArea::LateUpdate()
{
    // With no helper enabled, this call stands in for the layout pass, so the pickups and the
    // tutorial finger are still updated.
    if (!cSafeRegionHelper::AnyEnabled())
    {
        cSafeRegionHelper::NoAdjustment();
    }
}

void cUIManagerSafeArea::OnUIFullyAdjusted()
{
    // Either target may be missing, so each is checked on its own. The pickups get the bottom
    // border in canvas units, with the banner included.
    if (cPickupManager* pickups = Main::PickupManager)
    {
        pickups->UpdateCollectibleLikeTransformPositions(m_UIBorderBottom);
    }
    if (cFTUEScreen* tutorial = Main::FTUEScreen)
    {
        tutorial->UpdateFingerTransformPosition();
    }
}

void cUIManagerSafeArea::OnDestroy()
{
    // The events hold this object as the subscriber, so each one must be removed with the same
    // owner and handler before the object goes away.
    AdFrameworkManager::BannerAdvertOpened.Remove(this, &cUIManagerSafeArea::OnBannerAdvertOpened);
    cSafeRegionHelper::FullyAdjusted.Remove(this, &cUIManagerSafeArea::OnUIFullyAdjusted);
    PlatformUtils::SafeAreaChanged.Remove(this, 0);
    if (ms_Instance == this)
    {
        ms_Instance = nullptr;
    }
}
