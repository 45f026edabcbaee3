// The platform utilities: store addresses, the safe area's two sources, the effective density, reads
// that must stay inside the read-only data folder, and display changes that reach the game on the
// main thread only; the platform and game-service switches of interface objects.

#include "platform/runtime/PlatformUtils.h"

#include "engine/Files.h"
#include "platform/runtime/cDisableOnDevice.h"
#include "services/social/GameServices.h"
#include "tests/platform/runtime/PlatformTestSupport.h"

#include <filesystem>
#include <thread>
#include <vector>

namespace
{
using namespace PlatformTest;
using Insets = PlatformUtils::SafeAreaInsets;

// Keeps each inset value that SafeAreaChanged raises during a test, in order, so a test can check
// how many reports came as well as what they said.
class Utils : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        PlatformUtils::SafeAreaChanged.Add(this, 0, [this](Insets insets) { m_Raised.push_back(insets); });
    }
    std::vector<Insets> m_Raised;
};

TEST_F(Utils, StoreAndShareAddressesFallBackToTheMakersPageForABlankIdentifier)
{
    EXPECT_EQ(PlatformUtils::AppInStoreURL(), PlatformUtils::IndeterminateURL); // no manager yet
    EXPECT_EQ(PlatformUtils::ShareAppURL(), PlatformUtils::IndeterminateURL);
    // Two spaces count as blank here, so the fallback is not limited to an empty string.
    EXPECT_EQ(PlatformUtils::GetAppInStoreURL("  "), PlatformUtils::IndeterminateURL);
    EXPECT_EQ(PlatformUtils::GetAppInStoreURL("com.other.game"), "market://details?id=com.other.game");
}

TEST_F(Utils, TheTopInsetIsRaisedToATwentiethOfTheWindowOnlyWhenTheDeviceReportsOne)
{
    struct Case
    {
        SafeInsets m_Device;
        float m_fTop;
    };
    // The window is 2400 high and a twentieth of that is 120: a reported 40 is raised to 120, a 0
    // stays 0 because the device has no inset there, and 150 is already larger and stays.
    const Case cases[] = {{{40, 0, 0, 0}, 120.0f}, {{0, 0, 0, 0}, 0.0f}, {{150, 0, 0, 0}, 150.0f}};
    Settings::Set("device.window_size", "1080x2400");
    // The fixture has already started the device, so it is stopped and started again for the new
    // window size to count.
    NativeServices::Stop();
    StartHeadlessStandIns();
    for (const Case& c : cases)
    {
        NativeServices::Device().SetCutoutSafeInsets(c.m_Device);
        PlatformUtils::RefreshSafeArea();
        EXPECT_EQ(PlatformUtils::SafeArea().Top, c.m_fTop);
    }
}

