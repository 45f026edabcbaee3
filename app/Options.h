#pragma once
// The command line of the game.
//
//   cakeshop [--headless] [--data-dir DIR] [--script FILE|-] [--seed N] [--clock ISO] [--tz ZONE]
//            [--dt SECONDS] [--no-tutorial] [--app-link LINK] [--remote-root HOST[/PATH]]
//            [--remote-ca FILE] [--safe-area T,B,L,R] [--set KEY=VALUE]... [--validate-data]
//            [--window WxH]

#include <optional>
#include <string>
#include <vector>

struct Options
{
    bool m_bHeadless = false;
    bool m_bValidateData = false;
    bool m_bHelp = false;
    std::string m_sDataDir;
    std::string m_sScript;
    std::optional<unsigned> m_Seed;
    std::string m_sClock;
    std::string m_sTimeZone;
    float m_fDeltaTime = 1.0f / 60.0f;
    int m_iWindowWidth = 540;
    int m_iWindowHeight = 960;
    // KEY=VALUE settings, named flags included (they become settings of their own keys).
    std::vector<std::string> m_Settings;
};

// Parses the arguments; false with an error text for a wrong one.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
// The usage text.
const char* UsageText();
