/*
 * Checks how a link from outside becomes a tag that the game can ask for. A link is either passed
 * to Refresh directly or comes from the launch setting through LaunchAppLink and the outlet in
 * PlintharMain, which holds it until the manager connects on its first frame. The manager keeps
 * one tag, refuses text that breaks its rules and escapes what it logs. Tests that use the outlet
 * therefore depend on whether a frame has run yet.
 */
#include "platform/app/cDeepLinkManager.h"

#include "tests/platform/runtime/PlatformTestSupport.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/PlatformScene.h"
#include "platform/app/LaunchAppLink.h"

#include <string>
#include <vector>

namespace
{
using namespace PlatformTest;

class DeepLink : public Fixture
{
protected:
    cDeepLinkManager* Make()
    {
        Load([](Scene& scene) { scene.CreateObject("DeepLinkManager")->AddComponent<cDeepLinkManager>(); });
        // The manager enters itself in Main while the scene loads, so it can be fetched from there
        // before any frame.
        return Main::DeepLinkManager;
    }
};

TEST(DeepLinkTag, IsTheTextAfterTheLastSchemeSeparator)
{
    struct Row
    {
        const char* m_sLink;
        const char* m_sTag;
    };
    const Row rows[] = {
        {"cakeshop://reward", "reward"},
        {"a://b://c", "c"},
        {"cakeshop://shop/item?id=3", "shop/item?id=3"},
        {"cakeshop://", ""},
        {"no-separator", "no-separator"},
        {"half:/way", "half:/way"},
        {"", ""},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(cDeepLinkManager::TagOf(row.m_sLink), row.m_sTag) << row.m_sLink;
    }
}

TEST_F(DeepLink, NoLinkGivesAnEmptyTagAndAClearingReadEmptiesIt)
{
    cDeepLinkManager* manager = Make();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetDeepLinkTag(true), "");

    manager->Refresh("cakeshop://reward");
    EXPECT_EQ(manager->GetDeepLinkTag(false), "reward");
    // Passing true returns the tag first and empties it afterwards, so this read still gets
    // "reward" and the next one gets nothing.
    EXPECT_EQ(manager->GetDeepLinkTag(true), "reward");
    EXPECT_EQ(manager->GetDeepLinkTag(true), "");

    manager->Refresh("cakeshop://one");
    manager->Refresh("cakeshop://two");
    // There is no queue: a newer link replaces one that was not read.
    EXPECT_EQ(manager->GetDeepLinkTag(false), "two");
    manager->ResetDeepLinkTag();
    EXPECT_EQ(manager->GetDeepLinkTag(false), "");
}

TEST_F(DeepLink, OutsideTextThatIsNotPlainTextIsRefused)
{
    cDeepLinkManager* manager = Make();
    manager->Refresh("cakeshop://kept");
    // The scheme and separator add 11 characters, so this link is 11 over the limit.
    const std::string tooLong = "cakeshop://" + std::string(cDeepLinkManager::MAX_LINK_LENGTH, 'x');
    // Besides length, these cover control characters and bytes that are not valid UTF-8: \xff and
    // \xfe never occur in it, and \xc0\xaf is an overlong form of "/". The last entry gives its
    // length, 11 + 3 + 1 + 4 = 19, because a plain literal would end at the NUL and leave an
    // acceptable link.
    const std::string refused[] = {tooLong,
                                   "cakeshop://line\nbreak",
                                   "cakeshop://\x1b[31mred",
                                   "cakeshop://\xff\xfe",
                                   "cakeshop://\xc0\xaf",
                                   "cakeshop://tab\there",
                                   std::string("cakeshop://nul\0byte", 19)};
    for (const std::string& link : refused)
    {
        // A new capture for each link, so that "refused" must come from this one.
        Log::Capture log;
        manager->Refresh(link);
        EXPECT_EQ(manager->GetDeepLinkTag(false), "kept") << cDeepLinkManager::SafeLogText(link);
        EXPECT_TRUE(log.Contains("refused"));
        for (const auto& [level, line] : log.Lines())
        {
            // The refusal may quote the link, but a raw line break or escape character must not
            // reach the log.
            EXPECT_EQ(line.find('\n'), std::string::npos);
            EXPECT_EQ(line.find('\x1b'), std::string::npos);
        }
    }
    // Right at the limit, and text that is UTF-8 beyond ASCII, is kept as it is.
    const std::string atLimit = "cakeshop://" + std::string(cDeepLinkManager::MAX_LINK_LENGTH - 11, 'y');
    // The limit counts the whole link, so 11 characters of scheme and MAX_LINK_LENGTH - 11 of tag
    // land exactly on it.
    manager->Refresh(atLimit);
    EXPECT_EQ(manager->GetDeepLinkTag(false).size(), cDeepLinkManager::MAX_LINK_LENGTH - 11);
    manager->Refresh("cakeshop://g\xc3\xa2teau \xf0\x9f\x8e\x82");
    EXPECT_EQ(manager->GetDeepLinkTag(false), "g\xc3\xa2teau \xf0\x9f\x8e\x82");
}

