/*
 * Tests a set of small interface components, each built by hand in a bare UI scene and checked for
 * what it shows or switches. Where start-up code depends on settings, the object is created
 * switched off, given its components and values, and only then switched on. Components reach the
 * player record, managers and events through global state, which the fixture resets around each
 * test. Changes are then driven by running a frame, raising an event or calling the component
 * directly. The link tests add the native services and read back the calls recorded in the
 * device's journal.
 */
#include "core/utils/cLocalization.h"
#include "core/utils/cTransform.h"
#include "interface/pages/TMP_LinkHandler.h"
#include "interface/pages/cAnimEventTurnOff.h"
#include "interface/pages/cNonDrawingGraphic.h"
#include "interface/pages/cNormalisedImage.h"
#include "interface/pages/cOnEnable.h"
#include "interface/pages/cProgressBar.h"
#include "interface/pages/cSlider.h"
#include "interface/pages/cTextUpdater.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/savedata/cSaveDataComponent_Player.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "features/upgrades/cUpgradeManager.h"
#include "features/xp/cXPManager.h"
#include "interface/presentation/cQualityManager.h"
#include "native/NativeServices.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempFolder.h"

using eText = cTextUpdater::eText;
using ePlayerSettings = cSaveDataPlayer::ePlayerSettings;

class SmallComponentsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // These globals outlive a test, so they are cleared on the way in as well; the test that
        // expects no player record depends on it.
        Main::Reset();
        cEventManager::Reset();
        cLocalization::Reset();
    }
    void TearDown() override
    {
        UiTest::TearDown();
        Main::Reset();
        cEventManager::Reset();
        // Undoes Clock::Set, which would otherwise leave a test's chosen time in force for the
        // tests that run after it.
        Clock::UseSystem();
    }

    cSaveDataPlayer& MakePlayer()
    {
        // The dereference below relies on the component publishing its record through Main as soon
        // as it is added, without a frame in between. The reference is to that shared record, so
        // writes through it are what the components under test read.
        m_Scene->CreateObject("SaveDataManager")->AddComponent<cSaveDataComponent_Player>();
        return *Main::SaveDataPlayer();
    }

    // A label with a text updater of a type, made switched off so its settings apply at creation.
    cTextUpdater* MakeText(eText type, bool updateEveryFrame = false)
    {
        GameObject* object = m_Scene->CreateObject("Label", false);
        // The updater's m_Text is not assigned here, yet the tests read it, so the label has to
        // sit on the same object for the updater to find.
        object->AddComponent<Text>();
        auto* text = object->AddComponent<cTextUpdater>();
        text->m_TextType = type;
        // When this stays false, a later change of the data shows only after an explicit
        // RefreshText, as the settings test does.
        text->m_bUpdateEnabled = updateEveryFrame;
        object->SetActive(true);
        return text;
    }
};

// The hours part appears only when it is not zero: 3599 gives "59:59" and 3600 gives "01:00:00".
// Hours wrap at a day, so 90000 seconds, which is 25 hours, reads "01:00:00". Fractions are cut
// off rather than rounded (59.7 gives 59), and negative time reads as zero.
TEST_F(SmallComponentsTest, TheCountdownShowsHoursOfTheDayMinutesAndSeconds)
{
    struct Case
    {
        double m_fSeconds;
        const char* m_sText;
    };
    const Case cases[] = {{3903.0, "01:05:03"},  {3599.0, "59:59"}, {0.0, "00:00"},      {-12.0, "00:00"},
                          {90000.0, "01:00:00"}, {59.7, "00:59"},   {3600.0, "01:00:00"}};
    std::string out;
    for (const Case& c : cases)
    {
        cTextUpdater::FormatCountdown(c.m_fSeconds, out);
        EXPECT_EQ(out, c.m_sText) << c.m_fSeconds;
    }
}

