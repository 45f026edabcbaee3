/*
 * Passes SDL events to Dear ImGui and draws the debug toolbar and its current window, while the
 * state of both stays in cIMGUIBar and the cWindowBase objects. Draw looks the bar up, DrawBar
 * turns a click into a mode, and DrawBase draws that mode's window and gives it back the rectangle
 * ImGui used. What Draw finds also decides, through m_bDrawnLastFrame, whether TakeEvent may claim
 * the pointer. The constructor hooks the overlay into the SdlWindow and the destructor unhooks it,
 * so the SdlWindow must outlive this object.
 */
#include "app/DevOverlay.h"

#include "core/Main.h"
#include "devtools/cIMGUIBar.h"
#include "engine/GameObject.h"
#include "interface/pages/cUIManager.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <string>

namespace
{
// ImGui clamps each channel to 0..1 and rounds it to a byte, so 0.5 becomes 128 and 1.0 becomes
// 255.
ImU32 ToImGui(const Color& colour)
{
    return ImGui::ColorConvertFloat4ToU32(ImVec4(colour.r, colour.g, colour.b, colour.a));
}
} // namespace

DevOverlay::DevOverlay(SdlWindow& window) : m_Window(window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // the overlay keeps no layout file in the data folder
    ImGui::StyleColorsDark();
    // Both backends have to come up. If either fails the overlay stays hooked in, but it claims no
    // events and draws nothing.
    m_bReady = ImGui_ImplSDL2_InitForSDLRenderer(window.NativeWindow()) &&
               ImGui_ImplSDLRenderer_Init(window.NativeRenderer());
    window.SetOverlay(this);
}

DevOverlay::~DevOverlay()
{
    // Unhooked first, so that the window holds no pointer to an overlay being torn down. The
    // context goes last because the backends' shutdown still works on it.
    m_Window.SetOverlay(nullptr);
    if (m_bReady)
    {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool DevOverlay::TakeEvent(const SDL_Event& event)
{
    if (!m_bReady)
    {
        return false;
    }
    // ImGui is fed even while the toolbar is hidden, so its view of the mouse and keys is current
    // when the toolbar appears. Key events are passed on to it but never claimed.
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Only while the toolbar shows does the pointer over it belong to the overlay.
    const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                         event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    // WantCaptureMouse is worked out in ImGui::NewFrame and keeps its old value while no frames
    // run, so it counts only if the last Draw made one.
    return pointer && m_bDrawnLastFrame && ImGui::GetIO().WantCaptureMouse;
}

// The bar is searched for at every draw and not kept, so a closed page leaves no stale pointer.
// Null, for want of a UI manager or of the active page, counts as a hidden toolbar in Draw.
cIMGUIBar* DevOverlay::ShownBar()
{
    const cUIManager* ui = Main::UIManager;
    if (ui == nullptr)
    {
        return nullptr;
    }
    for (const cPage* page : ui->GetActivePagesInDrawOrder())
    {
        if (page->m_Page == cPage::ePage::FRAMERATE_OVERLAY_SCREEN)
        {
            return page->GetGameObject()->GetComponentInChildren<cIMGUIBar>();
        }
    }
    return nullptr;
}

void DevOverlay::Draw()
{
    cIMGUIBar* bar = m_bReady ? ShownBar() : nullptr;
    // Set before the early return, so the pointer goes back to the game after the first draw
    // without a toolbar.
    m_bDrawnLastFrame = bar != nullptr && bar->Shown();
    if (!m_bDrawnLastFrame)
    {
        return; // no ImGui frame at all while the toolbar is off
    }
    // The backends go first: the SDL2 one fills in the display size and frame time that
    // ImGui::NewFrame and the code below rely on.
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    bar->SetScreen(Vec2{display.x, display.y});
    DrawBar(*bar);
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::DrawBar(cIMGUIBar& bar)
{
    using eModes = cIMGUIBar::eModes;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(bar.vSize.x, bar.vSize.y));
    constexpr ImGuiWindowFlags BAR_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                           ImGuiWindowFlags_NoSavedSettings;
    // A click is held in this local until after End, so that all buttons of one frame are compared
    // with the same current mode.
    eModes selected = bar.m_eCurrentMode;
    if (ImGui::Begin("DebugToolbar", nullptr, BAR_FLAGS))
    {
        // The toolbar: one selectable button per mode, the current one highlighted.
        const float width = (bar.vSize.x - 24.0f) / static_cast<float>(cWindowBase::MODE_COUNT);
        for (int i = 0; i < cWindowBase::MODE_COUNT; ++i)
        {
            const auto mode = static_cast<eModes>(i);
            if (i > 0)
            {
                ImGui::SameLine();
            }
            const bool current = mode == bar.m_eCurrentMode;
            if (current)
            {
                ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
            }
            // For example, a bar of 824 by 56 shared by eight modes would give buttons of (824 -
            // 24) / 8 = 100 by 56 - 16 = 40.
            if (ImGui::Button(cWindowBase::ModeName(mode), ImVec2(width, bar.vSize.y - 16.0f)))
            {
                selected = mode;
            }
            if (current)
            {
                ImGui::PopStyleColor();
            }
        }
    }
    // ImGui wants an End for each Begin, even one that returned false, so this stands outside the
    // condition.
    ImGui::End();
    bar.SelectMode(selected);
    // Asked after SelectMode, so a mode clicked in this frame already decides which window is
    // drawn.
    if (bar.Shown())
    {
        if (cWindowBase* window = bar.CurrentWindow())
        {
            DrawBase(*window, bar);
        }
    }
}

void DevOverlay::DrawBase(cWindowBase& window, cIMGUIBar& bar)
{
    if (!window.m_bVisible)
    {
        return;
    }
    // Must come before the rectangle is copied, or a window shown for the first time would be
    // drawn at a position it has not been given yet.
    window.PlaceIfUnplaced(bar.m_vScreen);
    const GraphRect rect = window.m_vWindowRect;
    if (window.m_bDarken)
    {
        ImDrawList* back = ImGui::GetBackgroundDrawList();
        const ImVec2 min(rect.x, rect.y);
        const ImVec2 max(rect.x + rect.width, rect.y + rect.height);
        // Two layers add up: each lets 145/255, about 57%, of the picture through, so together
        // they leave about 32%.
        back->AddRectFilled(min, max, IM_COL32(0, 0, 0, 110));
        back->AddRectFilled(min, max, IM_COL32(0, 0, 0, 110));
    }
    // The window goes where the bar keeps it when placed or clamped; otherwise ImGui's dragging moves it.
    const bool moved = rect.x != m_LastRect.x || rect.y != m_LastRect.y || rect.width != m_LastRect.width ||
                       rect.height != m_LastRect.height;
    // One m_LastRect serves all the windows, so switching to a window kept elsewhere also counts
    // as moved and forces its position. With equal rectangles ImGuiCond_Appearing applies the
    // position only when the window turns up, which leaves a drag alone.
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), moved ? ImGuiCond_Always : ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height));
    // ImGui shows only the part before "##" but builds the window's identity from the whole
    // string, so windows of equal name and different type stay apart.
    const std::string title =
        window.GetWindowName() + "##" + std::to_string(static_cast<int>(window.m_eWindowType));
    if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings))
    {
        if (auto* fps = dynamic_cast<cFPS_Window*>(&window))
        {
            DrawFPSWindow(*fps);
        }
        else
        {
            window.OnDraw();
        }
        // Read between Begin and End, where these calls mean this window. A collapsed window makes
        // Begin return false and skips this, so its title bar is not taken for its full size.
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        m_LastRect = GraphRect{pos.x, pos.y, size.x, size.y};
        window.TakeRect(m_LastRect, bar.m_vScreen);
    }
    ImGui::End();
}

