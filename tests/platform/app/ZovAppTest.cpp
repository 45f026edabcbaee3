// The version-update prompts that remote data asks the app shell for, through the device stand-in.

#include "platform/app/ZovApp.h"

#include "core/Main.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
class ZovAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NativeServices::Options options;
        options.m_bHeadless = true;
        NativeServices::Start(options);
        m_pApp = World::Get().CreateScene("Test")->CreateObject("ZovApp")->AddComponent<ZovApp>();
    }
    void TearDown() override
    {
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
    }

    // Two frames: the UI thread shows the queued dialogs and the answers are delivered.
    // The alert thread answers, then the answer reaches the game on a frame.
    static void Answer()
    {
        World::Get().Frame(0.016f);
        NativeServices::Device().WaitUntilIdle(std::chrono::seconds(5));
        World::Get().Frame(0.016f);
        World::Get().Frame(0.016f);
    }

    static std::vector<DesktopBridge::ShownAlert> Alerts() { return NativeServices::Device().ShownAlerts(); }

    static int StoreOpens()
    {
        int opens = 0;
        for (const JournalEntry& entry : NativeServices::Device().GetJournal().Entries())
        {
            opens += entry.m_sCall == "OpenUrl" &&
                     entry.m_Args.value("url", "").rfind("market://details?id=", 0) == 0;
        }
        return opens;
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
    ZovApp* m_pApp = nullptr;
};

TEST_F(ZovAppTest, ForcedPromptHasOneButtonThatOpensTheStore)
{
    NativeServices::SetNextAlertAnswer(0);
    cRemoteDataManager::VersionUpdateIndicated.Raise(true);
    cRemoteDataManager::VersionUpdateIndicated.Raise(true); // still on screen: not stacked
    EXPECT_EQ(m_pApp->m_LastMessageType, ZovApp::eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION);
    Answer();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].m_Dialog.m_sTitle, "New Version");
    EXPECT_EQ(Alerts()[0].m_Dialog.m_Buttons.size(), 1u);
    EXPECT_EQ(StoreOpens(), 1);
    EXPECT_FALSE(m_pApp->m_bNativeMessageShowing);

    cRemoteDataManager::VersionUpdateIndicated.Raise(true); // answered: the next one shows
    Answer();
    EXPECT_EQ(Alerts().size(), 2u);
}

TEST_F(ZovAppTest, SuggestedPromptOpensTheStoreOnlyForOk)
{
    // The answer is set before the prompt: the alert thread may take it as soon as the prompt shows.
    NativeServices::SetNextAlertAnswer(0);
    cRemoteDataManager::VersionUpdateIndicated.Raise(false);
    Answer();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].m_Dialog.m_Buttons.size(), 2u);
    EXPECT_EQ(StoreOpens(), 0);

    NativeServices::SetNextAlertAnswer(1);
    cRemoteDataManager::VersionUpdateIndicated.Raise(false);
    Answer();
    EXPECT_EQ(StoreOpens(), 1);
}
} // namespace