TEST_F(SmallComponentsTest, TheBonusIncomeTextCountsDownToTheSavedEnd)
{
    // A set clock keeps the remaining time predictable: the end is saved 3903 seconds ahead, which
    // is 1 hour, 5 minutes and 3 seconds.
    Clock::Set(1767268800.0);
    cSaveDataPlayer& player = MakePlayer();
    const std::int32_t steps[] = {60};
    player.AddBonusIncomeTime(3903, steps);
    cTextUpdater* text = MakeText(eText::BONUS_INCOME_TIME, true);
    Frame();
    // Only hours and minutes are compared, so the check does not depend on the exact second shown.
    EXPECT_EQ(text->m_Text->GetText().substr(0, 5), "01:05");
}

TEST_F(SmallComponentsTest, TheSettingsTextsFollowThePlayersSwitches)
{
    cSaveDataPlayer& player = MakePlayer();
    cTextUpdater* music = MakeText(eText::SETTINGS_MUSIC);
    cTextUpdater* sfx = MakeText(eText::SETTINGS_SFX);
    cTextUpdater* replay = MakeText(eText::SETTINGS_REPLAYKIT);
    Frame();
    EXPECT_EQ(music->m_Text->GetText(), "On");
    EXPECT_EQ(sfx->m_Text->GetText(), "On");
    EXPECT_EQ(replay->m_Text->GetText(), "N/A");

    // The audio setting stores the disabled state, so true turns the music text to "Off". The
    // sound effects text has to stay "On", which shows that the two do not share a switch.
    player.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_DISBLED_AUDIO, true);
    player.SetPlayerSetting(ePlayerSettings::PLAYER_HAS_ENABLED_REPLAYKIT, true);
    music->RefreshText();
    sfx->RefreshText();
    replay->RefreshText();
    EXPECT_EQ(music->m_Text->GetText(), "Off");
    EXPECT_EQ(sfx->m_Text->GetText(), "On");
    EXPECT_EQ(replay->m_Text->GetText(), "N/A"); // no screen recording, whatever the setting holds
}

TEST_F(SmallComponentsTest, TextsDoNothingBeforeThePlayerRecordExists)
{
    // Updating every frame is switched on so that the frame below really attempts a refresh;
    // without it the text could stay unchanged for the wrong reason.
    cTextUpdater* music = MakeText(eText::SETTINGS_MUSIC, true);
    music->m_Text->SetText("unchanged");
    Frame();
    EXPECT_EQ(music->m_Text->GetText(), "unchanged");
}

TEST_F(SmallComponentsTest, ATextWithoutATypeLogsAndIsNeitherRegisteredNorRefreshed)
{
    MakePlayer();
    // The capture has to exist before the object is switched on, because the message is logged
    // during activation.
    Log::Capture capture;
    GameObject* object = m_Scene->CreateObject("PriceLabel", false);
    object->AddComponent<Text>();
    auto* text = object->AddComponent<cTextUpdater>();
    text->m_bAccesFromManager = true;
    object->SetActive(true);
    EXPECT_TRUE(capture.Contains("Text type not set!PriceLabel"));
    // Setting a number directly still works without a type. The frame that follows must leave
    // "12,345" alone, since there is no type to refresh from.
    text->SetFormattedNumber(12345);
    EXPECT_EQ(text->m_Text->GetText(), "12,345");
    Frame();
    EXPECT_EQ(text->m_Text->GetText(), "12,345");
}

