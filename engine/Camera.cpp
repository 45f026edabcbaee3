/*
 * Maps points between world, viewport and screen for orthographic cameras and keeps the list of
 * enabled ones. A world point goes through the camera's position and inverse rotation to the
 * viewport, then through PixelRect to the screen; the way back undoes these steps in reverse
 * order. Whatever needs the camera's rotation goes through KeepRotation first, which rebuilds the
 * cached matrix and forward vector only when the object's angles have changed.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace
{
std::vector<Camera*>& EnabledCameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

struct Matrix3
{
    float m[3][3];

    Vec3 operator*(const Vec3& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Matrix3 operator*(const Matrix3& o) const
    {
        Matrix3 r{};
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            }
        }
        return r;
    }
    Matrix3 Transposed() const
    {
        Matrix3 r{};
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                r.m[i][j] = m[j][i];
            }
        }
        return r;
    }
};

// The rightmost factor acts first, so a vector turns about Z, then X, then Y. With x = 90 and the
// others 0, forward (0, 0, 1) becomes (0, -1, 0), straight down.
Matrix3 EulerMatrix(const Vec3& degrees)
{
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(degrees.x * k), sx = std::sin(degrees.x * k);
    const float cy = std::cos(degrees.y * k), sy = std::sin(degrees.y * k);
    const float cz = std::cos(degrees.z * k), sz = std::sin(degrees.z * k);
    const Matrix3 rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
    const Matrix3 ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
    const Matrix3 rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
    return ry * rx * rz;
}

// Takes which flag to test as a member pointer, so Main and Interface share one search; null when
// no enabled camera carries the flag.
Camera* FirstWhere(bool Camera::*flag)
{
    for (Camera* camera : EnabledCameras())
    {
        if (camera->*flag)
        {
            return camera;
        }
    }
    return nullptr;
}
} // namespace

Vec3 RotateEuler(const Vec3& eulerDegrees, const Vec3& v)
{
    return EulerMatrix(eulerDegrees) * v;
}

Vec3 InverseRotateEuler(const Vec3& eulerDegrees, const Vec3& v)
{
    // A rotation matrix's transpose is its inverse, so no matrix inversion is needed.
    return EulerMatrix(eulerDegrees).Transposed() * v;
}

Camera* Camera::Main()
{
    return FirstWhere(&Camera::m_bIsMain);
}

Camera* Camera::Interface()
{
    return FirstWhere(&Camera::m_bIsInterface);
}

const std::vector<Camera*>& Camera::AllCameras()
{
    return EnabledCameras();
}

void Camera::OnEnable()
{
    // Enabling twice must not list the camera twice, and it keeps its earlier place, which decides
    // who answers Main and Interface.
    if (std::find(EnabledCameras().begin(), EnabledCameras().end(), this) == EnabledCameras().end())
    {
        EnabledCameras().push_back(this);
    }
}

void Camera::OnDisable()
{
    std::erase(EnabledCameras(), this);
}

Rect Camera::PixelRect() const
{
    const float w = m_Rect.w * Render::REFERENCE_WIDTH;
    const float h = m_Rect.h * Render::REFERENCE_HEIGHT;
    const float x = m_Rect.x * Render::REFERENCE_WIDTH;
    // The camera's y counts up from the bottom and the screen's down from the top, so the
    // rectangle's upper edge is what is flipped: y 0 and h 0.5 give the lower half, starting at
    // half the canvas height.
    const float top = Render::REFERENCE_HEIGHT - (m_Rect.y + m_Rect.h) * Render::REFERENCE_HEIGHT;
    return {x, top, w, h};
}

float Camera::Aspect() const
{
    const Rect r = PixelRect();
    return r.h > 0.0f ? r.w / r.h : 1.0f;
}

Vec3 Camera::Position() const
{
    return GetGameObject() != nullptr ? GetGameObject()->WorldPosition() : Vec3{};
}

namespace
{
Vec3 Euler(const Camera& camera)
{
    return camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform().m_LocalEulerAngles
                                             : Vec3{};
}

// The same angles to the bit (so -0 and 0, which turn zeros' signs differently, stay apart).
bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
} // namespace

void Camera::KeepRotation() const
{
    const Vec3 euler = Euler(*this);
    if (m_bRotationKnown && SameBits(euler, m_RotationEuler))
    {
        return;
    }
    const Matrix3 rotation = EulerMatrix(euler);
    std::memcpy(m_Rotation.data(), rotation.m, sizeof(rotation.m));
    // Turn, not Rotate: Rotate would call KeepRotation again before the new angles are recorded,
    // and recurse without end.
    m_Forward = Turn({0.0f, 0.0f, 1.0f}, false);
    m_RotationEuler = euler;
    m_bRotationKnown = true;
}

Vec3 Camera::Turn(const Vec3& v, bool inverse) const
{
    // Read from the kept rows in place, in the order Matrix3's product (and its transpose's) takes.
    const std::array<float, 9>& m = m_Rotation;
    // The inverse reads the row-by-row array by columns, which is the transpose.
    if (inverse)
    {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

Vec3 Camera::Rotate(const Vec3& v, bool inverse) const
{
    KeepRotation();
    return Turn(v, inverse);
}

Vec3 Camera::Forward() const
{
    KeepRotation();
    return m_Forward;
}

Vec3 Camera::Right() const
{
    return Rotate({1.0f, 0.0f, 0.0f}, false);
}

Vec3 Camera::Up() const
{
    return Rotate({0.0f, 1.0f, 0.0f}, false);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const
{
    const Vec3 local = Rotate(world - Position(), true);
    const float halfH = m_fOrthographicSize;
    const float halfW = m_fOrthographicSize * Aspect();
    // A view without size has no scale to divide by, so every point lands at the centre, with its
    // depth kept.
    if (halfH <= 0.0f || halfW <= 0.0f)
    {
        return {0.5f, 0.5f, local.z};
    }
    // With a size of 5, a point 5 units above the axis gives 0.5 + 5 / 10 = 1, the top edge.
    return {0.5f + local.x / (2.0f * halfW), 0.5f + local.y / (2.0f * halfH), local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const
{
    const float halfH = m_fOrthographicSize;
    const float halfW = m_fOrthographicSize * Aspect();
    const Vec3 local{(viewport.x - 0.5f) * 2.0f * halfW, (viewport.y - 0.5f) * 2.0f * halfH, viewport.z};
    return Position() + Rotate(local, false);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const
{
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.w, r.y + (1.0f - viewport.y) * r.h, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const
{
    const Rect r = PixelRect();
    if (r.w <= 0.0f || r.h <= 0.0f)
    {
        return {0.5f, 0.5f, screen.z};
    }
    return {(screen.x - r.x) / r.w, 1.0f - (screen.y - r.y) / r.h, screen.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const
{
    // Under an orthographic projection all rays run parallel, so only the origin depends on the
    // screen point; its z places it on the near plane.
    return {ScreenToWorldPoint({screen.x, screen.y, m_fNearClipPlane}), Forward()};
}

float Camera::PixelsPerUnit() const
{
    // The view is twice the orthographic size high: a size of 5 spreads the rectangle's pixel
    // height over 10 units.
    return m_fOrthographicSize > 0.0f ? PixelRect().h / (2.0f * m_fOrthographicSize) : 0.0f;
}
