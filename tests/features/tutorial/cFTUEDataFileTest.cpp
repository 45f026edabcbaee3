/*
 * Runs the tutorial data check, the JSON reading and the shipped data without starting a game
 * session. The check test takes a sound list, breaks it in one way per case and looks for a
 * fragment of the expected message among the returned problems. The JSON test goes through both
 * steps of a load, first text into the file object and then that object onto a list, because
 * unknown names come to light in the second step. The last test points the paths at the project's
 * data folder before it validates.
 */
#include "features/tutorial/cFTUEDataFile.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "tests/support/StaticState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using eType = cFTUEManager::eType;
using eContinue = cFTUEManager::eContinueType;
using eButton = cFTUEManager::eFTUEButton;
using cStage = cFTUEManager::cFTUEStageInfo;

// Matches on a part of a message, so a case can name just the words it cares about. An empty text
// would match the first problem there is, so a case that expects no problem must not come through
// here.
bool Mentions(const std::vector<std::string>& problems, const std::string& text)
{
    for (const std::string& problem : problems)
    {
        if (problem.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// A list in which every tutorial the game starts has one chef line.
cFTUEDataFile::cTutorialList SoundList()
{
    cFTUEDataFile::cTutorialList list{};
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // The index doubles as the type. Entry depends on this order, as it finds a tutorial by
        // its enum value.
        list[i].m_Type = static_cast<eType>(i);
        if (cFTUEDataFile::IsStartedByTheGame(list[i].m_Type))
            list[i].m_Stages = {{"FTUE/FirstBoot/Welcome_1", eContinue::TAP_TO_CONTINUE, eButton::NONE, 0}};
    }
    return list;
}

// Returns a reference into the list, so a case's edits land in the list that is checked
// afterwards. The type must be a real tutorial, as its value is used as the index.
cFTUEManager::cFTUEData& Entry(cFTUEDataFile::cTutorialList& list, eType type)
{
    return list[static_cast<std::size_t>(type)];
}
} // namespace

// The data check rejects what would hold the game: a started tutorial with no stages, a stage that
// nothing can end, a customer-ready stage nobody listens for, and a follow-on loop.
TEST(FTUEDataFileTest, TheChecksRejectTutorialsThatCannotEnd)
{
    // One way to break a sound list. The expected text is a fragment that usually carries the
    // tutorial and stage index, so a problem reported for the wrong place does not pass.
    struct Case
    {
        const char* m_Name;
        std::function<void(cFTUEDataFile::cTutorialList&)> m_Break;
        const char* m_Problem; // empty: no problem
    };
    const std::vector<Case> cases = {
        {"sound", [](auto&) {}, ""},
        {"no stages", [](auto& l) { Entry(l, eType::STORE).m_Stages.clear(); }, "STORE: the game starts"},
        {"a follow-on without stages is never started by itself",
         [](auto& l) { Entry(l, eType::NOT_NEEDED_LIKES).m_Stages.clear(); }, ""},
        {"open box",
         [](auto& l) { Entry(l, eType::MERGING).m_Stages[0].m_ContinueType = eContinue::OPEN_BOX; },
         "MERGING stage 0: nothing reports the continue type OPEN_BOX"},
        {"recall",
         [](auto& l) { Entry(l, eType::MERGING).m_Stages[0].m_ContinueType = eContinue::RECALL_ITEM; },
         "RECALL_ITEM"},
        {"NONE before the end",
         [](auto& l)
         {
             auto& stages = Entry(l, eType::BOOSTS).m_Stages;
             // Put in front of the chef line, which moves to index 1, so the stage that cannot end
             // is stage 0 as the message says.
             stages.insert(stages.begin(), cStage{"-", eContinue::NONE, eButton::NONE, 0});
         },
         "BOOSTS stage 0: nothing reports the continue type NONE"},
        {"NONE as the last stage",
         [](auto& l) {
             // The same NONE stage as in the case before, but behind the chef line: as the last
             // stage it is accepted.
             Entry(l, eType::BOOSTS).m_Stages.push_back(cStage{"-", eContinue::NONE, eButton::NONE, 0});
         },
         ""},
        {"customer ready without a request handler",
         [](auto& l) {
             Entry(l, eType::STORE).m_Stages[0] = cStage{"-", eContinue::ON_CUSTOMER_READY, eButton::NONE, 0};
         },
         "STORE stage 0: ON_CUSTOMER_READY"},
        {"customer ready in FEED_CUSTOMER",
         [](auto& l) {
             // The very stage that is rejected in STORE passes here, so the verdict depends on the
             // tutorial that holds it.
             Entry(l, eType::FEED_CUSTOMER).m_Stages[0] =
                 cStage{"-", eContinue::ON_CUSTOMER_READY, eButton::NONE, 0};
         },
         ""},
        {"customer ready after FIRST_BOOT's quick buy",
         [](auto& l)
         {
             Entry(l, eType::FIRST_BOOT).m_Stages = {
                 cStage{"-", eContinue::BUTTON, eButton::QUICK_BUY, 1},
                 cStage{"-", eContinue::ON_CUSTOMER_READY, eButton::NONE, 0}};
         },
         ""},
        {"a tap stage without the chef", [](auto& l) { Entry(l, eType::UPGRADES).m_Stages[0].m_Text = "-"; },
         "UPGRADES stage 0: a TAP_TO_CONTINUE stage hides the chef"},
        {"a follow-on loop",
         [](auto& l)
         {
             // FEED_CUSTOMER leads to NEW_LIKES and that leads back, a loop of two that a look at
             // one entry alone would not show.
             Entry(l, eType::FEED_CUSTOMER).m_OnCompletedStartTutorial = eType::NEW_LIKES;
             Entry(l, eType::NEW_LIKES).m_OnCompletedStartTutorial = eType::FEED_CUSTOMER;
         },
         "the follow-on chain loops back"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Built anew for each case, so no break carries over into the next one.
        cFTUEDataFile::cTutorialList list = SoundList();
        c.m_Break(list);
        const std::vector<std::string> problems = cFTUEDataFile::CheckTutorials(list);
        // The streamed front() is evaluated only when the expectation fails, which here means that
        // the list has an entry to read.
        if (std::string(c.m_Problem).empty())
            EXPECT_TRUE(problems.empty()) << problems.front();
        else
            EXPECT_TRUE(Mentions(problems, c.m_Problem))
                << (problems.empty() ? "no problem" : problems.front());
    }
}

// The file names every choice by name; unknown names are reported and keep the defaults.
TEST(FTUEDataFileTest, NamesBecomeValues)
{
    // The first stage uses known names throughout. The second has a button name without its
    // underscore and an unknown finger, and the last entry has an unknown type.
    const nlohmann::json json = nlohmann::json::parse(R"({"m_Tutorials": [
        {"m_Type": "MERGING", "m_OnCompletedStartTutorial": "NEW_TAPPING", "m_Stages": [
            {"m_Text": "FTUE/FirstBoot/Merging_3", "m_ContinueType": "MERGE", "m_FingerType": "MERGE",
             "m_ChefAnim": "POINT", "m_SpeechBubbleSize": "SMALL", "m_GradientColour": "STORE",
             "m_SkipOnPage": "STORE_SCREEN", "m_bShowbackground": false},
            {"m_ContinueType": "BUTTON", "m_ContinueButton": "QUICKBUY", "m_FingerType": "THUMB"}]},
        {"m_Type": "NOT_A_TUTORIAL"}]})");
    cFTUEDataFile file;
    Json::Warnings warnings;
    Json::Read(json, file, warnings);
    // The unknown names do not count as warnings while reading; they are reported by ApplyTo.
    EXPECT_TRUE(warnings.empty());
    cFTUEDataFile::cTutorialList list{};
    std::vector<std::string> problems;
    file.ApplyTo(list, problems);
    const cFTUEManager::cFTUEData& merging = Entry(list, eType::MERGING);
    EXPECT_EQ(merging.m_OnCompletedStartTutorial, eType::NEW_TAPPING);
    ASSERT_EQ(merging.m_Stages.size(), 2u);
    const cStage& merge = merging.m_Stages[0];
    EXPECT_EQ(merge.m_ContinueType, eContinue::MERGE);
    // Names end up as plain numbers in the stage, so these values pin the name tables: MERGE is
    // finger 3, POINT is chef animation 2 and STORE_SCREEN is page 14.
    EXPECT_EQ(merge.m_FingerType, 3);
    EXPECT_EQ(merge.m_ChefAnim, 2);
    EXPECT_EQ(merge.m_SpeechBubbleSize, 0);
    EXPECT_EQ(merge.m_GradientColour, 2);
    EXPECT_EQ(merge.m_SkipOnPage, 14);
    EXPECT_FALSE(merge.m_bShowbackground);
    // Not named in the JSON, so it shows that a left-out field keeps its default.
    EXPECT_TRUE(merge.m_bShowTintedBackground);
    const cStage& button = merging.m_Stages[1];
    EXPECT_EQ(button.m_ContinueType, eContinue::BUTTON);
    EXPECT_EQ(button.m_ContinueButton, eButton::NONE);
    EXPECT_EQ(button.m_FingerType, 0);
    EXPECT_EQ(button.m_ChefAnim, cFTUEManager::CHEF_ANIM_NONE);
    EXPECT_EQ(button.m_SpeechBubbleSize, cFTUEManager::BUBBLE_NORMAL);
    EXPECT_TRUE(Mentions(problems, "MERGING stage 1: m_ContinueButton: unknown name \"QUICKBUY\""));
    EXPECT_TRUE(Mentions(problems, "MERGING stage 1: m_FingerType: unknown name \"THUMB\""));
    EXPECT_TRUE(Mentions(problems, "unknown tutorial type \"NOT_A_TUTORIAL\""));
}

// The shipped tutorials pass the data check.
TEST(FTUEDataFileTest, TheShippedTutorialsAreValid)
{
    StaticState statics;
    // ValidateTutorialData takes no path, so the data folder has to be set before the call.
    Paths::SetReadOnly(std::string(CAKESHOP_SOURCE_DIR) + "/data");
    std::vector<std::string> problems;
    ValidateTutorialData(problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
}
