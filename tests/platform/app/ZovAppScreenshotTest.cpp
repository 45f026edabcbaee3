// The app shell's screenshot: one buffer, reused while captures come, none where nothing is drawn.

#include "platform/app/ZovApp.h"

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A renderer that "shows" frames: its capture is a PNG-sized file of the current frame's number.
class CapturingRenderer : public HeadlessRenderer
{
public:
    bool Screenshot(const std::string& path) override
    {
        ++m_iCaptures;
        return m_bWorks && Files::WriteAtomic(path, "frame " + std::to_string(m_iCaptures));
    }
    bool m_bWorks = true;
    int m_iCaptures = 0;
};

TEST(ZovAppScreenshotTest, OneBufferIsReusedAndNothingIsReturnedWithoutAPicture)
{
    TempFolder folder;
    Paths::SetPersistent(folder.Path());
    GameObject object("ZovApp", nullptr);
    auto* app = object.AddComponent<ZovApp>();

    HeadlessRenderer headless;
    EXPECT_EQ(app->TakeScreenshot(headless), nullptr);

    CapturingRenderer renderer;
    const Bytes* first = app->TakeScreenshot(renderer);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->begin(), first->end()), "frame 1");
    const Bytes* second = app->TakeScreenshot(renderer);
    EXPECT_EQ(second, first) << "the shell keeps one buffer";
    EXPECT_EQ(std::string(second->begin(), second->end()), "frame 2");
    EXPECT_EQ(app->ScreenshotsTaken(), 2);
    EXPECT_FALSE(Files::Exists(Paths::Join(folder.Path(), "zovapp_screenshot.png")))
        << "the file lives for the read";

    renderer.m_bWorks = false;
    EXPECT_EQ(app->TakeScreenshot(renderer), nullptr);
    EXPECT_EQ(app->ScreenshotsTaken(), 2);
    StaticState::Reset();
}
} // namespace
