#pragma once
// The tutorial's spotlight: images that darken the screen around a hole, faded in around the
// finger's target and out again. It is a sibling of the finger on the tutorial overlay, so both
// are placed in the same space: the local space of their parent, which the position functions give
// (cFTUEFinger::PositionOf). Placing it sets its local position from its position function, both
// when it is activated and when the layout changes (UpdateTransformPosition), so it stays on its
// target either way.
//
// Rules:
// - The first image stands for the whole spotlight: the spotlight is active while that image's
//   object is on.
// - Fades run in scaled time, each image from its current alpha to 1 (over m_FadeInDuration) or to 0
//   (over m_FadeOutDuration). A fade-out ends when no image is above 0: the images' objects go off
//   and the position function is dropped.
// - The images are found among the children when the spotlight is created, and it starts off.

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <optional>
#include <vector>

class Image;

class cFTUESpotlight : public Component
{
public:
    // Where a target stands in the spotlight's parent space; none once the target has gone.
    using PositionDelegate = std::function<std::optional<Vec3>()>;

    std::vector<Image*> m_Images;
    float m_FadeInDuration = 1.0f;
    float m_FadeOutDuration = 0.5f;
    bool m_bIsFadingOut = false;
    PositionDelegate _spotlightPosFunc;

    // Switches the images on (from alpha 0 where they were off), stores the position function,
    // places the spotlight there at this scale, and fades in (or shows at once when instant).
    void Activate(PositionDelegate position, const Vec3& scale, bool instant);
    // Fades out, or switches off at once when instant; nothing when not active.
    void Deactivate(bool instant);
    // Cross-fades every image to full (fadeIn) or to nothing.
    void Fade(bool fadeIn);
    // The first image's object is on.
    bool IsActive() const;
    // Places the spotlight on its position function again, while it is active.
    void UpdateTransformPosition();

    // The fade alpha of an image (0..1); 0 for an index outside the list.
    float ImageAlpha(std::size_t index) const;

    void Awake() override;
    void Update() override;

private:
    struct sFade
    {
        float m_fAlpha = 0.0f;  // the fade's share of the image's own alpha
        float m_fTarget = 0.0f; // where the fade goes
        float m_fSpeed = 0.0f;  // alpha per second
        float m_fBaseAlpha = 1.0f;
    };

    void FindImages();
    void SetAlpha(std::size_t index, float alpha);
    void Place();

    std::vector<sFade> m_Fades;
};
