#pragma once
// Orthographic cameras. The shop is laid out in 3D world units and drawn in 2D through the main
// camera's projection, so heights, depths and distances keep their meaning; interface objects that
// live in world space (a dragged cake, a flying coin) use the interface camera.
//
// Spaces:
// - screen: reference-resolution pixels of the portrait canvas, origin top left, y DOWN (the space of
//   Input, Render and the interface event system);
// - viewport: 0..1 of the camera's rectangle, origin bottom left, y UP; z is the distance in front
//   of the camera along its forward axis (world units);
// - world: x right, y up, z away from a camera with no rotation.
// Rotation is Euler degrees applied Z, then X, then Y (pitch down with a positive x angle).

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/Render.h"

#include <array>
#include <cstdint>
#include <vector>

struct Ray
{
    Vec3 m_Origin;
    Vec3 m_Direction{0.0f, 0.0f, 1.0f}; // unit length
    Vec3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
};

class Camera : public Component
{
public:
    // Half the height of the view in world units.
    float m_fOrthographicSize = 5.0f;
    float m_fNearClipPlane = 0.3f;
    float m_fFarClipPlane = 1000.0f;
    // The part of the canvas the camera draws into, 0..1 (x, y from the bottom left, w, h).
    Rect m_Rect{0.0f, 0.0f, 1.0f, 1.0f};
    // The main camera is the one the shop is seen through; the interface camera maps interface
    // world positions. The first enabled camera of each kind answers Main() / Interface().
    bool m_bIsMain = false;
    bool m_bIsInterface = false;
    // The layers this camera draws (one bit per layer, see Layers.h); the rest it leaves out.
    std::uint32_t m_uCullingMask = LayerMask::EVERYTHING;

    // Whether the camera draws objects on that layer.
    bool Draws(int layer) const { return LayerMask::Contains(m_uCullingMask, layer); }

    static Camera* Main();
    static Camera* Interface();

    // The camera's rectangle on the screen (y down).
    Rect PixelRect() const;
    float Aspect() const;
    Vec3 Position() const;
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    // Screen points carry the viewport's z (distance in front of the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // The ray from the near plane through a screen point, along the camera's forward axis.
    Ray ScreenPointToRay(const Vec2& screen) const;
    // Screen pixels per world unit at this camera's size.
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;

    // The cameras enabled now, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

private:
    // A vector turned by the camera's rotation, or by its inverse.
    Vec3 Rotate(const Vec3& v, bool inverse) const;
    // Builds the kept rotation again when the camera's angles are not those it was built for.
    void KeepRotation() const;
    // A vector turned by the kept rotation, or by its inverse.
    Vec3 Turn(const Vec3& v, bool inverse) const;

    // The rotation matrix (row by row) of the Euler angles it was last built for, and the forward
    // vector it gives: a camera seldom turns, building the matrix takes six sines and cosines, and
    // the shop's bubbles ask for the forward vector every frame.
    mutable Vec3 m_RotationEuler{};
    mutable std::array<float, 9> m_Rotation{};
    mutable Vec3 m_Forward{};
    mutable bool m_bRotationKnown = false;
};

// Rotates a vector by Euler degrees (Z, then X, then Y), and the inverse.
Vec3 RotateEuler(const Vec3& eulerDegrees, const Vec3& v);
Vec3 InverseRotateEuler(const Vec3& eulerDegrees, const Vec3& v);