TEST(DeepLinkLogText, EscapesEverythingButPrintableAsciiAndIsCut)
{
    EXPECT_EQ(cDeepLinkManager::SafeLogText("gift"), "gift");
    // The quote and the backslash are printable but escaped too, so an escape in the log cannot be
    // confused with the same characters in the link.
    EXPECT_EQ(cDeepLinkManager::SafeLogText("a\nb\"c\\"), "a\\x0Ab\\x22c\\x5C");
    EXPECT_EQ(cDeepLinkManager::SafeLogText("\xc3\xa2"), "\\xC3\\xA2");
    // The limit applies to the text before the dots, so the result may be longer than it.
    EXPECT_EQ(cDeepLinkManager::SafeLogText("abcdef", 3), "abc...");
}

TEST_F(DeepLink, SetDeepLinkTagStoresOnLaunchElseRaisesTheEvent)
{
    cDeepLinkManager* manager = Make();
    std::vector<std::string> received;
    cDeepLinkManager::OnDeepLinkReceived.Add(this, 0,
                                             [&](const std::string& tag) { received.push_back(tag); });
    manager->SetDeepLinkTag("launch", true);
    EXPECT_EQ(manager->GetDeepLinkTag(false), "launch");
    EXPECT_TRUE(received.empty());
    // Not a launch, so listeners get the tag at once and the stored one stays "launch".
    manager->SetDeepLinkTag("later", false);
    EXPECT_EQ(received, (std::vector<std::string>{"later"}));
    EXPECT_EQ(manager->GetDeepLinkTag(false), "launch");
    // The same text rules hold here: a tag with a line break raises no event.
    manager->SetDeepLinkTag("bad\ntag", false);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(DeepLink, BecomesTheAppLinkConsumerOnItsFirstFrameAndLetsGoWhenDestroyed)
{
    cDeepLinkManager* manager = Make();
    EXPECT_EQ(PlintharMain::AppLinkOutlet.Consumer(), nullptr);
    Frames(1);
    EXPECT_EQ(PlintharMain::AppLinkOutlet.Consumer(), manager);

    GameObject::Destroy(manager->GetGameObject());
    // By the end of this frame the destruction has taken effect, and both the outlet and Main have
    // let go of the manager.
    Frames(1);
    EXPECT_EQ(PlintharMain::AppLinkOutlet.Consumer(), nullptr);
    EXPECT_EQ(Main::DeepLinkManager, nullptr);
    // A new manager (a restart) can connect again.
    cDeepLinkManager* again = Make();
    Frames(1);
    EXPECT_EQ(PlintharMain::AppLinkOutlet.Consumer(), again);
}

TEST_F(DeepLink, TheLaunchLinkArrivesAfterTheFirstFramesAndWaitsToBeAskedFor)
{
    Settings::Set(LaunchAppLink::SETTING, "cakeshop://gift");
    Load(AddPlatformServices);
    ASSERT_NE(Main::DeepLinkManager, nullptr);
    Frames(1);
    // Every first frame has run by now; the link came in the same frame, after them.
    EXPECT_EQ(Main::DeepLinkManager->GetDeepLinkTag(false), "gift");
    // A waiting tag does not expire; it stays until a clearing read.
    Frames(10);
    EXPECT_EQ(Main::DeepLinkManager->GetDeepLinkTag(true), "gift");
    EXPECT_EQ(Main::DeepLinkManager->GetDeepLinkTag(false), "");
}

TEST_F(DeepLink, ABlankLaunchLinkIsNotHandedOver)
{
    Settings::Set(LaunchAppLink::SETTING, "   ");
    cDeepLinkManager* manager = Make();
    // Makes the manager the consumer first. Otherwise the link would not reach it in any case and
    // the check would prove nothing.
    Frames(1);
    manager->Refresh("cakeshop://before");
    LaunchAppLink::Connect();
    EXPECT_EQ(manager->GetDeepLinkTag(false), "before");
}

TEST_F(DeepLink, AConnectionBeforeTheConsumerHandsTheLinkOverWhenItArrives)
{
    Settings::Set(LaunchAppLink::SETTING, "cakeshop://early");
    cDeepLinkManager* manager = Make();
    // No frame has run, so there is no consumer yet. The outlet holds the link, and the manager
    // receives it on connecting in its first frame.
    LaunchAppLink::Connect();
    EXPECT_EQ(manager->GetDeepLinkTag(false), "");
    Frames(1);
    EXPECT_EQ(manager->GetDeepLinkTag(false), "early");
}
} // namespace
