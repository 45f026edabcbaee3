// The single table of interface commands: every id, the common steps of a press in
// their order, what each command reaches, and the back key.

#include "PageSceneTest.h"

#include "core/cEventManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "devtools/cDebugAdLocationScreen.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "features/rewards/cRewardManager.h"
#include "features/shop/cGemStoreScreen.h"
#include "features/shop/cStoreScreen.h"
#include "features/shop/cUpgradeChancePopupScreen.h"
#include "features/spinner/cSpinnerScreen.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/tutorial/cFTUEScreen.h"
#include "floor/board/cMergeItemsManager.h"
#include "interface/audio/cAudioManager.h"
#include "interface/pages/cButtonCommands.h"
#include "interface/presentation/cHapticFeedbackManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/cScreenShotHelper.h"
#include "interface/presentation/iOSHapticFeedback.h"
#include "interface/screens/cBannerScreen.h"
#include "interface/screens/cLevelUpScreen.h"
#include "interface/screens/cNewTierScreen.h"
#include "interface/screens/cPurchaseSuccessfulScreen.h"
#include "interface/screens/cSettingsScreen.h"
#include "native/NativeServices.h"
#include "native/desktop/DesktopBridge.h"
#include "platform/app/ZovApp.h"
#include "platform/app/cUIBackButtonManager.h"
#include "platform/prompts/cRateMeManager.h"
#include "platform/prompts/cUserNotificationManager.h"
#include "services/adverts/cNoAdScreen.h"
#include "services/adverts/cVideoAdsManager.h"
#include "services/crosspromo/cCrossPromoVideoPlayer.h"
#include "services/social/GameServices.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using B = cButton::eButton;
using ePage = cPage::ePage;

// A game-services agent that says what it was asked.
class RecordingAgent : public GameServicesAgent
{
public:
    std::string SocialName() const override { return "Test"; }
    void SubmitAchievement(const std::string&, double, bool) override {}
    void SubmitAchievements(const AchievementProgress&, bool) override {}
    // The agent poses as a logged-out player. REACHES accordingly expects id 18 to end in the
    // log-in action, not the log-out one.
    bool IsLoggedIn() const override { return false; }
    void DoLogInButtonAction() override { Log::Info("agent.DoLogInButtonAction"); }
    void DoLogOutButtonAction() override { Log::Info("agent.DoLogOutButtonAction"); }
    void ShowLeaderboard(const std::string& board) override { Log::Info("agent.ShowLeaderboard {}", board); }
    void ShowAchievements() override { Log::Info("agent.ShowAchievements"); }
};

// The lines of the common steps.
constexpr const char* HAPTIC = "Trigger iOS feedback generator";
// This is what the audio manager logs when asked for a press sound it has not loaded. In these
// scenes it proves that the sound was attempted, not that anything played.
constexpr const char* SOUND = "-> BUTTON_PRESS. Check sounds list.";
// The last of the common steps. The tests use this line as the divider: what is logged before it
// belongs to the shared feedback, what is logged after it belongs to the command.
constexpr const char* IDLE_TIMER = "cFTUEManager.ResetIdleTimer";

// Ids that hold a place in the table but have neither a command nor a name of their own. The table
// test compares this set with the reserved flag of each entry, so reserving or reusing an id means
// changing it here as well.
const std::set<int> RESERVED = {26, 27, 50, 67, 95, 105, 110};
// Named ids whose entry has a null command: a press gives the common steps and ends there. Giving
// one of them a command makes the table test fail until the id leaves this set and gets a row in
// REACHES or QUIET_HERE.
const std::set<int> FEEDBACK_ONLY = {3, 4, 5, 6, 20, 24, 25, 47, 51, 54, 76, 85, 86, 87, 88, 89, 90, 91};