// The fill does not start at zero: it runs from 0.173 to 1. With 5 of 10 points the bar stands at
// 0.173 + 0.827 * 0.5 = 0.5865, and with no points at 0.173.
TEST_F(SmallComponentsTest, TheXPBarStartsAtItsMinimumFill)
{
    cSaveDataPlayer& player = MakePlayer();
    player.m_Level = 4;
    player.m_Xp = 5;
    auto* xp = m_Scene->CreateObject("XPManager")->AddComponent<cXPManager>();
    // The manager and its level table must be in place before the bar is switched on, because the
    // fill is checked straight after activation with no frame run.
    Main::XPManager = xp;
    xp->m_XPData.m_Levels.assign(6, cXPLevel{});
    for (cXPLevel& level : xp->m_XPData.m_Levels)
    {
        level.m_XP = 10; // half way through level 4
    }

    GameObject* object = m_Scene->CreateObject("XPBar", false);
    auto* label = object->AddComponent<Text>();
    auto* slider = object->AddComponent<Slider>();
    auto* bar = object->AddComponent<cProgressBar>();
    bar->m_Type = cProgressBar::eType::XP;
    bar->m_Text = label;
    bar->m_Slider = slider;
    object->SetActive(true);
    EXPECT_NEAR(slider->Value(), 0.5865f, 1e-4f);
    EXPECT_EQ(label->GetText(), "5");

    player.m_Xp = 0;
    // Writing m_Xp directly tells nobody, so the event is raised by hand to make the bar read the
    // record again.
    cEventManager::OnXPChanged.Raise();
    EXPECT_NEAR(slider->Value(), 0.173f, 1e-5f);
    GameObject::Destroy(object);
    // The listener count is read after a frame has run on the destroyed bar; a listener left
    // behind would be called on an object that has gone.
    Frame();
    EXPECT_EQ(cEventManager::OnXPChanged.Count(), 0u);
}

TEST_F(SmallComponentsTest, TheLikesBarShowsTheUpgradeProgressClamped)
{
    // The three services share one object that stays switched off until the upgrade price is
    // filled in, so they start with the data complete.
    GameObject* services = m_Scene->CreateObject("Services", false);
    services->AddComponent<cSaveDataComponent_Player>();
    auto* currencies = services->AddComponent<cCurrencyManager>();
    auto* upgrades = services->AddComponent<cUpgradeManager>();
    cUpgradeLevelData level;
    level.m_ID = 0;
    level.m_Price = cCurrencyTier(0, 100.0, true);
    upgrades->m_UpgradeData.m_LevelDatas.push_back(level);
    services->SetActive(true);
    Frame();
    // 170 likes against a price of 100 would be a fill of 1.7, which has to be clamped to 1.
    // Taking 145 away leaves 25, so the bar drops to 0.25 without a frame being run.
    currencies->AddCurrency(cCurrencyManager::eCurrencies::LIKES, cCurrencyTier(0, 170.0, true));
    GameObject* object = m_Scene->CreateObject("LikesBar", false);
    auto* slider = object->AddComponent<Slider>();
    auto* bar = object->AddComponent<cProgressBar>();
    bar->m_Type = cProgressBar::eType::LIKES;
    bar->m_Slider = slider;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    ASSERT_TRUE(
        currencies->RemoveCurrency(cCurrencyManager::eCurrencies::LIKES, cCurrencyTier(0, 145.0, true)));
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    // Each currency has its own event; raising the one for coins must not disturb a bar that shows
    // likes.
    cEventManager::OnCurrencyTypeChanged[static_cast<std::size_t>(cCurrencyManager::eCurrencies::COINS)]
        .Raise();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
}

TEST_F(SmallComponentsTest, TheQualitySliderTakesTheCurrentLevelWhenShown)
{
    TempFolder folder;
    // Preferences are redirected to a temporary folder so that the stored quality level does not
    // touch the real ones. The reset drops what was loaded before the path changed.
    const std::string previous = Paths::Persistent();
    Paths::SetPersistent(folder.Path());
    Prefs::ResetForTests();
    Prefs::SetInt("prefs_key_quality_level", 2);
    GameObject* object = m_Scene->CreateObject("QualitySlider", false);
    auto* slider = object->AddComponent<Slider>();
    // The range ends at 2 so that the stored level 2 fits on the slider.
    slider->SetMaxValue(2.0f);
    slider->SetWholeNumbers(true);
    auto* wrapper = object->AddComponent<cSlider>();
    wrapper->m_Slider = cSlider::eSlider::GRAPHICS_QUALITY;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    wrapper->SetInteractable(false);
    EXPECT_FALSE(slider->Interactable());
    // The checks above are non-fatal, so a failed one still reaches this restore of the path and
    // preferences.
    Paths::SetPersistent(previous);
    Prefs::ResetForTests();
}

