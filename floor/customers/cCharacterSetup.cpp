/*
 * Loads the character data and judges whether it can be played. Load reads the JSON file into the
 * object itself and runs no checks, so a bad value stays in place after it. ValidateDataFile loads
 * into a fresh object instead and gathers the loader's warnings and the findings of CheckValues in
 * one list. The checks only add text and change no value, so one pass reports several problems at
 * once.
 */
#include "floor/customers/cCharacterSetup.h"

#include "engine/Json.h"

#include <cmath>

namespace
{
bool InUnitRange(const RGBA& c)
{
    for (float v : c)
    {
        // Written as a negated range so that NaN, which fails every comparison, is rejected too. A
        // plain test for below 0 or above 1 would let it through.
        if (!(v >= 0.0f && v <= 1.0f))
        {
            return false;
        }
    }
    return true;
}

void CheckSchemes(const char* key, const std::vector<cCharacterColourScheme>& schemes,
                  std::vector<std::string>& problems)
{
    for (std::size_t i = 0; i < schemes.size(); ++i)
    {
        const cCharacterColourScheme& s = schemes[i];
        for (const RGBA* c : {&s.m_TopColour, &s.m_BottomColour, &s.m_Detail01Colour, &s.m_Detail02Colour,
                              &s.m_ShoesColour, &s.m_EyesColour})
        {
            if (!InUnitRange(*c))
            {
                problems.push_back(std::string("m_CharacterColours.") + key + "[" + std::to_string(i) +
                                   "]: colours are four numbers from 0 to 1");
                // One message per scheme is enough. This leaves only the loop over the colours, so
                // the next scheme is still checked.
                break;
            }
        }
    }
}
} // namespace

bool cCharacterSetup::Load()
{
    return Json::LoadDataFile(DATA_FILE, *this);
}

std::vector<std::string> cCharacterSetup::CheckValues() const
{
    std::vector<std::string> problems;
    bool hasCustomer = false;
    bool hasWaiter = false;
    for (std::size_t i = 0; i < m_Characters.size(); ++i)
    {
        const cTemplate& t = m_Characters[i];
        const std::string where = "m_Characters[" + std::to_string(i) + "]";
        // Compared as a number because the file can hold a value that no enumerator has. The limit
        // follows WAITER_LEVEL_2 but the message spells out 3, so a new type means changing both.
        const auto type = static_cast<std::int32_t>(t.m_Type);
        if (type < 0 || type > static_cast<std::int32_t>(cCharacter::eType::WAITER_LEVEL_2))
        {
            problems.push_back(where + ".m_Type: must be 0 to 3");
        }
        if (t.m_iCopies < 1 || t.m_iCopies > MAX_COPIES)
        {
            problems.push_back(where + ".m_iCopies: must be 1 to " + std::to_string(MAX_COPIES));
        }
        if (t.m_sFigure != "customer" && t.m_sFigure != "vip" && t.m_sFigure != "waiter")
        {
            problems.push_back(where + ".m_sFigure: must be \"customer\", \"vip\" or \"waiter\"");
        }
        // The negated comparisons also catch NaN. The lowest speed must be above 0 because a
        // braking character falls back to it: at 0 it could stop short of its seat and never sit
        // down.
        if (!(t.m_fHeight > 0.0f) || !(t.m_WalkingSpeed > 0.0f) || !(t.m_MinSpeed > 0.0f) ||
            !(t.m_SlowDown >= 0.0f) || !(t.m_SlowDownDistance >= 0.0f))
        {
            problems.push_back(where +
                               ": height, walking speed and lowest speed must be above 0, the slowing "
                               "values 0 or more");
        }
        // A special customer does not count, since it waits for an upgrade and could leave a new
        // shop empty.
        hasCustomer = hasCustomer || (t.m_Type == cCharacter::eType::CUSTOMER && !t.m_bSpecial);
        hasWaiter = hasWaiter || t.m_Type == cCharacter::eType::WAITER_LEVEL_1;
    }
    if (!hasCustomer)
    {
        problems.push_back("m_Characters: needs an ordinary CUSTOMER template, or no customer ever comes");
    }
    if (!hasWaiter)
    {
        problems.push_back("m_Characters: needs a WAITER_LEVEL_1 template, or the bar stays empty");
    }
    const float lowest = m_Likes.m_LikesRange[0];
    const float highest = m_Likes.m_LikesRange[1];
    // Testing only the upper end for infinity is enough, as the lower end may not exceed it. A
    // range of 1 to 3 passes, 0.5 to 3 and 3 to 2 fail.
    if (!(lowest >= 1.0f) || !(highest >= lowest) || !std::isfinite(highest))
    {
        problems.push_back(
            "m_Likes.m_LikesRange: needs 1 <= lowest <= highest (a happy customer leaves a like)");
    }
    if (m_Likes.m_MaxRequestLikes < 1)
    {
        problems.push_back("m_Likes.m_MaxRequestLikes: must be 1 or more");
    }
    // Equal ends are allowed and give a fixed pause.
    if (!(m_SadIdleTime[0] > 0.0f) || !(m_SadIdleTime[1] >= m_SadIdleTime[0]))
    {
        problems.push_back("m_SadIdleTime: needs 0 < lowest <= highest");
    }
    CheckSchemes("m_CustomerColourSchemes", m_CharacterColours.m_CustomerColourSchemes, problems);
    CheckSchemes("m_PremiumColourSchemes", m_CharacterColours.m_PremiumColourSchemes, problems);
    CheckSchemes("m_Waiter1ColourSchemes", m_CharacterColours.m_Waiter1ColourSchemes, problems);
    CheckSchemes("m_Waiter2ColourSchemes", m_CharacterColours.m_Waiter2ColourSchemes, problems);
    for (std::size_t i = 0; i < m_CharacterColours.m_SkinHairColourSchemes.size(); ++i)
    {
        const cSkinHairColourScheme& s = m_CharacterColours.m_SkinHairColourSchemes[i];
        if (!InUnitRange(s.m_SkinColour) || !InUnitRange(s.m_HairColour))
        {
            problems.push_back("m_CharacterColours.m_SkinHairColourSchemes[" + std::to_string(i) +
                               "]: colours are four numbers from 0 to 1");
        }
    }
    return problems;
}

void cCharacterSetup::ValidateDataFile(std::vector<std::string>& problems)
{
    // Created before the load so that it is in place when the warnings come.
    Json::WarningCollector collector;
    cCharacterSetup setup;
    const bool loaded = Json::LoadDataFile(DATA_FILE, setup);
    for (const std::string& line : collector.Lines())
    {
        problems.push_back(line);
    }
    // Checking after a failed load would only add misleading messages: the default character list
    // is empty, so both missing template problems would be reported.
    if (!loaded)
    {
        return;
    }
    for (const std::string& problem : setup.CheckValues())
    {
        problems.push_back(std::string(DATA_FILE) + ": " + problem);
    }
}