// What each command reaches in this scene, in order (log lines and page hooks). The commands
// missing here show nothing in this scene: their condition does not hold or their target is not
// there (no screen recording, no gems, a refused state); other tests cover them.
const std::map<int, std::vector<std::string>> REACHES = {
    {0, {"Button not set! Button"}},
    {1, {"cScreenShotHelper.TakeScreenshot 1"}},
    {2, {"cScreenShotHelper.TakeScreenshot 2"}},
    {7, {"cRateMeManager.PlayerResponse_DoRateMe", "hook OS:RATE_ME_SCREEN"}},
    {8, {"cRateMeManager.PlayerResponse_Later", "hook OS:RATE_ME_SCREEN"}},
    {9,
     {"cUserNotificationManager.PlayerResponse_AllowNotifications", "hide popup ALLOW_NOTIFICATIONS_SCREEN"}},
    {10,
     {"cUserNotificationManager.PlayerResponse_DenyNotifications", "hide popup ALLOW_NOTIFICATIONS_SCREEN"}},
    {12, {}}, // the settings page redraws its switches (tests/interface/screens)
    {13, {SOUND}},
    {14, {"hook IS:SETTINGS_SCREEN"}},
    {15, {}},
    {16, {"hook OS:SETTINGS_SCREEN", "hook IS:CREDITS_SCREEN"}},
    {17, {"hook OS:CREDITS_SCREEN", "hook IS:SETTINGS_SCREEN"}},
    {18, {"agent.DoLogInButtonAction"}},
    {19, {"agent.ShowLeaderboard Main"}},
    {21, {"agent.ShowAchievements"}},
    {22, {}},
    {23, {}},
    {28, {"hide popup NO_AD_POPUP"}},
    {29, {"cNoAdScreen.AttemptToGiveReward"}},
    {30, {}},
    {32, {}},
    {33, {"hook IS:GEM_STORE_SCREEN"}},
    {34, {}},
    {35, {"event OnCurrencyChanged"}},
    {36, {"hook IS:LANGUAGE_SELECT_SCREEN"}},
    {37, {"hook OS:LANGUAGE_SELECT_SCREEN"}},
    {38, {"hook OS:FRAMERATE_OVERLAY_SCREEN", "hook IS:ADVERTS_TEST_SCREEN"}},
    {39, {"hook IS:FRAMERATE_OVERLAY_SCREEN", "hook OS:ADVERTS_TEST_SCREEN"}},
    {40, {"AdFrameworkInterface.ShowInterstitial TestAd"}},
    {41, {"cVideoAdsManager.AttemptToWatchVideo 9 LOADING NOT_SET"}},
    {42, {"cVideoAdsManager.AttemptToWatchVideo 10 LOADING NOT_SET"}},
    {43,
     {"AdFrameworkInterface.ResetInterstitialShownCounter TestAd true",
      "AdFrameworkInterface.SetInterstitialBlockTime 0"}},
    {44, {"cVideoAdsManager.AttemptToWatchVideo 11 LOADING NOT_SET"}},
    {45, {"AdFrameworkInterface.ShowBanner TopBannerTest"}},
    {46, {"AdFrameworkInterface.ShowBanner BottomBannerTest"}},
    {48, {"AdFrameworkInterface.ShowOfferWall ingame"}},
    {49, {"AdFrameworkInterface.SetBannerBlockTime 0"}},
    {52, {"hook IS:FRAMERATE_OVERLAY_SCREEN"}},
    {53, {"hook IS:DEBUG_MENU_SCREEN"}},
    {55, {"hook IS:DEBUG_CONSOLE_SCREEN"}},
    {56, {"hook IS:DEBUG_USER_HISTORY_SCREEN"}},
    {57, {"AdFrameworkInterface.ShowNetworkStatus"}},
    {58, {}},
    {60, {"cVideoAdsManager.AttemptToWatchVideo 4 NONE NOT_SET"}},
    {61, {}},
    {62, {}},
    {63, {}},
    {65, {}},
    {66, {"cRateMeManager.PlayerResponse_DontRateMe", "hook OS:RATE_ME_SCREEN"}},
    {68, {"PrivacyHelper.SetConsentGiven true", "hook OS:PRIVACY_SCREEN"}},
    {69, {"Device: opening https://www.cakeshop-games.example/privacy-policy/"}},
    {70, {"hide popup RATE_ME_SCREEN_TITLE", "hook IS:RATE_ME_SCREEN"}},
    {71, {"cRateMeManager.PlayerResponse_DidNotLike", "hide popup RATE_ME_SCREEN_TITLE"}},
    {72, {"Target framerate: 30"}},
    {73, {"hook OS:FRAMERATE_OVERLAY_SCREEN", "hook IS:AD_LOCATION_SCREEN"}},
    {74, {"hook OS:AD_LOCATION_SCREEN", "hook IS:FRAMERATE_OVERLAY_SCREEN"}},
    {75, {"cDebugAdLocationScreen.Toggle"}},
    {77, {"cVideoAdsManager.AttemptToWatchVideo 2 NONE NOT_SET"}},
    {78, {"cVideoAdsManager.AttemptToWatchVideo 3 NONE NOT_SET"}},
    {79, {"cCrossPromoVideoPlayer.OnButtonPressed"}},
    {80, {"hide popup WELCOME_BACK"}},
    {81, {"hide popup WELCOME_BACK"}},
    {82, {"hide popup NEW_TIER"}},
    {83, {"cScreenShotHelper.TakeScreenshot 83", "cRewardManager.QueueReward 1", "hide popup NEW_TIER"}},
    {84, {"hide popup LEVEL_UP"}},
    {92, {"cUpgradeChancePopupScreen.GiveReward false"}},
    {93, {"cUpgradeChancePopupScreen.WatchVideoAdPressed"}},
    {94, {"cUpgradeChancePopupScreen.OnPurchasePressed"}},
    {96, {}},
    {97, {}},
    {99, {"cSpinnerScreen.OnGemButtonPressed"}},
    {100, {"cVideoAdsManager.AttemptToWatchVideo 7 NONE NOT_SET"}},
    {101, {"hook OS:BANNER_SCREEN"}},
    {102, {"cGemStoreScreen.OnFacebookLikePressed"}},
    {103, {"hide popup UPGRADE_UNLOCKED"}},
    {104, {"hide popup PURCHASE_SUCCESSFUL", "event OnPurchaseSuccessCollected"}},
    {106, {"cVideoAdsManager.AttemptToWatchVideo 4 NONE NOT_SET"}},
    {107, {}},
    {109, {"hide popup UPDATE"}},
    {116, {"PrivacyHelper.SetConsentGiven false", "hook OS:PRIVACY_SCREEN"}},
};

// The screen state the game is in after the command (it starts in LOADING): the bottom-bar
// switches, the gem store and the returns to the title after the level-up and new-tier popups.
const std::map<int, cGameManager::eState> STATE_AFTER = {
    {14, cGameManager::eState::SETTINGS_SCREEN},  {15, cGameManager::eState::TITLE_SCREEN},
    {22, cGameManager::eState::PROFILE_SCREEN},   {23, cGameManager::eState::PROFILE_SCREEN},
    {30, cGameManager::eState::MISSION_SCREEN},   {32, cGameManager::eState::TITLE_SCREEN},
    {33, cGameManager::eState::GEM_STORE_SCREEN}, {34, cGameManager::eState::TITLE_SCREEN},
    {58, cGameManager::eState::TITLE_SCREEN},     {62, cGameManager::eState::STORE_SCREEN},
    {63, cGameManager::eState::TITLE_SCREEN},     {65, cGameManager::eState::TITLE_SCREEN},
    {82, cGameManager::eState::TITLE_SCREEN},     {84, cGameManager::eState::TITLE_SCREEN},
    {96, cGameManager::eState::SPINNER_SCREEN},   {97, cGameManager::eState::TITLE_SCREEN},
    {107, cGameManager::eState::STORE_SCREEN},
};