TEST_F(SmallComponentsTest, ANormalisedQuadGetsItsCornersInZeroToOne)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = AddRect(canvas->GetGameObject(), "Glow", {0.5f, 0.5f}, {200.0f, 80.0f});
    auto* image = rect->GetGameObject()->AddComponent<cNormalisedImage>();
    std::vector<cNormalisedImage::UIVertex> vertices;
    image->PopulateMesh(vertices);
    ASSERT_EQ(vertices.size(), 4u);
    // Each corner holds its x and y share of the rectangle in the first two values, going round
    // the quad, whatever its size; the last two stay zero.
    const std::array<std::array<float, 4>, 4> expected = {
        {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(vertices[i].m_UV1, expected[i]) << i;
    }

    // Both vertices have x = 5, so the width is zero and a plain division would give no valid
    // number. That axis has to yield 0 while y still runs from 0 to 1.
    std::vector<cNormalisedImage::UIVertex> flat = {{{5, 0}, {}}, {{5, 10}, {}}};
    cNormalisedImage::Normalise(flat);
    EXPECT_FLOAT_EQ(flat[0].m_UV1[0], 0.0f);
    EXPECT_FLOAT_EQ(flat[1].m_UV1[0], 0.0f);
    EXPECT_FLOAT_EQ(flat[1].m_UV1[1], 1.0f);
}

TEST_F(SmallComponentsTest, AnInvisibleTargetDrawsNothingButIsHit)
{
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = AddRect(canvas->GetGameObject(), "Touch", {0.5f, 0.5f}, {200.0f, 200.0f});
    auto* target = rect->GetGameObject()->AddComponent<cNonDrawingGraphic>();
    HeadlessRenderer renderer(true);
    renderer.BeginFrame({});
    // Drawing is called directly on a recording renderer, so anything the graphic drew would show
    // up in the call list.
    target->OnDraw(renderer, Graphic::DrawArgs{});
    EXPECT_TRUE(renderer.Calls().size() <= 1u); // the frame's clear at most
    EXPECT_TRUE(target->m_bRaycastTarget);
}

TEST_F(SmallComponentsTest, OnEnableSwitchesItsListsInOrder)
{
    GameObject* a = m_Scene->CreateObject("A", false);
    GameObject* b = m_Scene->CreateObject("B");
    // Being in both lists makes the order visible: if disabling ran first, this object would end
    // up on.
    GameObject* both = m_Scene->CreateObject("Both", false);
    GameObject* host = m_Scene->CreateObject("Host", false);
    auto* rule = host->AddComponent<cOnEnable>();
    rule->m_EnableObjects = {a, both};
    rule->m_DisableObjects = {b, both};
    host->SetActive(true);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(both->ActiveSelf()); // switched on, then off
}

