/*
 * Takes one snapshot of the library's advert per frame and paints the panel from it. OnFrameStart
 * fills m_pTitle, m_Location and m_fEndsIn; Draw, registered in the constructor with this object's
 * address, reads only those and never asks the library. A null m_pTitle makes Draw paint nothing.
 */
#include "native/AdvertPanel.h"

#include "engine/Input.h"
#include "native/AdLibrary.h"

#include <cmath>
#include <string>
#include <string_view>

namespace
{
// Above every layer the game draws.
constexpr int PANEL_LAYER = 1 << 30;
} // namespace

AdvertPanel::AdvertPanel(AdLibrary& library) : m_Library(library)
{
    Render::AddDrawer(PANEL_LAYER, this, &AdvertPanel::Draw);
}

AdvertPanel::~AdvertPanel()
{
    // The drawer list holds this object's raw address, so it must be withdrawn here or Draw would
    // get a dangling owner.
    Render::RemoveDrawer(this);
}

void AdvertPanel::OnFrameStart()
{
    // Cleared first, so each early return below leaves nothing to draw.
    m_pTitle = nullptr;
    if (!m_Library.IsLoaded() || !m_Library.IsActive())
    {
        return;
    }
    const char* kind =
        m_Library.SimShowing(m_Location.data(), static_cast<int>(m_Location.size()), m_fEndsIn);
    if (kind == nullptr)
    {
        return;
    }
    const std::string_view name(kind);
    // A kind other than the two compared here gets the offer wall title. The titles are literals,
    // so the pointer stays valid between frames.
    m_pTitle = name == "rewarded" ? "Rewarded video" : name == "interstitial" ? "Interstitial" : "Offer wall";
    for (const Input::Touch& touch : Input::FrameTouches())
    {
        if (touch.m_Phase == Input::ePhase::DOWN && CLOSE_BUTTON.Contains(touch.m_Position))
        {
            m_Library.SimCloseAdvert();
            m_pTitle = nullptr;
            return;
        }
    }
}

void AdvertPanel::Draw(void* owner, IRenderer& renderer)
{
    const AdvertPanel& panel = *static_cast<const AdvertPanel*>(owner);
    if (panel.m_pTitle == nullptr)
    {
        return;
    }
    const char* title = panel.m_pTitle;
    const std::string_view location(panel.m_Location.data());
    const double endsIn = panel.m_fEndsIn;
    renderer.SetClip(std::nullopt);
    renderer.FillRect({0, 0, Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT}, {0.08f, 0.09f, 0.16f, 1.0f});
    renderer.FillRect({90, 620, 900, 560}, {0.22f, 0.36f, 0.78f, 1.0f});
    renderer.Text(title, {90, 690, 900, 100}, 72, {1, 1, 1, 1}, Render::eAlign::CENTER);
    renderer.Text(location, {90, 820, 900, 80}, 56, {0.85f, 0.9f, 1, 1}, Render::eAlign::CENTER);
    // Rounded up, so 4.2 seconds left reads "5 s" and "0 s" appears only when the time is over; a
    // negative remainder also reads 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, endsIn)));
    renderer.Text(std::to_string(seconds) + " s", {90, 960, 900, 140}, 120, {1, 0.85f, 0.3f, 1},
                  Render::eAlign::CENTER);
    const Rect& close = CLOSE_BUTTON;
    renderer.FillCircle(close.Center(), close.w * 0.5f, {0.95f, 0.95f, 0.95f, 1.0f});
    renderer.Text("X", {close.x, close.y + 30, close.w, 80}, 72, {0.1f, 0.1f, 0.1f, 1},
                  Render::eAlign::CENTER);
}