// Commands that reach nothing observable in this scene, each for its reason.
const std::set<int> QUIET_HERE = {
    11,  // screen recording is not available on this shell
    31,  // no balloon is out: the tap pops nothing
    59,  // no gems account: the balloon's price cannot be paid
    64,  // the game is not on the title screen: refused (its press sound is stopped)
    98,  // no gems account
    108, // not on the title screen; the press is counted in the player record
    // The missions page's buttons: a card's collect button reaches its own card, the others the
    // missions page, and this scene has neither (the missions scenarios press them on the page).
    111,
    112,
    113,
    114,
    115,
    117, // no upgrade-unlock popup: no level to skip
    118, // no upgrade-unlock popup: no level to shorten
    119, // the button sits on no upgrade card
    120, // the button sits on no upgrade card
    121, // no chef message waits for a tap
};

// SetUp prepares only the globals and the event listeners. Each test calls MakeGame itself before
// it presses anything, because the scene, the pages and m_Button do not exist until then.
class ButtonCommandsTest : public PageSceneTest
{
protected:
    static void SetUpTestSuite() { StartHeadlessStandIns(); }
    static void TearDownTestSuite() { NativeServices::Stop(); }

    void SetUp() override
    {
        PageSceneTest::SetUp();
        Paths::SetPersistent(m_Folder.Path());
        Prefs::ResetForTests();
        // Has to stay above the making of the bridge: a value written afterwards would not reach a
        // bridge that has already read its settings.
        Settings::Set("device.has_vibrator", "1");
        m_Bridge = std::make_unique<DesktopBridge>(); // reads the device's settings when made
        // The agent, the video player and the tutorial are plain members of the fixture, and the
        // globals hold only their addresses. TearDown clears the first two so that neither global
        // points into a destroyed fixture.
        GameServices::SetAgent(&m_Agent);
        cCrossPromoVideoPlayer::Instance = &m_CrossPromo;
        Main::FTUEManager = &m_Tutorial;
        // Page transitions are written to the same log as everything else, so one list of lines
        // shows the order of page hooks relative to the other effects.
        // EveryIdRunsTheCommonStepsInOrderThenItsCommand rebuilds the game for each id without
        // subscribing again, so it relies on these listeners outliving the resets.
        for (auto* event :
             {&cGameManager::OnPageTransitionInStarted, &cGameManager::OnPageTransitionOutStarted})
        {
            const char* what = event == &cGameManager::OnPageTransitionInStarted ? "IS" : "OS";
            // The label is captured by value because the listener runs long after this loop's
            // local variable is gone. The pointer itself stays good, as it points to a string
            // literal.
            event->Add(this, 7, [what](ePage page) { Log::Info("hook {}:{}", what, cPage::PageName(page)); });
        }
        cEventManager::OnPurchaseSuccessCollected.Add(this, 7,
                                                      [] { Log::Info("event OnPurchaseSuccessCollected"); });
        cEventManager::OnCurrencyChanged.Add(this, 7,
                                             [](cCurrencyManager::eCurrencies, const std::string&)
                                             { Log::Info("event OnCurrencyChanged"); });
    }

    void TearDown() override
    {
        // The listeners are registered under this fixture's address, so they must go before the
        // fixture does; a later event would otherwise call in on behalf of a dead owner.
        cEventManager::OnPurchaseSuccessCollected.RemoveAll(this);
        cEventManager::OnCurrencyChanged.RemoveAll(this);
        GameServices::SetAgent(nullptr);
        cCrossPromoVideoPlayer::Instance = nullptr;
        PageSceneTest::TearDown();
        // Settings and preferences are global, so values such as the vibrator flag or a changed
        // website would otherwise carry over into the next test.
        Settings::Clear();
        Prefs::ResetForTests();
    }

