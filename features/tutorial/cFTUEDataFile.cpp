/*
 * Turns the tutorial names read from JSON into the manager's enum values and checks that the
 * resulting list can be played to its end. ValidateTutorialData drives the pass: it loads the
 * file, gives the list's entries their types, lets ApplyTo fill them and hands the result to
 * CheckTutorials. Problems are appended as text and the work goes on, so one run can report many
 * mistakes. The list is indexed by tutorial type, and the checks rely on m_Type having been set to
 * match that index.
 */
#include "features/tutorial/cFTUEDataFile.h"

#include "core/utils/cLocalization.h"
#include "engine/EnumNames.h"
#include "engine/Json.h"
#include "interface/pages/cPage.h"

#include <optional>

namespace
{
using eType = cFTUEManager::eType;
using eContinueType = cFTUEManager::eContinueType;
using eFTUEButton = cFTUEManager::eFTUEButton;

// The finger types (cFTUEScreen::eFingerType) by value.
constexpr EnumName<std::int32_t> FINGER_NAMES[] = {
    {0, "NONE"},   {1, "BUTTON"}, {2, "BOX"},  {3, "MERGE"},   {4, "DRAG_TO_PLATE"},
    {5, "BOOSTS"}, {6, "RECALL"}, {7, "LIKE"}, {8, "TAPPING"},
};
// The chef page's enumerations (cChefManager) by value.
constexpr EnumName<std::int32_t> CHEF_ANIM_NAMES[] = {{0, "HAPPY"}, {1, "SAD"}, {2, "POINT"}, {3, "NONE"}};
constexpr EnumName<std::int32_t> BUBBLE_SIZE_NAMES[] = {{0, "SMALL"}, {1, "NORMAL"}, {2, "LARGE"}};
constexpr EnumName<std::int32_t> GRADIENT_NAMES[] = {{0, "STANDARD"}, {1, "MISSION"}, {2, "STORE"}};

// "NONE" yields a real value while a misspelt name yields nullopt, so ApplyTo can tell "no
// follow-on" from a name it could not read.
std::optional<eType> ParseType(const std::string& name)
{
    if (name == "NONE")
        return cFTUEManager::NO_TUTORIAL;
    return EnumNames::Parse(TUTORIAL_TYPE_NAMES, name);
}

// Finds a name by asking nameOf for the text of the values from first to last, both included. The
// enumerators must therefore be contiguous, and one added after the `last` passed by ApplyTo is
// reported as unknown until that argument is moved. nameOf has to return a string for the whole
// range, because its result is compared directly.
template <class E>
std::optional<E> ParseByName(const std::string& name, E first, E last, const char* (*nameOf)(E))
{
    for (auto value = static_cast<std::int32_t>(first); value <= static_cast<std::int32_t>(last); ++value)
    {
        if (name == nameOf(static_cast<E>(value)))
            return static_cast<E>(value);
    }
    return std::nullopt;
}

// Stage numbers in the messages count from 0, as in the data array: the third stage of MERGING
// reads "MERGING stage 2".
std::string At(const std::string& type, std::size_t stage)
{
    return type + " stage " + std::to_string(stage);
}

// Falls back to the number when the type has no name, so a problem in such an entry can still be
// located.
std::string Name(eType type)
{
    const char* name = cFTUEManager::TypeName(type);
    return name != nullptr ? name : std::to_string(static_cast<int>(type));
}

// The start gates of these tutorials (and FIRST_BOOT's quick-buy stage) listen to the customers'
// requests, which is what ends an ON_CUSTOMER_READY stage that starts after the request came.
bool ListensToRequests(const cFTUEManager::cFTUEData& data, std::size_t stage)
{
    if (data.m_Type == eType::MERGING || data.m_Type == eType::FEED_CUSTOMER)
        return true;
    if (data.m_Type != eType::FIRST_BOOT)
        return false;
    // Looks at the stages before this one. With a QUICK_BUY button stage at index 2, stage 3 and
    // later ones qualify but stage 2 itself does not.
    for (std::size_t i = 0; i < stage; ++i)
    {
        const cFTUEManager::cFTUEStageInfo& earlier = data.m_Stages[i];
        if (earlier.m_ContinueType == eContinueType::BUTTON &&
            earlier.m_ContinueButton == eFTUEButton::QUICK_BUY)
            return true;
    }
    return false;
}
} // namespace

