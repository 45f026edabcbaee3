/*
 * Reads the command line in one pass from left to right and stops at the first argument it cannot
 * accept, with the reason in error. Flags that stand for settings are only collected as KEY=VALUE
 * strings in m_Settings; GameSession::Start applies them later in the order given. After a false
 * result the options read so far remain filled in, so the caller should not go on with them.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <filesystem>

namespace
{
// Flags that are a setting of their own key.
struct SettingFlag
{
    const char* m_sFlag;
    const char* m_sKey;
};

// A new flag of this kind needs only a row here to be parsed: "--app-link x" is stored as
// "app.link=x". The usage text is separate and has to be extended by hand.
constexpr SettingFlag SETTING_FLAGS[] = {
    {"--app-link", "app.link"},
    {"--remote-root", "remote.root"},
    {"--remote-ca", "http.ca_file"},
    {"--safe-area", "device.safe_area"},
};

// The whole text must be used up: "0.5" passes and "0.5s" fails. Empty text needs its own test
// because strtof then also stops at the terminator. "nan" and "inf" pass, so the caller has to
// check the range.
bool ParseFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end != nullptr && *end == '\0' && !text.empty();
}
} // namespace

const char* UsageText()
{
    return "usage: cakeshop [--headless] [--data-dir DIR] [--script FILE|-] [--seed N] [--clock ISO-TIME]\n"
           "                [--tz ZONE] [--dt SECONDS] [--no-tutorial] [--app-link LINK]\n"
           "                [--remote-root HOST[/PATH]] [--remote-ca FILE] [--safe-area T,B,L,R]\n"
           "                [--set KEY=VALUE]... [--window WxH] [--validate-data]\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Steps i past the value, so the loop does not read it again as a flag. The next word is
        // taken as it stands, even when it starts with dashes.
        auto value = [&](std::string& out)
        {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless")
        {
            options.m_bHeadless = true;
        }
        else if (arg == "--validate-data")
        {
            options.m_bValidateData = true;
        }
        else if (arg == "--help" || arg == "-h")
        {
            options.m_bHelp = true;
        }
        else if (arg == "--no-tutorial")
        {
            // Takes its place among the --set values, so a later --set of the same key is applied
            // after it.
            options.m_Settings.push_back("tutorial.disabled=1");
        }
        else if (arg == "--data-dir")
        {
            if (!value(options.m_sDataDir))
            {
                return false;
            }
            // An empty folder name would fall back to the user's own profile.
            if (options.m_sDataDir.empty())
            {
                error = "--data-dir needs a folder, not an empty name";
                return false;
            }
        }
        else if (arg == "--script")
        {
            if (!value(options.m_sScript))
            {
                return false;
            }
            std::error_code folder;
            if (options.m_sScript.empty())
            {
                error = "--script needs a script file or -, not an empty name";
                return false;
            }
            // Only folders are refused here. A path that does not exist gives false without
            // throwing and is accepted at this point.
            if (std::filesystem::is_directory(options.m_sScript, folder))
            {
                error = "--script needs a script file, not the folder '" + options.m_sScript + "'";
                return false;
            }
        }
        else if (arg == "--clock")
        {
            if (!value(options.m_sClock))
            {
                return false;
            }
        }
        else if (arg == "--tz")
        {
            if (!value(options.m_sTimeZone))
            {
                return false;
            }
        }
        else if (arg == "--seed")
        {
            if (!value(v))
            {
                return false;
            }
            unsigned seed = 0;
            // from_chars accepts no sign or leading space for an unsigned number and reports
            // overflow and empty text through ec. The test of p refuses leftovers, as in "12x",
            // where it stops at the x.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || p != v.data() + v.size())
            {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            options.m_Seed = seed;
        }
        else if (arg == "--dt")
        {
            if (!value(v))
            {
                return false;
            }
            float dt = 0;
            // Written as !(dt > 0) so that NaN, for which every comparison is false, is refused
            // too. Exactly 1 is allowed, and infinity fails the upper limit.
            if (!ParseFloat(v, dt) || !(dt > 0.0f) || dt > 1.0f)
            {
                error = "--dt needs seconds between 0 and 1, not '" + v + "'";
                return false;
            }
            options.m_fDeltaTime = dt;
        }
        else if (arg == "--window")
        {
            if (!value(v))
            {
                return false;
            }
            int w = 0, h = 0;
            // Both numbers must be read: "1280x720" gives 2, "1280" only 1. The limits 100 and
            // 8000 are themselves allowed.
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100 || w > 8000 || h > 8000)
            {
                error = "--window needs WIDTHxHEIGHT, not '" + v + "'";
                return false;
            }
            options.m_iWindowWidth = w;
            options.m_iWindowHeight = h;
        }
        else if (arg == "--set")
        {
            if (!value(v))
            {
                return false;
            }
            // front() is reached only when an '=' was found, so v cannot be empty there. "=1" is
            // refused for want of a key, while "key=" passes with an empty value.
            if (v.find('=') == std::string::npos || v.front() == '=')
            {
                error = "--set needs KEY=VALUE, not '" + v + "'";
                return false;
            }
            options.m_Settings.push_back(v);
        }
        else
        {
            bool matched = false;
            for (const SettingFlag& flag : SETTING_FLAGS)
            {
                if (arg == flag.m_sFlag)
                {
                    if (!value(v))
                    {
                        return false;
                    }
                    // The value is not checked here, so an empty one is stored as "app.link=".
                    options.m_Settings.push_back(std::string(flag.m_sKey) + "=" + v);
                    matched = true;
                    break;
                }
            }
            if (!matched)
            {
                error = "unknown argument '" + arg + "'";
                return false;
            }
        }
    }
    return true;
}