    // The whole cast a command may reach, then the pages; returns the test button on the title page.
    void MakeGame()
    {
        m_Scene->CreateObject("UICamera")->AddComponent<cScreenShotHelper>();
        // Created inactive, so the components can be added and configured in peace; they come
        // alive together at SetActive(true) below. A field that matters at wake-up, like the audio
        // manager's auto-attach flag, must be set before that call.
        GameObject* services = m_Scene->CreateObject("Services", false);
        services->AddComponent<cSaveDataComponent_Player>();
        services->AddComponent<cRateMeManager>();
        services->AddComponent<cUserNotificationManager>();
        services->AddComponent<ZovApp>();
        services->AddComponent<cSettingsScreen>();
        services->AddComponent<cNoAdScreen>();
        services->AddComponent<cVideoAdsManager>();
        services->AddComponent<cMergeItemsManager>();
        services->AddComponent<cPurchaseSuccessfulScreen>();
        services->AddComponent<cNewTierScreen>();
        services->AddComponent<cLevelUpScreen>();
        services->AddComponent<cUpgradeChancePopupScreen>();
        services->AddComponent<cSpinnerScreen>();
        services->AddComponent<cBannerScreen>();
        services->AddComponent<cGemStoreScreen>();
        services->AddComponent<cStoreScreen>();
        services->AddComponent<cFTUEScreen>();
        services->AddComponent<cDebugAdLocationScreen>();
        services->AddComponent<cRewardManager>();
        services->AddComponent<cQualityManager>();
        services->AddComponent<cCurrencyManager>();
        services->AddComponent<cUIBackButtonManager>();
        services->AddComponent<cPopupManager>();
        // No sound table: every sound logs that it was not loaded, which shows each attempt.
        auto* audio = services->AddComponent<cAudioManager>();
        audio->m_AutoAttachToAudioListener = false;
        services->SetActive(true);

        GameObject* haptics = m_Scene->CreateObject("Haptics", false);
        auto* output = haptics->AddComponent<iOSHapticFeedback>();
        // The bridge and the haptic table are handed over while the object is still inactive, so
        // both are in place before either component starts. Without this output no press would
        // write the haptic line that the tests look for.
        output->SetBridge(m_Bridge.get());
        haptics->AddComponent<cHapticFeedbackManager>()->m_HapticInfos =
            cHapticFeedbackManager::DefaultTable();
        haptics->SetActive(true);

        // The pages this scene knows. A command that opens a page missing from the list has
        // nothing to show, so a new row in REACHES that expects a page hook usually needs its page
        // added here too.
        std::vector<cUIManager::sPageResource> order;
        for (ePage page :
             {ePage::TITLE_SCREEN, ePage::SETTINGS_SCREEN, ePage::CREDITS_SCREEN,
              ePage::LANGUAGE_SELECT_SCREEN, ePage::FRAMERATE_OVERLAY_SCREEN, ePage::ADVERTS_TEST_SCREEN,
              ePage::AD_LOCATION_SCREEN, ePage::DEBUG_MENU_SCREEN, ePage::DEBUG_CONSOLE_SCREEN,
              ePage::DEBUG_USER_HISTORY_SCREEN, ePage::RATE_ME_SCREEN, ePage::PRIVACY_SCREEN,
              ePage::BANNER_SCREEN, ePage::GEM_STORE_SCREEN,
              // The screens the bottom bar enters: the game moves to a screen only when its page is there.
              ePage::STORE_SCREEN, ePage::MISSION_SCREEN, ePage::PLAYER_PROFILE_SCREEN,
              ePage::BONUS_INCOME_SCREEN, ePage::SPINNER_SCREEN})
        {
            order.push_back(Entry(page));
        }
        // Popups are shown through pages of their own, so each valid popup gets one. Taking them
        // from ValidPopups means a newly added popup is covered without touching this list.
        for (cPopupManager::ePopup popup : cPopupManager::ValidPopups())
        {
            order.push_back(Entry(cPopupManager::GetPageForPopup(popup)));
        }
        // The list is moved into the UI and must not be used after this line.
        m_UI = MakeUI(std::move(order));
        m_Title = m_UI->TryGetPage(ePage::TITLE_SCREEN);
        // The test button is found by its initial id, NOT_SET. The lookup has to happen before the
        // first Press, which overwrites that id; from then on the tests keep to the stored
        // pointer.
        m_Button = m_Title->TryGetButton(B::NOT_SET);
    }

    // Presses the title page's button with an id and returns the log lines of the press.
    std::vector<std::string> Press(B id)
    {
        // One button plays every command in turn: only its id changes between presses.
        // ButtonPressed is called directly, past the touch input and the page lock, which is why
        // presses work here although the title page has not been shown.
        m_Button->m_Button = id;
        // The capture starts after the scene is built and ends with this call, so the returned
        // lines hold only what the press logged while it ran. Effects that need further frames do
        // not appear in them.
        Log::Capture log;
        m_Button->ButtonPressed();
        std::vector<std::string> lines;
        for (const auto& [level, line] : log.Lines())
        {
            lines.push_back(line);
        }
        return lines;
    }

    // Gives the index of the first line at or after from that contains text, or -1 if there is
    // none. The match is on a part of the line, so a short text can also hit a longer line. A
    // negative from counts as 0.
    static int IndexOf(const std::vector<std::string>& lines, const std::string& text, int from = 0)
    {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        {
            if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos)
            {
                return i;
            }
        }
        return -1;
    }

    TempFolder m_Folder;
    std::unique_ptr<DesktopBridge> m_Bridge;
    RecordingAgent m_Agent;
    cCrossPromoVideoPlayer m_CrossPromo;
    cFTUEManager m_Tutorial;
    // Borrowed pointers into the current scene. They go stale when the world is reset, and
    // MakeGame sets them again.
    cUIManager* m_UI = nullptr;
    cPage* m_Title = nullptr;
    cButton* m_Button = nullptr;
};