// Entries replace what the list held for their type. If the file names a type twice, the later
// entry's stages win, because the stages are cleared before they are filled.
void cFTUEDataFile::ApplyTo(cTutorialList& tutorials, std::vector<std::string>& problems) const
{
    for (std::size_t t = 0; t < m_Tutorials.size(); ++t)
    {
        const cTutorial& entry = m_Tutorials[t];
        const std::optional<eType> type = ParseType(entry.m_Type);
        // "NONE" parses successfully but is no entry of the list, so it has to be refused here,
        // before the value is used as an index.
        if (!type || *type == cFTUEManager::NO_TUTORIAL)
        {
            problems.push_back("m_Tutorials[" + std::to_string(t) + "]: unknown tutorial type \"" +
                               entry.m_Type + "\"");
            continue;
        }
        cFTUEManager::cFTUEData& data = tutorials[static_cast<std::size_t>(*type)];
        data.m_Type = *type;
        // When the follow-on cannot be read, the entry keeps the one it had before, and its stages
        // are still filled.
        if (const std::optional<eType> next = ParseType(entry.m_OnCompletedStartTutorial))
            data.m_OnCompletedStartTutorial = *next;
        else
            problems.push_back(entry.m_Type + ": unknown follow-on \"" + entry.m_OnCompletedStartTutorial +
                               "\"");
        data.m_Stages.clear();
        for (std::size_t s = 0; s < entry.m_Stages.size(); ++s)
        {
            const cStage& in = entry.m_Stages[s];
            cFTUEManager::cFTUEStageInfo stage;
            stage.m_Text = in.m_Text;
            stage.m_bShowbackground = in.m_bShowbackground;
            stage.m_bShowTintedBackground = in.m_bShowTintedBackground;
            // Captures the loop's s and entry by reference, so it is meant for use within this
            // iteration. It reports the field and the text found, and the stage then keeps its
            // default for that field.
            const auto unknown = [&](const char* field, const std::string& name)
            { problems.push_back(At(entry.m_Type, s) + ": " + field + ": unknown name \"" + name + "\""); };
            if (auto v = ParseByName(in.m_ContinueType, eContinueType::NONE,
                                     eContinueType::ON_CUSTOMER_EATING, cFTUEManager::ContinueTypeName))
                stage.m_ContinueType = *v;
            else
                unknown("m_ContinueType", in.m_ContinueType);
            if (auto v = ParseByName(in.m_ContinueButton, eFTUEButton::NONE, eFTUEButton::UPGRADE_SHOP_BUTTON,
                                     cFTUEManager::ButtonName))
                stage.m_ContinueButton = *v;
            else
                unknown("m_ContinueButton", in.m_ContinueButton);
            if (auto v = EnumNames::Parse(FINGER_NAMES, in.m_FingerType))
                stage.m_FingerType = *v;
            else
                unknown("m_FingerType", in.m_FingerType);
            if (auto v = EnumNames::Parse(CHEF_ANIM_NAMES, in.m_ChefAnim))
                stage.m_ChefAnim = *v;
            else
                unknown("m_ChefAnim", in.m_ChefAnim);
            if (auto v = EnumNames::Parse(BUBBLE_SIZE_NAMES, in.m_SpeechBubbleSize))
                stage.m_SpeechBubbleSize = *v;
            else
                unknown("m_SpeechBubbleSize", in.m_SpeechBubbleSize);
            if (auto v = EnumNames::Parse(GRADIENT_NAMES, in.m_GradientColour))
                stage.m_GradientColour = *v;
            else
                unknown("m_GradientColour", in.m_GradientColour);
            // "NOT_SET" is the file's way to leave the stage's default page in place. It is tested
            // first so that it is not looked up as a page name and reported.
            if (in.m_SkipOnPage != "NOT_SET")
            {
                if (auto page = cPage::ParsePage(in.m_SkipOnPage))
                    stage.m_SkipOnPage = static_cast<std::int32_t>(*page);
                else
                    unknown("m_SkipOnPage", in.m_SkipOnPage);
            }
            // Added even when some of its fields were unknown, so that stage indices in later
            // messages still match the positions in the file.
            data.m_Stages.push_back(std::move(stage));
        }
    }
}

bool cFTUEDataFile::IsStartedByTheGame(eType type)
{
    switch (type)
    {
    case eType::FIRST_BOOT:
    case eType::MERGING:
    case eType::MISSIONS:
    case eType::BOOSTS:
    case eType::STORE:
    case eType::FEED_CUSTOMER:
    case eType::NEW_LIKES:
    case eType::NEW_TAPPING:
    case eType::UPGRADES:
    case eType::CANT_AFFORD_QB:
        return true;
    default:
        return false;
    }
}