TEST_F(SmallComponentsTest, TheTurnOffEventSwitchesItsObjectOff)
{
    GameObject* object = m_Scene->CreateObject("Sparkle");
    auto* turnOff = object->AddComponent<cAnimEventTurnOff>();
    // Events are told apart by function name, so one with another name has to leave the object on.
    turnOff->OnAnimationEvent(AnimationEvent{0.5f, "SomethingElse", "", 0.0f, 0});
    EXPECT_TRUE(object->ActiveSelf());
    turnOff->OnAnimationEvent(AnimationEvent{1.0f, "TurnOffObject", "", 0.0f, 0});
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(SmallComponentsTest, AStoredTransformAppliesPositionAnglesAndScale)
{
    cTransform stored{{1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, {2.0f, 2.0f, 2.0f}};
    GameObject* object = m_Scene->CreateObject("Flag");
    stored.Apply(object->GetTransform());
    EXPECT_EQ(object->GetTransform().m_LocalPosition, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(object->GetTransform().m_LocalEulerAngles, (Vec3{0.0f, 90.0f, 0.0f}));
    EXPECT_EQ(object->GetTransform().m_LocalScale, (Vec3{2.0f, 2.0f, 2.0f}));
    // The default scale has to be one, since applying a zero scale would collapse the object.
    EXPECT_EQ(cTransform{}.m_Scale, (Vec3{1.0f, 1.0f, 1.0f}));
}

class LinkHandlerTest : public SmallComponentsTest
{
protected:
    void SetUp() override
    {
        SmallComponentsTest::SetUp();
        NativeServices::Start();
        // Clearing after the start drops anything recorded while starting, so the tests count only
        // their own calls.
        NativeServices::Device().GetJournal().Clear();
        Canvas* canvas = MakeCanvas();
        RectTransform* label = AddRect(canvas->GetGameObject(), "Legal", {0.5f, 0.5f}, {600.0f, 100.0f});
        label->GetGameObject()->AddComponent<Text>();
        // Links over the left and right halves of the label; a third with an id nobody knows.
        AddRect(label->GetGameObject(), "Link_QVPolicy", {0.25f, 0.5f}, {200.0f, 100.0f});
        AddRect(label->GetGameObject(), "Link_QVTerms", {0.75f, 0.5f}, {200.0f, 100.0f});
        AddRect(label->GetGameObject(), "Link_Mystery", {0.5f, 0.5f}, {50.0f, 100.0f});
        m_Handler = label->GetGameObject()->AddComponent<TMP_LinkHandler>();
    }
    void TearDown() override
    {
        // Reverses the set-up order, so the scene is torn down while the native services are still
        // running.
        SmallComponentsTest::TearDown();
        NativeServices::Stop();
    }

    void PressAt(Vec2 point)
    {
        Input::Push(0, Input::ePhase::DOWN, point);
        // The pushed touch becomes current only when the input frame begins, so this has to come
        // before the handler is called.
        Input::BeginFrame();
        m_Handler->OnPressed();
        // Removes the touch again, so that a later OnPressed without a press finds none.
        Input::Reset();
    }

    TMP_LinkHandler* m_Handler = nullptr;
};

TEST_F(LinkHandlerTest, TheTwoLinksOpenTheirPages)
{
    // 16 is the length of "/privacy-policy/", so this compares the end of the address and leaves
    // the host open.
    EXPECT_EQ(m_Handler->m_QVPrivacyPolicyURL.substr(m_Handler->m_QVPrivacyPolicyURL.size() - 16),
              "/privacy-policy/");
    PressAt({540.0f - 150.0f, 960.0f});
    PressAt({540.0f + 150.0f, 960.0f});
    const auto entries = NativeServices::Device().GetJournal().Entries();
    std::vector<std::string> opened;
    for (const auto& e : entries)
    {
        if (e.m_sCall == "OpenUrl")
        {
            opened.push_back(e.m_Args.dump());
        }
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("/privacy-policy/"), std::string::npos);
    EXPECT_NE(opened[1].find("/terms-of-service/"), std::string::npos);
}

TEST_F(LinkHandlerTest, ATapOffTheLinksDoesNothingAndAnUnknownIdLogs)
{
    Log::Capture capture;
    PressAt({100.0f, 100.0f});
    EXPECT_EQ(NativeServices::Device().GetJournal().Count("OpenUrl"), 0);
    // The centre of the label falls in the gap between the two known links and on the third, whose
    // id is logged without the "Link_" prefix.
    PressAt({540.0f, 960.0f});
    EXPECT_TRUE(capture.Contains("Unexpected Link ID: Mystery"));
    EXPECT_EQ(NativeServices::Device().GetJournal().Count("OpenUrl"), 0);
    // No touch at all: nothing.
    m_Handler->OnPressed();
    EXPECT_EQ(NativeServices::Device().GetJournal().Count("OpenUrl"), 0);
}
