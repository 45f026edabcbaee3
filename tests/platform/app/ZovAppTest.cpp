// The version-update prompts that remote data asks the app shell for, through the device stand-in.

#include "platform/app/ZovApp.h"
#include "platform/runtime/PlatformUtils.h"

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
        // Headless, so alerts are answered from the answers a test sets and nobody has to press a
        // button.
        options.m_bHeadless = true;
        NativeServices::Start(options);
        m_pApp = World::Get().CreateScene("Test")->CreateObject("ZovApp")->AddComponent<ZovApp>();
    }
    void TearDown() override
    {
        // The world goes first, so the app component is destroyed while the services are still
        // running.
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
    }

    // Two frames: the UI thread shows the queued dialogs and the answers are delivered.
    // The alert thread answers, then the answer reaches the game on a frame.
    static void Answer()
    {
        World::Get().Frame(0.016f);
        // The answering thread runs in real time, not in game time. Without this wait the next
        // frames could pass before the answer is posted.
        NativeServices::Device().WaitUntilIdle(std::chrono::seconds(5));
        World::Get().Frame(0.016f);
        World::Get().Frame(0.016f);
    }

    static std::vector<DesktopBridge::ShownAlert> Alerts() { return NativeServices::Device().ShownAlerts(); }

    // Counts the journal entries that open exactly the store address; any other address adds 0. An
    // entry without a "url" falls back to an empty text instead of throwing. The journal is not
    // cleared between prompts, so the count is a running total for the test.
    static int StoreOpens()
    {
        int opens = 0;
        for (const JournalEntry& entry : NativeServices::Device().GetJournal().Entries())
        {
            opens +=
                entry.m_sCall == "OpenUrl" && entry.m_Args.value("url", "") == PlatformUtils::AppInStoreURL();
        }
        return opens;
    }

    TempFolder m_Folder;
    // Built from the folder's path, so it must stay declared after m_Folder: members are
    // initialised in the order of declaration.
    StaticState m_Statics{m_Folder.Path()};
    ZovApp* m_pApp = nullptr;
};

TEST_F(ZovAppTest, ForcedPromptHasOneButtonThatOpensTheStore)
{
    NativeServices::SetNextAlertAnswer(0);
    cRemoteDataManager::VersionUpdateIndicated.Raise(true);
    cRemoteDataManager::VersionUpdateIndicated.Raise(true); // still on screen: not stacked
    // The kind is known as soon as the event is raised, before any frame has run.
    EXPECT_EQ(m_pApp->m_LastNativeMessageType,
              ZovApp::eNativeMessageType::NATIVE_MESSAGE_FORCE_UPDATE_VERSION);
    Answer();
    // Two raises gave one alert, because the second came while the first was unanswered. The
    // answer then clears the flag, which lets the third raise below show a second alert.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].m_Dialog.m_sTitle, "New Version");
    EXPECT_EQ(Alerts()[0].m_Dialog.m_Buttons.size(), 1u);
    EXPECT_EQ(StoreOpens(), 1);
    EXPECT_FALSE(m_pApp->m_ShowingNativeMessage);

    cRemoteDataManager::VersionUpdateIndicated.Raise(true); // answered: the next one shows
    Answer();
    EXPECT_EQ(Alerts().size(), 2u);
}

TEST_F(ZovAppTest, SuggestedPromptOpensTheStoreOnlyForOk)
{
    // The answer is set before the prompt: the alert thread may take it as soon as the prompt shows.
    NativeServices::SetNextAlertAnswer(0);
    // Raising with false asks for the suggested prompt, which has two buttons. Answer 0 declines
    // it, so the store stays closed.
    cRemoteDataManager::VersionUpdateIndicated.Raise(false);
    Answer();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].m_Dialog.m_Buttons.size(), 2u);
    EXPECT_EQ(StoreOpens(), 0);

    NativeServices::SetNextAlertAnswer(1);
    cRemoteDataManager::VersionUpdateIndicated.Raise(false);
    Answer();
    // The total is still 1 after two prompts, so only the one answered with 1 opened the store.
    EXPECT_EQ(StoreOpens(), 1);
}
} // namespace