void DevOverlay::DrawFPSWindow(cFPS_Window& window)
{
    cFPSWidget& graph = window.m_Widget;
    const cGraphWidget::cGraphInitialiser& s = graph.m_initialser;
    // The graph gives points relative to its own corner, while the draw list wants screen
    // positions, hence the origin added to each of them.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const auto line = [&](const cGraphWidget::Point& from, const cGraphWidget::Point& to)
    {
        // One colour a segment: ImGui lines have no gradient, so each takes the colour of its end.
        draw->AddLine(ImVec2(origin.x + from.x, origin.y + from.y), ImVec2(origin.x + to.x, origin.y + to.y),
                      ToImGui(to.colour), 1.5f);
    };
    // The value labels in the left column, centred on the top, middle and bottom lines.
    const auto label = [&](float value, const std::string& text)
    {
        // The text is right-aligned, ending 3 pixels before the plot: with a padding of 40 and a
        // text 21 wide it starts at 16 and ends at 37.
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        const float y = graph.HeightOf(value) - size.y * 0.5f;
        draw->AddText(ImVec2(origin.x + s.m_fLeftPadding - size.x - 3.0f, origin.y + y), IM_COL32_WHITE,
                      text.c_str());
    };
    label(s.m_fMaxY, std::to_string(static_cast<int>(s.m_fMaxY)));
    // The cast cuts off the fraction, so a maximum of 75 labels the middle line "37" though it
    // stands at 37.5.
    label(s.m_fMaxY * 0.5f, std::to_string(static_cast<int>(s.m_fMaxY * 0.5f)));
    label(0.0f, "0");
    graph.ForEachAxisLine(line);
    if (graph.m_bDrawAverage)
    {
        const float y = graph.HeightOf(graph.m_fAverage);
        draw->AddLine(ImVec2(origin.x + s.m_fLeftPadding, origin.y + y),
                      ImVec2(origin.x + graph.m_vDrawRect.width, origin.y + y),
                      ToImGui(DebugColours::YELLOW));
    }
    // Drawn after the axes and the average, so the curve lies on top of both.
    graph.ForEachSegment(line);
    // Draw-list calls do not move ImGui's layout cursor. This reserves the graph's area; without
    // it the texts and buttons below would land on the graph.
    ImGui::Dummy(ImVec2(graph.m_vDrawRect.width, graph.GetTotalYHeight()));
    ImGui::TextUnformatted(window.AverageLabel().c_str());
    ImGui::SameLine();
    ImGui::TextUnformatted(window.LowestLabel().c_str());
    if (ImGui::Button(window.AverageButton().c_str()))
    {
        window.ToggleAverage();
    }
    ImGui::SameLine();
    if (ImGui::Button(window.ColourButton().c_str()))
    {
        window.ToggleColour();
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset lowest"))
    {
        window.ResetLowest();
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset all"))
    {
        window.ResetAll();
    }
}