TEST_F(ButtonCommandsTest, TheTableHoldsEveryIdOnceInOrder)
{
    const auto& table = cButtonCommands::Table();
    // Stops the test here on a wrong size, since the loop below takes its bounds from the table
    // and would say nothing about missing ids.
    ASSERT_EQ(table.size(), static_cast<std::size_t>(B::COUNT));
    std::set<std::string> names;
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const cButtonCommands::sEntry& entry = table[i];
        SCOPED_TRACE(i);
        // A row's position must equal its id, so that row 26 holds id 26. This catches swapped,
        // repeated and skipped rows alike.
        EXPECT_EQ(static_cast<std::size_t>(entry.m_Button), i);
        EXPECT_EQ(entry.m_bReserved, RESERVED.count(static_cast<int>(i)) == 1);
        if (entry.m_bReserved)
        {
            EXPECT_EQ(entry.m_Command, nullptr);
            // A reserved id has no name, so its number stands in: id 26 is called "26". This works
            // in one direction only, as the last check of this test shows: parsing "26" gives no
            // button.
            EXPECT_EQ(cButton::ButtonName(entry.m_Button), std::to_string(i));
            continue;
        }
        // insert reports false in second when the name is already in the set, so two ids sharing a
        // name fail here. A shared name would make parsing ambiguous.
        EXPECT_TRUE(names.insert(entry.m_sName).second) << entry.m_sName;
        EXPECT_EQ(cButton::ButtonName(entry.m_Button), entry.m_sName);
        EXPECT_EQ(cButton::ParseButton(entry.m_sName), entry.m_Button);
        EXPECT_EQ(entry.m_Command == nullptr, FEEDBACK_ONLY.count(static_cast<int>(i)) == 1);
        // Just one entry goes without the automatic tick and just one without the automatic press
        // sound: the switches for those very effects. Their commands give the feedback themselves,
        // after the setting has changed.
        EXPECT_EQ(entry.m_bHapticTick, entry.m_Button != B::SETTINGS_HAPTICS_TOGGLE);
        EXPECT_EQ(entry.m_bPressSound, entry.m_Button != B::TOGGLE_SFX);
    }
    // COUNT is the first value past the end and -1 lies before the start; both must give null and
    // not a neighbouring row. COUNT is also not a name that can be parsed.
    EXPECT_EQ(cButtonCommands::Find(B::COUNT), nullptr);
    EXPECT_EQ(cButtonCommands::Find(static_cast<B>(-1)), nullptr);
    EXPECT_EQ(cButton::ParseButton("COUNT"), std::nullopt);
    EXPECT_EQ(cButton::ParseButton("26"), std::nullopt);
}

// Every id pressed once, each on a fresh game: the common steps in order (haptic tick, press sound,
// touch reset, idle timer), then what the command reaches; reserved ids and the ids without a
// command of their own give the common steps and nothing else.
TEST_F(ButtonCommandsTest, EveryIdRunsTheCommonStepsInOrderThenItsCommand)
{
    for (int id = 0; id < static_cast<int>(B::COUNT); ++id)
    {
        SCOPED_TRACE("id " + std::to_string(id) + " " + cButton::ButtonName(static_cast<B>(id)));
        // The world and the globals are emptied first, then the game manager, input and tutorial
        // are put back, and only then are the scene and its cast built. MakeGame needs the new
        // m_Scene, and presses need the globals, so the order of this block matters.
        World::Reset();
        Main::Reset();
        m_Game = std::make_unique<cGameManager>();
        Main::GameManager = m_Game.get();
        Main::InputManager = &m_Input;
        Main::FTUEManager = &m_Tutorial;
        // A preference stored by an earlier id, such as the battery saver, would otherwise decide
        // what a later id does.
        Prefs::DeleteAll();
        m_Scene = World::Get().CreateScene("Main");
        MakeGame();
        const B button = static_cast<B>(id);
        m_Input.m_bPressed = true; // a touch of the game view in progress, which the press forgets
        const std::vector<std::string> lines = Press(button);

        const int haptic = IndexOf(lines, HAPTIC);
        const int sound = IndexOf(lines, SOUND);
        // The touch reset writes no line: the press it forgot shows that it ran.
        const int idle = IndexOf(lines, IDLE_TIMER);
        // Everything below splits the log at this index. If the line were missing, -1 would make
        // the whole log count as the command's own output. The assertion leaves the test function,
        // so the ids after a failing one are not tried.
        ASSERT_GE(idle, 0);
        EXPECT_FALSE(m_Input.m_bPressed);
        if (button == B::SETTINGS_HAPTICS_TOGGLE)
        {
            EXPECT_EQ(haptic, -1); // no tick of its own press; switching haptics off gives none
            EXPECT_GE(sound, 0);
            EXPECT_LT(sound, idle);
        }
        else if (button == B::TOGGLE_SFX)
        {
            EXPECT_GE(haptic, 0);
            EXPECT_LT(haptic, idle);
            // IndexOf gives the first match, so a sound index beyond the idle timer also shows
            // that no press sound was attempted before it.
            EXPECT_GT(sound, idle); // only after the toggle
        }
        else
        {
            // Together with the loop below this fixes the exact layout for an ordinary button:
            // haptic at 0, sound at 1, idle timer at 2. For the two switches one of the first two
            // lines is absent, so the idle timer sits at 1.
            EXPECT_EQ(haptic, 0);
            EXPECT_GT(sound, haptic);
            EXPECT_LT(sound, idle);
        }
        // Nothing else comes before the touch reset and the idle timer.
        for (int i = 0; i < idle; ++i)
        {
            EXPECT_TRUE(i == haptic || i == sound)
                << "before the common steps ended: " << lines[static_cast<std::size_t>(i)];
        }

        // An id without a row must leave the game in LOADING. Id 14 ends in SETTINGS_SCREEN, while
        // id 16 swaps two pages and still leaves the state alone. Names are compared instead of
        // values so that a failure is readable.
        const auto state = STATE_AFTER.find(id);
        EXPECT_EQ(cGameManager::StateName(m_Game->m_State),
                  cGameManager::StateName(state != STATE_AFTER.end() ? state->second
                                                                     : cGameManager::eState::LOADING));

        // What follows the common steps.
        std::vector<std::string> after(lines.begin() + idle + 1, lines.end());
        // Three cases. A row with texts wants them in order and tolerates other lines. An empty
        // row, like id 12, accepts whatever is logged. An id with no row may log nothing at all
        // after the common steps.
        auto reaches = REACHES.find(id);
        if (reaches != REACHES.end())
        {
            int at = -1;
            for (const std::string& expected : reaches->second)
            {
                // Each search starts one line past the previous hit. For id 43, if the first text
                // is found at 0, the second is looked for from 1, so a reversed pair fails. When a
                // text is missing, found is -1 and at keeps its value, so the remaining texts are
                // still checked.
                const int found = IndexOf(after, expected, at + 1);
                EXPECT_GT(found, at) << "missing, or out of order: " << expected;
                at = std::max(at, found);
            }
        }
        else
        {
            // Makes a new command declare itself: an id that is in none of the maps and sets fails
            // here even if it logs nothing.
            EXPECT_TRUE(RESERVED.count(id) == 1 || FEEDBACK_ONLY.count(id) == 1 || QUIET_HERE.count(id) == 1)
                << "a command without an expectation";
            for (const std::string& line : after)
            {
                ADD_FAILURE() << "unexpected: " << line;
            }
        }
    }
}

