// The interface's safe-area borders follow the platform's safe area in the real game: a display
// change on a device with a cut-out and a soft inset the game asks for both move them.

#include "engine/World.h"
#include "interface/presentation/cUIManagerSafeArea.h"
#include "native/NativeServices.h"
#include "platform/runtime/PlatformUtils.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
class SafeAreaFollowsPlatform : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Options.m_Settings.push_back("device.safe_area=100,40,0,0");
        ASSERT_TRUE(StartSession());
        m_Part = cUIManagerSafeArea::Get();
        ASSERT_NE(m_Part, nullptr);
    }

    cUIManagerSafeArea* m_Part = nullptr;
};

TEST_F(SafeAreaFollowsPlatform, ADisplayChangeAndASoftInsetMoveTheBorders)
{
    EXPECT_FLOAT_EQ(m_Part->m_SafeBorderTop, 100.0f);
    EXPECT_TRUE(PlatformUtils::SafeAreaDisplayListener::IsRegistered());

    // The device reports a deeper cut-out: the change comes as a message to the base manager.
    NativeServices::Device().SetCutoutSafeInsets(SafeInsets{130, 60, 0, 0});
    World::Get().SendMessage("PlintharManager", PlatformUtils::DISPLAY_CHANGED_MESSAGE, "");
    Frames(1);
    EXPECT_FLOAT_EQ(m_Part->m_SafeBorderTop, 130.0f);
    EXPECT_FLOAT_EQ(m_Part->m_SafeBorderBottom, 60.0f);
    EXPECT_GT(m_Part->m_UIBorderTop, 0.0f);

    // A soft inset above the cut-out's wins on its edge; the others keep theirs.
    PlatformUtils::UpdateSoftSafeArea(std::nullopt, 200);
    EXPECT_FLOAT_EQ(m_Part->m_SafeBorderBottom, 200.0f);
    EXPECT_FLOAT_EQ(m_Part->m_SafeBorderTop, 130.0f);
}
} // namespace
