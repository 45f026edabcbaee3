#pragma once
// The safe-area part of the UI manager: a component beside cUIManager on its object, turning the
// platform's safe-area insets (cut-outs, curved corners) and the banner advert into four interface
// borders in canvas units, which the layout components (cSafeRegionHelper, ciPhoneXScaler) and the
// pickups read.
//
// Rules:
// - The borders change only when the insets change (SetSafeAreas, OnSafeAreaChanged, which follows
//   PlatformUtils::SafeAreaChanged from the first frame on), a banner opens
//   or closes, or the quality manager recomputes; nothing here runs per frame except the
//   end-of-frame FullyAdjusted raise when no safe-region component is enabled.
// - Safe-area insets are native pixels and scale by the canvas units per native pixel; the banner's
//   height is scaled by the reference resolution's ratio instead, as the advert library sizes
//   banners against it. A banner open at an edge lifts that edge's safe-area scaling factor to 1.
// - Its first frame comes right after the UI manager's (pages made): it gives the pages' bars their
//   safe-area and scissor components (ui/safe_area.json), subscribes, reads the platform's insets and
//   widens the main camera once on screens taller than 16:9.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

class cUIManager;

class cUIManagerSafeArea : public Component
{
public:
    // Insets in pixels as the platform reports them.
    struct SafeAreaInsets
    {
        float Top = 0.0f;
        float Bottom = 0.0f;
        float Left = 0.0f;
        float Right = 0.0f;
    };
    // Factors for the top (x), bottom (y), left (z) and right (w) insets.
    struct cBorderScaling
    {
        float x = 1.0f;
        float y = 1.0f;
        float z = 1.0f;
        float w = 1.0f;
    };

    static constexpr float TALL_SCREEN_CAMERA_FACTOR = 1.15f;

    // Which page elements get safe-area components (cSafeAreaLayout); empty: none.
    std::string m_sPageDataFile = "ui/safe_area.json";

    // The banner as the advert manager last reported it (open and top are mirrored into the UI
    // manager's m_AdBannerOpen / m_AdBannerTop, which the advert test commands read).
    bool m_AdBannerOpen = false;
    bool m_AdBannerTop = false;
    int m_AdBannerHeight = 0; // screen pixels

    // Safe-area insets, native pixels.
    float m_SafeBorderTop = 0.0f;
    float m_SafeBorderBottom = 0.0f;
    float m_SafeBorderLeft = 0.0f;
    float m_SafeBorderRight = 0.0f;
    cBorderScaling m_SafeBorderScaling;

    // Results, canvas units.
    float m_UIBorderTop_SafeRegion = 0.0f;
    float m_UIBorderTop_Banner = 0.0f;
    float m_UIBorderTop = 0.0f;
    float m_UIBorderBottom_SafeRegion = 0.0f;
    float m_UIBorderBottom_Banner = 0.0f;
    float m_UIBorderBottom = 0.0f;
    float m_UIBorderLeft = 0.0f;
    float m_UIBorderRight = 0.0f;

    // The live safe-area part (the one beside Main.UIManager), or none.
    static cUIManagerSafeArea* Get() { return ms_Instance; }

    // Recomputes every border from the insets, the banner and the screen.
    void RecalculateUIBorders();
    // Replaces the four insets (pixels), then recomputes.
    void SetSafeAreas(float top, float bottom, float left, float right);
    // The platform's safe area changed: stores the insets, then recomputes.
    void OnSafeAreaChanged(const SafeAreaInsets& insets);
    // The advert manager's banner report: logs it, stores it, then recomputes.
    void OnBannerAdvertOpened(bool bOpened, bool bTop, int nHeight);

    // The platform's safe area now (pixels): the device's cut-out insets; zero without a cut-out.
    static SafeAreaInsets ReadPlatformSafeArea();
    // Whether the native window is taller than 16:9 (false when it is not known).
    static bool IsScreenTallerThan16By9();

    // After every frame's safe-area layout: the floor's like targets follow the bottom border and
    // the tutorial finger and spotlight are placed on their targets again.
    // (The game manager's handler of FullyAdjusted, kept here until the game manager subscribes.)
    void OnUIFullyAdjusted();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    inline static cUIManagerSafeArea* ms_Instance = nullptr;
};