TEST_F(ButtonCommandsTest, AnIdOutsideTheTableGetsTheFeedbackAndNoCommand)
{
    MakeGame();
    m_Input.m_bPressed = true;
    const std::vector<std::string> lines = Press(static_cast<B>(200));
    EXPECT_EQ(lines.size(),
              3u); // the haptic tick, the press sound, the idle timer (the touch reset is silent)
    // With three lines in total and the idle timer at index 2, there is no room for output from a
    // command.
    EXPECT_EQ(IndexOf(lines, IDLE_TIMER), 2);
    EXPECT_FALSE(m_Input.m_bPressed);
}

TEST_F(ButtonCommandsTest, TheHapticsSwitchTicksOnlyWhenHapticsComeBackOn)
{
    MakeGame();
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    ASSERT_NE(player, nullptr);
    std::vector<std::string> lines = Press(B::SETTINGS_HAPTICS_TOGGLE);
    EXPECT_TRUE(player->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED));
    // The switch has to change two places: the player record, which keeps the choice, and the live
    // haptic output, which obeys it. Both are checked after each press.
    EXPECT_TRUE(iOSHapticFeedback::Instance()->m_bHapticSettingDisabled);
    EXPECT_EQ(IndexOf(lines, HAPTIC), -1);
    lines = Press(B::SETTINGS_HAPTICS_TOGGLE);
    EXPECT_FALSE(player->GetPlayerSetting(cSaveDataPlayer::ePlayerSettings::PLAYER_HAS_HAPTIC_DISABLED));
    EXPECT_FALSE(iOSHapticFeedback::Instance()->m_bHapticSettingDisabled);
    // The table turns off the automatic tick for this button, so a tick after the idle timer can
    // only come from the command, once haptics work again.
    EXPECT_GT(IndexOf(lines, HAPTIC), IndexOf(lines, IDLE_TIMER)); // the one tick: haptics are back
    // The search resumes one line after the first tick and must find no second one.
    EXPECT_EQ(IndexOf(lines, HAPTIC, IndexOf(lines, HAPTIC) + 1), -1);
    // While off, no press ticks at all.
    Press(B::SETTINGS_HAPTICS_TOGGLE);
    // This button has its automatic tick enabled in the table, so its silence here is due to the
    // player's setting alone.
    lines = Press(B::FB_INVITE);
    EXPECT_EQ(IndexOf(lines, HAPTIC), -1);
}

TEST_F(ButtonCommandsTest, TheMusicAndSoundSwitchesFlipThePlayerSettings)
{
    MakeGame();
    cSaveDataPlayer* player = Main::SaveDataPlayer();
    using S = cSaveDataPlayer::ePlayerSettings;
    Press(B::TOGGLE_MUSIC);
    // The stored flags say disabled, the audio manager's questions say enabled, so the two
    // expectations are opposite after each press.
    EXPECT_TRUE(player->GetPlayerSetting(S::PLAYER_HAS_DISBLED_AUDIO));
    EXPECT_FALSE(Main::AudioManager->IsMusicEnabled());
    Press(B::TOGGLE_MUSIC);
    EXPECT_FALSE(player->GetPlayerSetting(S::PLAYER_HAS_DISBLED_AUDIO));
    EXPECT_TRUE(Main::AudioManager->IsMusicEnabled());
    Press(B::TOGGLE_SFX);
    EXPECT_TRUE(player->GetPlayerSetting(S::PLAYER_HAS_DISBLED_SFX));
    EXPECT_FALSE(Main::AudioManager->IsAudioEnabled());
    Press(B::TOGGLE_SFX);
    EXPECT_TRUE(Main::AudioManager->IsAudioEnabled());
}

TEST_F(ButtonCommandsTest, TheBatterySaverFlipsItsPreferenceAndTheFrameRate)
{
    MakeGame();
    // A missing key counts as off, just like a stored 0. The check makes sure the first press
    // below switches the saver on.
    ASSERT_FALSE(Prefs::HasKey(cQualityManager::PREFS_KEY_BATTERY_SAVER) &&
                 Prefs::GetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER) != 0);
    Press(B::SETTINGS_TOGGLE_BATTERY_SAVER);
    EXPECT_EQ(Prefs::GetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER, -1), 1);
    Press(B::SETTINGS_TOGGLE_BATTERY_SAVER);
    // The default of -1 tells a stored 0 from a key that is not there: switching off must write 0,
    // not delete the preference.
    EXPECT_EQ(Prefs::GetInt(cQualityManager::PREFS_KEY_BATTERY_SAVER, -1), 0);
}