namespace
{
// The counterpart of StoreOpens for the system settings: it counts the activity starts whose
// action is the settings one.
int SettingsOpens()
{
    int opens = 0;
    for (const JournalEntry& entry : NativeServices::Device().GetJournal().Entries())
    {
        opens +=
            entry.m_sCall == "StartActivity" && entry.m_Args.value("action", "") == Intent::ACTION_SETTINGS;
    }
    return opens;
}

class ZovAppAlerts : public ZovAppTest
{
};

TEST_F(ZovAppAlerts, TwoAlertsQueuedBackToBackReadEachAnswerWithItsOwnKind)
{
    // The suggested update is answered "1" (OK), then the notifications alert "0" (Not Now). Read
    // with the later alert's kind, the first answer would open the settings instead of the store.
    NativeServices::SetNextAlertAnswer(1);
    // Answers are used in the order they were set: 1 goes to the version prompt, 0 to the
    // notifications alert.
    NativeServices::SetNextAlertAnswer(0);
    m_pApp->ShowVersionUpdate();
    // Queued before the first alert has been answered, so the app has to remember two kinds at
    // once.
    m_pApp->RespondToNotificationsNotAuthorized();
    EXPECT_TRUE(m_pApp->IsShowingNativeMessage());
    Answer();
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].m_Dialog.m_sTitle, "New Version");
    EXPECT_EQ(Alerts()[1].m_Dialog.m_sTitle, "Notifications");
    EXPECT_EQ(StoreOpens(), 1);
    EXPECT_EQ(SettingsOpens(), 0);
    // There is one record per alert, in the order shown, each holding its own answer. The showing
    // flag is down once both are answered.
    ASSERT_EQ(m_pApp->AlertRecords().size(), 2u);
    EXPECT_EQ(m_pApp->AlertRecords()[0].m_iAnswer, 1);
    EXPECT_EQ(m_pApp->AlertRecords()[1].m_iAnswer, 0);
    EXPECT_FALSE(m_pApp->IsShowingNativeMessage());
}

TEST_F(ZovAppAlerts, TheNotificationsAlertOpensTheSettingsOnItsSecondButton)
{
    NativeServices::SetNextAlertAnswer(1);
    m_pApp->RespondToNotificationsNotAuthorized();
    Answer();
    ASSERT_EQ(Alerts().size(), 1u);
    // Copied because Alerts() returns a temporary vector; a reference into it would dangle after
    // this statement.
    const AlertDialog dialog = Alerts()[0].m_Dialog;
    EXPECT_FALSE(dialog.m_bCancelable);
    // The placeholder must be gone and the app's name must stand in the text.
    EXPECT_EQ(dialog.m_sMessage.find("[GameName]"), std::string::npos);
    EXPECT_NE(dialog.m_sMessage.find(m_pApp->GetAppName()), std::string::npos);
    EXPECT_EQ(SettingsOpens(), 1);
}

TEST_F(ZovAppAlerts, AOneButtonAlertPutsItsButtonInThePositivePlaceAndAnswersZero)
{
    // No answer is set here, so this also shows what a headless alert with a single button answers
    // by itself. The button's place and its answer are separate values: it sits in the positive
    // place but answers "0".
    m_pApp->ShowVersionForceUpdate();
    Answer();
    ASSERT_EQ(Alerts().size(), 1u);
    ASSERT_EQ(Alerts()[0].m_Dialog.m_Buttons.size(), 1u);
    EXPECT_EQ(Alerts()[0].m_Dialog.m_Buttons[0].m_iWhich, AlertButton::BUTTON_POSITIVE);
    EXPECT_EQ(Alerts()[0].m_sAnswer, "0");
}

TEST_F(ZovAppAlerts, AnUnreadableAnswerOnlyClearsTheShowingFlag)
{
    m_pApp->ShowVersionForceUpdate();
    // Sent straight to the app object, past the device, since the device's own answers are
    // numbers. "yes" cannot be read as one, so the record is marked, the flag is cleared and no
    // action follows.
    World::Get().SendMessage("ZovApp", "onNativeAlertCallback", "yes");
    World::Get().Frame(0.016f);
    EXPECT_FALSE(m_pApp->IsShowingNativeMessage());
    EXPECT_TRUE(m_pApp->AlertRecords()[0].m_bAnswerUnreadable);
    EXPECT_EQ(StoreOpens(), 0);
}

TEST_F(ZovAppAlerts, ADeepLinkIsShownAsTextAndNeverOpened)
{
    const std::string link = "https://evil.example/$(rm -rf ~); cakeshop://gift";
    m_pApp->ShowNativeAlert(ZovApp::eNativeMessageType::NATIVE_MESSAGE_STANDARD, "Deep Link", link, "OK");
    Answer();
    ASSERT_EQ(Alerts().size(), 1u);
    // Compared whole, so the text must arrive without being cut or rewritten.
    EXPECT_EQ(Alerts()[0].m_Dialog.m_sMessage, link);
    // The whole journal is searched, because either call would mean that the link had been acted
    // on.
    for (const JournalEntry& entry : NativeServices::Device().GetJournal().Entries())
    {
        EXPECT_NE(entry.m_sCall, "OpenUrl");
        EXPECT_NE(entry.m_sCall, "StartActivity");
    }
}
} // namespace
