#pragma once
// Screenshot sharing, on the interface camera's object. A share button asks for a screenshot; at the
// end of that frame's rendering, after every camera and canvas has drawn, the screen is captured and
// the system share sheet opens with the share's text, the game's name as subject, the picture and
// the game's store page. Two requests in one frame give one share, of the later type. The frame
// after a share (or any frame with no request) the component switches itself off again.
//
// Shares by type: NEW_TIER_SHARE (the new-tier popup: "UI/NewTier/Share" with the tier number and
// the store link), GAME_RESULT_SHARE (a fixed text); any other type shares nothing.

#include "engine/Component.h"
#include "engine/Files.h"
#include "interface/pages/cButton.h"

#include <optional>
#include <string>

class IRenderer;

class cScreenShotHelper : public Component
{
public:
    static constexpr const char* SCORE_TAG = "[SCORE]";
    static constexpr const char* CHARACTER_NAME_TAG = "#character_name";
    static constexpr const char* STORE_LINK_TAG = "[Store Link]";
    // Drawn last in the frame: after the floor, the canvases and the developer overlays.
    static constexpr int END_OF_FRAME_LAYER = 1 << 30;

    cButton::eButton m_Type = cButton::eButton::COUNT;
    bool m_bTakeScreenshot = false;

    // Asks for a share of this type (the pressing command's eButton value) at the end of the frame.
    void TakeScreenshot(int type);

    // The share text of a type, none for a type that shares nothing.
    static std::optional<std::string> ShareText(cButton::eButton type);
    // The web address of the game's store page (the share's link).
    static std::string ShareAppURL();
    // The game's display name.
    static std::string AppName();

    void Awake() override;
    void OnDestroy() override;

private:
    static void EndOfFrameThunk(void* owner, IRenderer& renderer);
    void EndOfFrameRendering(IRenderer& renderer);
    void Share(const std::string& text, IRenderer& renderer);
    // The screen as PNG bytes, none where nothing is drawn (headless).
    static std::optional<Bytes> CaptureScreen(IRenderer& renderer);
};