TEST_F(ButtonCommandsTest, TheShopOpensOnItsTabAndOnlyTheCakeButtonGivesWayToTheBanner)
{
    using eState = cGameManager::eState;
    MakeGame();
    // A value that neither button sets, so the 0 after the press must have been written by the
    // command.
    Main::StoreScreen->m_nTabToOpenOn = 5;
    Press(B::STORE_ENTER);
    EXPECT_EQ(Main::StoreScreen->m_nTabToOpenOn, 0);
    EXPECT_EQ(m_Game->m_State, eState::STORE_SCREEN);
    Press(B::STORE_ENTER_LIKES);
    EXPECT_EQ(Main::StoreScreen->m_nTabToOpenOn, 1);
    // Back to the title, so that a refused press can be recognised by the state staying there;
    // from STORE_SCREEN a refused STORE_ENTER would look the same as an accepted one.
    m_Game->StartState(eState::TITLE_SCREEN);
    m_UI->ShowPage(ePage::BANNER_SCREEN);
    for (B refused : {B::STORE_ENTER, B::PROFILE_SCREEN_ENTER, B::MISSION_SCREEN_ENTER, B::GEM_STORE_ENTER})
    {
        Press(refused);
        EXPECT_EQ(m_Game->m_State, eState::TITLE_SCREEN) << cButton::ButtonName(refused);
    }
    // The refusal must come before the tab is chosen. STORE_ENTER would have set 0, so the 1 left
    // by the earlier press shows that it touched nothing.
    EXPECT_EQ(Main::StoreScreen->m_nTabToOpenOn, 1);
    Press(B::STORE_ENTER_LIKES);
    EXPECT_EQ(m_Game->m_State, eState::STORE_SCREEN);
}

TEST_F(ButtonCommandsTest, SettingsLeaveGoesToTheProfileAndAPressForTheCurrentStateChangesNothing)
{
    using eState = cGameManager::eState;
    MakeGame();
    Press(B::SETTINGS_SCREEN_ENTER);
    ASSERT_EQ(m_Game->m_State, eState::SETTINGS_SCREEN);
    Press(B::SETTINGS_SCREEN_LEAVE);
    EXPECT_EQ(m_Game->m_State, eState::PROFILE_SCREEN);
    m_Game->StartState(eState::SETTINGS_SCREEN);
    // Lets the page transitions of the earlier steps run out before the hooks are cleared;
    // otherwise a late one could be mistaken for an effect of the next press.
    Frames(20);
    m_Hooks.clear();
    const std::vector<std::string> lines = Press(B::SETTINGS_SCREEN_ENTER); // already there
    EXPECT_GE(IndexOf(lines, HAPTIC), 0);                                   // the feedback still comes
    EXPECT_TRUE(m_Hooks.empty());
    EXPECT_EQ(m_Game->m_State, eState::SETTINGS_SCREEN);
}

TEST_F(ButtonCommandsTest, APressWhileTheGameChangesStateIsDroppedWithoutFeedback)
{
    MakeGame();
    // A running transition timer drops the press before the common steps, so not even the haptic
    // line is logged.
    m_Game->m_TransitionTimer = 1.0f;
    EXPECT_TRUE(Press(B::STORE_ENTER).empty());
    EXPECT_EQ(m_Game->m_State, cGameManager::eState::LOADING);
    m_Game->m_TransitionTimer = 0.0f;
    // The same button works once the timer is back at 0, which shows that the timer alone caused
    // the silence above.
    EXPECT_FALSE(Press(B::STORE_ENTER).empty());
}

TEST_F(ButtonCommandsTest, TheBonusIncomeEntryIsRefusedOffTheTitleScreenAndStopsItsPressSound)
{
    MakeGame();
    // An audio manager with the press sound in its table: the refusal stops the sound that step 3
    // started.
    AudioSystem::Get().UseBackend(std::make_unique<SilentBackend>(), 64);
    GameObject* object = m_Scene->CreateObject("Audio2", false);
    auto* audio = object->AddComponent<cAudioManager>();
    audio->m_SoundsList = {{"Button", cAudioManager::eSound::BUTTON_PRESS, cAudioManager::eGroup::NONE,
                            "audio/sfx/button_press.json", false, 0.0f, true, 1.0f}};
    audio->m_AutoAttachToAudioListener = false;
    object->SetActive(true);
    Frames(1);
    // Without a loaded sound the check after the press would pass for the wrong reason, as a sound
    // that cannot play is never playing.
    ASSERT_TRUE(audio->IsSoundLoaded(cAudioManager::eSound::BUTTON_PRESS));
    Press(B::BONUS_INCOME_ENTER);
    EXPECT_FALSE(audio->IsSoundPlaying(cAudioManager::eSound::BUTTON_PRESS));
    EXPECT_EQ(m_Game->m_State, cGameManager::eState::LOADING);
    // The counterpart: a press that is not refused leaves the same sound playing, so the silence
    // above comes from the refusal and not from the setup.
    Press(B::FB_INVITE);
    EXPECT_TRUE(audio->IsSoundPlaying(cAudioManager::eSound::BUTTON_PRESS));
    AudioSystem::Reset();
}

TEST_F(ButtonCommandsTest, TheQuickBuyLockCountsEveryPress)
{
    MakeGame();
    Press(B::QB_DISABLED);
    Press(B::QB_DISABLED);
    // The game is still in LOADING here, so the count goes up even off the title screen. The
    // player record is new in this scene and starts from 0.
    EXPECT_EQ(Main::SaveDataPlayer()->GetQuickBuyButtonPressedWithoutEnoughCoinsCount(), 2);
}