// The position in the list is taken as the type, while ListensToRequests reads m_Type, so a caller
// must have made the two agree.
std::vector<std::string> cFTUEDataFile::CheckTutorials(const cTutorialList& tutorials)
{
    std::vector<std::string> problems;
    for (std::size_t t = 0; t < tutorials.size(); ++t)
    {
        const eType type = static_cast<eType>(t);
        const cFTUEManager::cFTUEData& data = tutorials[t];
        const std::string name = Name(type);
        if (data.m_Stages.empty())
        {
            if (IsStartedByTheGame(type))
                problems.push_back(name + ": the game starts this tutorial but it has no stages");
            // An empty tutorial that the game does not start is accepted. Its own follow-on is not
            // walked from here, but it still is when another tutorial's chain passes through it.
            continue;
        }
        for (std::size_t s = 0; s < data.m_Stages.size(); ++s)
        {
            const cFTUEManager::cFTUEStageInfo& stage = data.m_Stages[s];
            // NONE is accepted on the last stage alone; on an earlier one, the stages behind it
            // could not be reached.
            const bool last = s + 1 == data.m_Stages.size();
            const eContinueType awaited = stage.m_ContinueType;
            if (awaited == eContinueType::OPEN_BOX || awaited == eContinueType::RECALL_ITEM ||
                (awaited == eContinueType::NONE && !last))
            {
                problems.push_back(At(name, s) + ": nothing reports the continue type " +
                                   cFTUEManager::ContinueTypeName(awaited) + ", the stage would never end");
            }
            if (awaited == eContinueType::ON_CUSTOMER_READY && !ListensToRequests(data, s))
            {
                problems.push_back(
                    At(name, s) +
                    ": ON_CUSTOMER_READY in a tutorial whose start gates add no request handler");
            }
            if (awaited == eContinueType::TAP_TO_CONTINUE && stage.HidesChef())
                problems.push_back(At(name, s) +
                                   ": a TAP_TO_CONTINUE stage hides the chef, whose tap ends it");
            if (awaited == eContinueType::BUTTON && stage.m_ContinueButton == eFTUEButton::NONE)
                problems.push_back(At(name, s) + ": a BUTTON stage names no button");
        }
        // The follow-on chain from this type must end.
        std::array<bool, cFTUEManager::TUTORIAL_COUNT> seen{};
        // Marking the starting type first catches a tutorial that follows itself. With A to B to
        // A, the walk from A marks A and B and then meets A again; the walk from B reports the
        // same loop once more. The walk must end, since a step either marks a new entry or breaks.
        seen[t] = true;
        for (eType next = data.m_OnCompletedStartTutorial; next != cFTUEManager::NO_TUTORIAL;)
        {
            // The cast makes a negative value very large, so the single range test below rejects
            // values on both sides of the list.
            const auto index = static_cast<std::size_t>(next);
            if (index >= tutorials.size())
            {
                problems.push_back(name + ": the follow-on chain names a type outside the list");
                break;
            }
            if (seen[index])
            {
                problems.push_back(name + ": the follow-on chain loops back to " + Name(next));
                break;
            }
            seen[index] = true;
            next = tutorials[index].m_OnCompletedStartTutorial;
        }
    }
    return problems;
}

void ValidateTutorialData(std::vector<std::string>& problems)
{
    const std::string file = cFTUEManager::DATA_FILE;
    // Created before the load so that it is there to gather the load's warnings. Its lines are
    // copied out before the test of `loaded`, which keeps them in the report when loading fails.
    Json::WarningCollector collector;
    cFTUEDataFile data;
    const bool loaded = Json::LoadDataFile(file, data);
    for (const std::string& line : collector.Lines())
        problems.push_back(line);
    if (!loaded)
        return;
    cFTUEDataFile::cTutorialList tutorials{};
    // Types the file leaves out would otherwise all carry the same default m_Type, and
    // CheckTutorials needs the right one in the entries it examines.
    for (std::size_t i = 0; i < tutorials.size(); ++i)
        tutorials[i].m_Type = static_cast<eType>(i);
    // Kept apart from the caller's list so that the file name can be put in front of these
    // problems alone; the collector's lines are passed on as they came.
    std::vector<std::string> found;
    data.ApplyTo(tutorials, found);
    for (std::string& problem : cFTUEDataFile::CheckTutorials(tutorials))
        found.push_back(std::move(problem));
    for (const cFTUEManager::cFTUEData& tutorial : tutorials)
    {
        for (std::size_t s = 0; s < tutorial.m_Stages.size(); ++s)
        {
            const cFTUEManager::cFTUEStageInfo& stage = tutorial.m_Stages[s];
            // The text is looked up only for stages that show the chef, so a stage that hides him
            // may leave its term empty.
            if (!stage.HidesChef() && !cLocalization::HasTranslation(stage.m_Text))
                found.push_back(At(Name(tutorial.m_Type), s) + ": no text for the term \"" + stage.m_Text +
                                "\"");
        }
    }
    for (const std::string& problem : found)
        problems.push_back(file + ": " + problem);
}
