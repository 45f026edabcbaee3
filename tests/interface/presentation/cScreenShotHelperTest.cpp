/*
 * Follows a share request from TakeScreenshot to share.json, where the shared title, link and
 * picture path can be read back. A request only notes the type and wakes the helper; the picture
 * is taken and shared when the frame is drawn, and the helper rests again one frame later. Tests
 * therefore make a request, call Frame() and then look at Shared(). A renderer that writes a fixed
 * picture counts the captures.
 */
#include "interface/presentation/cScreenShotHelper.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using B = cButton::eButton;

namespace
{
// A renderer that can read the screen back: it writes these bytes as its picture.
class CapturingRenderer : public HeadlessRenderer
{
public:
    bool Screenshot(const std::string& path) override
    {
        ++m_iCaptures;
        const Bytes picture = {0x89, 'P', 'N', 'G', 1, 2, 3};
        return Files::WriteAtomic(path, picture);
    }
    int m_iCaptures = 0;
};
} // namespace

class ScreenShotHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NativeServices::Start();
        m_Scene = World::Get().CreateScene("Main");
        // The save is created before the helper, since the text of a new-tier share depends on the
        // player's highest merge level.
        GameObject* save = m_Scene->CreateObject("SaveDataManager");
        save->AddComponent<cSaveDataComponent_Player>();
        m_Helper = m_Scene->CreateObject("UICamera")->AddComponent<cScreenShotHelper>();
        Render::SetCurrent(&m_Renderer);
    }
    void TearDown() override
    {
        // Render holds only a raw pointer to m_Renderer, so it is unhooked before the fixture and
        // its members are destroyed.
        Render::SetCurrent(nullptr);
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
    }

    // Updates the world first and draws second. The share comes with the drawing, so updating
    // alone would not produce one.
    void Frame()
    {
        World::Get().Frame(1.0f / 60.0f);
        Render::DrawFrame({0.0f, 0.0f, 0.0f, 1.0f});
    }
    // An empty result means that nothing has been shared yet. Text that is not valid JSON makes
    // parse throw, which fails the test.
    std::optional<nlohmann::json> Shared() const
    {
        const auto text = Files::ReadText(m_Folder.File("shared/share.json"));
        if (!text)
        {
            return std::nullopt;
        }
        return nlohmann::json::parse(*text);
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    Scene* m_Scene = nullptr;
    cScreenShotHelper* m_Helper = nullptr;
    CapturingRenderer m_Renderer;
};

TEST_F(ScreenShotHelperTest, TheNewTierShareSendsTheTierTextTheNameAndThePictureAtTheEndOfTheFrame)
{
    Main::SaveDataPlayer()->m_HighestMergeItemLevel = 5;
    m_Helper->TakeScreenshot(static_cast<int>(B::NEW_TIER_SHARE));
    EXPECT_TRUE(m_Helper->Enabled());
    EXPECT_FALSE(Shared().has_value()); // nothing before the frame is drawn
    Frame();
    const std::optional<nlohmann::json> share = Shared();
    ASSERT_TRUE(share.has_value());
    const std::string title = (*share)["title"];
    EXPECT_NE(title.find("tier 6 cake"), std::string::npos) << title; // one above the highest tier index
    EXPECT_NE(title.find("https://"), std::string::npos) << title;    // the store link
    // No brace may remain, which shows that the placeholders in the text were all filled in.
    EXPECT_EQ(title.find("{"), std::string::npos) << title;
    EXPECT_EQ((*share)["subject"], "Cake Shop");
    EXPECT_EQ((*share)["url"], cScreenShotHelper::ShareAppURL());
    EXPECT_EQ((*share)["image"], m_Folder.File("shared/share.png"));
    EXPECT_EQ(Files::ReadBytes(m_Folder.File("shared/share.png")), (Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}));
    EXPECT_FALSE(Files::Exists(m_Folder.File("share_capture.png"))); // the capture is not left behind
    EXPECT_FALSE(m_Helper->m_bTakeScreenshot);

    // The next frame the helper goes back to rest.
    Frame();
    EXPECT_FALSE(m_Helper->Enabled());
    // COUNT stands for "no request pending". The single capture checked next shows that the second
    // frame did not take another picture.
    EXPECT_EQ(m_Helper->m_Type, B::COUNT);
    EXPECT_EQ(m_Renderer.m_iCaptures, 1);
}

TEST_F(ScreenShotHelperTest, TwoRequestsInAFrameGiveOneShareOfTheLaterType)
{
    m_Helper->TakeScreenshot(static_cast<int>(B::NEW_TIER_SHARE));
    // Replaces the pending type instead of queueing a second request, so one capture is made and
    // the title belongs to the result share.
    m_Helper->TakeScreenshot(static_cast<int>(B::GAME_RESULT_SHARE));
    Frame();
    const std::optional<nlohmann::json> share = Shared();
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ((*share)["title"], "my share message");
    EXPECT_EQ(m_Renderer.m_iCaptures, 1);
}

TEST_F(ScreenShotHelperTest, OtherTypesShareNothing)
{
    // A type without a share still wakes the helper, but no picture is taken, and it goes back to
    // rest on the second frame.
    m_Helper->TakeScreenshot(static_cast<int>(B::SHARE_CHARACTER_SHARE));
    Frame();
    EXPECT_FALSE(Shared().has_value());
    EXPECT_EQ(m_Renderer.m_iCaptures, 0);
    Frame();
    EXPECT_FALSE(m_Helper->Enabled());
}

TEST_F(ScreenShotHelperTest, WithoutAPictureTheShareGoesWithoutOne)
{
    Render::SetCurrent(nullptr); // the headless back end draws nothing to read
    m_Helper->TakeScreenshot(static_cast<int>(B::GAME_RESULT_SHARE));
    Frame();
    const std::optional<nlohmann::json> share = Shared();
    ASSERT_TRUE(share.has_value());
    // The share is sent all the same, with an image entry that is null.
    EXPECT_TRUE((*share)["image"].is_null());
}

TEST_F(ScreenShotHelperTest, TheShareLinkIsTheStorePageOfTheGame)
{
    // No identifier published yet: the maker's site.
    EXPECT_EQ(cScreenShotHelper::ShareAppURL(), "https://www.cakeshop-games.example");
    // The link is worked out on each call, so the setting takes effect at once and replaces the
    // default site.
    Settings::Set("app.website", "https://cakes.example.org");
    EXPECT_EQ(cScreenShotHelper::ShareAppURL(), "https://cakes.example.org");
}