TEST_F(ButtonCommandsTest, ThePrivacyPolicyOpensOnlyAnHttpsAddress)
{
    MakeGame();
    Settings::Set("app.website", "https://cakes.example.org/");
    EXPECT_GE(
        IndexOf(Press(B::SHOW_PRIVACY_POLICY), "Device: opening https://cakes.example.org/privacy-policy/"),
        0);
    // The setting is changed after the scene is built and the next press already follows it, so
    // the address is read at each press. The refusal must both open nothing and say why.
    Settings::Set("app.website", "file:///etc");
    const std::vector<std::string> lines = Press(B::SHOW_PRIVACY_POLICY);
    EXPECT_EQ(IndexOf(lines, "Device: opening"), -1);
    EXPECT_GE(IndexOf(lines, "is not an https address"), 0);
}

TEST_F(ButtonCommandsTest, AClosingButtonClosesItsPopupAndTheNextOneComes)
{
    MakeGame();
    cPopupManager* popups = Main::PopupManager;
    popups->TryShowPopup(cPopupManager::ePopup::LEVEL_UP, true, false);
    popups->TryShowPopup(cPopupManager::ePopup::NEW_TIER, true, false);
    Press(B::LEVEL_UP_EXIT);
    // No frames are stepped between the press and this check, so closing one popup must bring up
    // the waiting one within the press itself.
    EXPECT_TRUE(popups->IsPopupShown(cPopupManager::ePopup::NEW_TIER));
    Press(B::NEW_TIER_EXIT);
    EXPECT_FALSE(popups->IsAnyPopupShown());
}

TEST_F(ButtonCommandsTest, ATapOnAShownPagesButtonRunsItsCommandThroughTheRealInputPath)
{
    MakeGame();
    m_Button->m_Button = B::SHOW_LEADERBOARDS;
    m_UI->ShowPage(ePage::TITLE_SCREEN);
    // Taken after the page is shown, and in screen coordinates, because the pushed touches below
    // go through the hit test that Press bypasses.
    const Vec2 centre = m_Button->GetGameObject()->GetComponent<RectTransform>()->ScreenRect().Center();
    Log::Capture log;
    Input::Push(0, Input::ePhase::DOWN, centre); // still entering: locked
    Frames(1);
    Input::Push(0, Input::ePhase::UP, centre);
    Frames(1);
    EXPECT_FALSE(log.Contains("agent.ShowLeaderboard"));
    Frames(10);
    Input::Push(0, Input::ePhase::DOWN, centre);
    Frames(1);
    Input::Push(0, Input::ePhase::UP, centre);
    Frames(1);
    // The capture spans both taps. Exactly one call means the tap made during the entrance was
    // dropped for good and not kept for when the page unlocked.
    EXPECT_EQ(log.Count("agent.ShowLeaderboard Main"), 1);
}

TEST_F(ButtonCommandsTest, TheBackKeyReachesOnlyAnActiveInteractableButtonWhileNoPageMoves)
{
    MakeGame();
    cUIBackButtonManager* back = Main::BackButtonManager;
    ASSERT_NE(back, nullptr);
    m_Button->m_Button = B::SHOW_LEADERBOARDS;
    m_Button->m_RespondToBackButton = true;
    EXPECT_FALSE(m_Button->BackButtonPressed()); // its page is hidden
    m_UI->ShowPage(ePage::TITLE_SCREEN);         // the button wakes and registers
    // Waking must register the button once only; a second entry would offer it the back key twice.
    EXPECT_EQ(std::count(back->m_ButtonContainers.begin(), back->m_ButtonContainers.end(), m_Button), 1);
    EXPECT_FALSE(m_Button->BackButtonPressed()); // the page is still entering (and locked)
    Frames(10);
    {
        Log::Capture log;
        EXPECT_TRUE(m_Button->BackButtonPressed());
        // The back key goes through the same common steps as a tap, so the player gets the tick
        // here too.
        EXPECT_TRUE(log.Contains(HAPTIC));
        EXPECT_TRUE(log.Contains("agent.ShowLeaderboard Main"));
    }
    m_UI->ShowPage(ePage::SETTINGS_SCREEN); // another page moving
    EXPECT_FALSE(m_Button->BackButtonPressed());
    // Waits until no page moves, so that the next refusal has one possible cause. From here each
    // condition is broken alone and restored before the next one is tried.
    Frames(10);
    m_Button->m_ButtonComponent->SetInteractable(false);
    EXPECT_FALSE(m_Button->BackButtonPressed());
    m_Button->m_ButtonComponent->SetInteractable(true);
    m_Button->m_RespondToBackButton = false;
    EXPECT_FALSE(m_Button->BackButtonPressed());
    m_Button->m_RespondToBackButton = true;
    m_UI->HidePage(ePage::TITLE_SCREEN);
    Frames(10);
    // Once its page has gone the button must leave the list, so the back key is not offered to
    // something the player cannot see.
    EXPECT_TRUE(std::find(back->m_ButtonContainers.begin(), back->m_ButtonContainers.end(), m_Button) ==
                back->m_ButtonContainers.end());
}

// The groups of rows fit together: each id is given by exactly one of them, so no group's row
// silently hides another's.
TEST(ButtonCommandGroupsTest, EveryIdIsGivenByExactlyOneGroup)
{
    // Opened before Assemble runs, because a clash between groups is reported only as a log line.
    // Assemble is called directly instead of Table so that the building happens inside this
    // capture.
    Log::Capture log;
    const std::array<cButtonCommands::sEntry, cButtonCommands::COUNT> table = cButtonCommands::Assemble();
    for (const auto& [level, line] : log.Lines())
    {
        ADD_FAILURE() << line;
    }
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        // A clean log is not enough: each row must also have landed in the slot of its own id.
        EXPECT_EQ(static_cast<std::size_t>(table[i].m_Button), i);
    }
}
} // namespace