TEST_F(Utils, TheSoftInsetWinsWhereItIsLargerAndEveryRefreshThatCanMoveAnEdgeIsReported)
{
    PlatformUtils::RefreshSafeArea(); // all 0, no soft insets: nothing can move
    EXPECT_TRUE(m_Raised.empty());
    NativeServices::Device().SetCutoutSafeInsets({120, 0, 0, 0});
    PlatformUtils::RefreshSafeArea();
    // This refresh finds the same 120 as the one before and is reported all the same, so a
    // listener must expect repeated values.
    PlatformUtils::RefreshSafeArea();
    EXPECT_EQ(m_Raised.size(), 2u);
    // The soft inset of 200 beats the cutout's 120, and the call raises the third report by
    // itself, without another refresh.
    PlatformUtils::UpdateSoftSafeArea(200);
    EXPECT_EQ(PlatformUtils::SafeArea(), (Insets{200.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(m_Raised.size(), 3u);
}

TEST_F(Utils, TheEffectiveDensityFollowsTheWindowWidth)
{
    struct Case
    {
        const char* m_sWindow;
        float m_fDpi;
    };
    // The screen stays 1080 wide while the window changes: 420 * 1080 / 1080 = 420, and 420 * 1080
    // / 1440 = 315. A wider window on the same screen therefore gives a lower density.
    for (const Case& c : {Case{"1080x1920", 420.0f}, Case{"1440x2560", 315.0f}})
    {
        Settings::Set("device.dpi", "420");
        Settings::Set("device.screen_size", "1080x1920");
        Settings::Set("device.window_size", c.m_sWindow);
        NativeServices::Stop();
        StartHeadlessStandIns();
        EXPECT_FLOAT_EQ(PlatformUtils::EffectiveDPI(), c.m_fDpi) << c.m_sWindow;
    }
}

TEST_F(Utils, AReadOnlyFileNameCannotLeaveTheFolder)
{
    TempFolder data;
    TempFolder outside;
    // Both files really exist, so an empty result further down means that the read was refused,
    // not that there was nothing to read.
    ASSERT_TRUE(Files::WriteAtomic(data.File("inside.json"), std::string("{}")));
    ASSERT_TRUE(Files::WriteAtomic(outside.File("secret.txt"), std::string("secret")));
    // The link's own name is plain and lies inside the folder; only its target is outside. A check
    // of the name's text alone would let it through.
    std::filesystem::create_symlink(outside.File("secret.txt"), data.File("link.txt"));
    Paths::SetReadOnly(data.Path());

    EXPECT_TRUE(PlatformUtils::ReadStreamingAssetBytes("inside.json").has_value());
    // Climbs out of the data folder and down into the other temporary folder by its name.
    EXPECT_FALSE(PlatformUtils::ReadStreamingAssetBytes(
        "../" + std::filesystem::path(outside.Path()).filename().string() + "/secret.txt"));
    EXPECT_FALSE(PlatformUtils::ReadStreamingAssetBytes("link.txt").has_value());
    // An absolute name is read inside the folder, never at its own place.
    EXPECT_FALSE(PlatformUtils::ReadStreamingAssetBytes(outside.File("secret.txt")).has_value());
    // The leading slash does not make the name absolute: it is read as inside.json in the
    // read-only folder.
    EXPECT_TRUE(PlatformUtils::ReadStreamingAssetBytes("/inside.json").has_value());
}

TEST_F(Utils, ADisplayChangeFromAnotherThreadReachesTheGameOnTheMainThread)
{
    NativeServices::Device().SetCutoutSafeInsets({80, 0, 0, 0});
    std::vector<std::thread::id> threads;
    PlatformUtils::SafeAreaChanged.Add(this, 1,
                                       [&threads](Insets) { threads.push_back(std::this_thread::get_id()); });
    Load(
        [](Scene& scene)
        {
            auto* manager = scene.CreateObject("PlintharManager")->AddComponent<PlintharManager>();
            manager->serializedAppIdentifier = std::string(PlintharMain::DEFAULT_APP_IDENTIFIER);
        });
    // The test never registers the display listener itself; it is in place once the scene with the
    // manager has loaded.
    EXPECT_TRUE(PlatformUtils::SafeAreaDisplayListener::IsRegistered());
    // Loading the scene may already have raised the event, so the list is emptied to leave only
    // what the next change causes.
    threads.clear();
    // The join makes sure that the device's change is complete before the next check, so an empty
    // list means the event was held back and not merely late.
    std::thread([] { NativeServices::Device().SetCutoutSafeInsets({100, 0, 0, 0}); }).join();
    EXPECT_TRUE(threads.empty()); // nothing ran on the device's thread
    // One frame is enough to deliver the waiting change, and it is raised once, on the thread that
    // runs the frame.
    Frames(1);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(PlatformUtils::SafeArea().Top, 100.0f);
}
} // namespace

namespace
{
// An agent of which only the name matters: the switches are decided by what SocialName returns,
// and submitted achievements are dropped.
class NamedAgent : public GameServicesAgent
{
public:
    explicit NamedAgent(std::string name) : m_sName(std::move(name)) {}
    std::string SocialName() const override { return m_sName; }
    void SubmitAchievement(const std::string&, double, bool) override {}
    void SubmitAchievements(const AchievementProgress&, bool) override {}
    std::string m_sName;
};

// Needs neither a scene nor the device: the components are built as plain local objects and asked
// directly whether they would disable.
TEST(DisableByPlatform, SwitchesDecideByBuildAndGameService)
{
    cDisableOnDevice device;
    EXPECT_FALSE(device.DisablesHere());
    device.m_DisableOniOS = true;
    device.m_DisableInEditor = true;
    EXPECT_FALSE(device.DisablesHere()); // no effect in this build
    device.m_DisableOnStoreBuild = true;
    EXPECT_TRUE(device.DisablesHere());

    struct Case
    {
        const char* m_sAgent; // nullptr: no agent
        bool m_bAny, m_bGameCenter, m_bGooglePlay;
        bool m_bDisabled;
    };
    // An agent named GooglePlay satisfies the first and third switches but not the Game Center
    // one, so only that switch disables beside it. Without an agent, the first or the third switch
    // alone is enough to disable, and with no switch set nothing is.
    const Case cases[] = {
        {nullptr, false, false, false, false},     {nullptr, true, false, false, true},
        {"GooglePlay", true, false, false, false}, {"GooglePlay", false, false, true, false},
        {"GooglePlay", false, true, false, true},  {nullptr, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sAgent != nullptr ? c.m_sAgent : "no agent");
        NamedAgent agent(c.m_sAgent != nullptr ? c.m_sAgent : "");
        GameServices::SetAgent(c.m_sAgent != nullptr ? &agent : nullptr);
        cDisableWithoutNativeSocial social;
        social.m_DisableWithoutAny = c.m_bAny;
        social.m_DisableWithoutGameCenter = c.m_bGameCenter;
        social.m_DisableWithoutGooglePlay = c.m_bGooglePlay;
        EXPECT_EQ(social.DisablesHere(), c.m_bDisabled);
        // The agent is local to this pass of the loop, so its address is taken back before the
        // object is destroyed. EXPECT_EQ does not leave the function when it fails, so this line
        // is reached either way.
        GameServices::SetAgent(nullptr);
    }
}
} // namespace
