// `expect PATH OP VALUE`: a check inside a scenario script. PATH names a value of the dump with dots
// and indices ("board.3.tier", "currencies.COINS.text"), or picks an array's first element by a field
// ("pages.page=SETTINGS_SCREEN.state"); OP is one of == != < <= > >= or "exists".
// A failed check prints what it saw and the whole dump, and fails the run.
// `wait-until PATH OP VALUE [SECONDS]`: runs frames until the same check holds, for at most SECONDS of
// game time (30 by default); when the limit passes it fails the run as a failed expect does.

#include "app/GameSession.h"
#include "app/HeadlessDump.h"
#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>

namespace
{
using Json = nlohmann::ordered_json;

const Json* Find(const Json& root, const std::string& path)
{
    const Json* at = &root;
    std::istringstream in(path);
    std::string part;
    while (std::getline(in, part, '.'))
    {
        if (at->is_object())
        {
            auto it = at->find(part);
            if (it == at->end())
            {
                return nullptr;
            }
            at = &*it;
        }
        else if (at->is_array())
        {
            // "KEY=VALUE" picks the first element whose KEY is VALUE ("pages.page=SETTINGS_SCREEN.state").
            if (const std::size_t equals = part.find('='); equals != std::string::npos)
            {
                const std::string key = part.substr(0, equals);
                const std::string value = part.substr(equals + 1);
                auto match = std::find_if(at->begin(), at->end(),
                                          [&](const Json& element)
                                          {
                                              auto field =
                                                  element.is_object() ? element.find(key) : element.end();
                                              return field != element.end() &&
                                                     (field->is_string() ? field->get<std::string>() == value
                                                                         : field->dump() == value);
                                          });
                if (match == at->end())
                {
                    return nullptr;
                }
                at = &*match;
                continue;
            }
            long long index = 0;
            if (!ScriptArgs::WholeNumber(part, index) || index < 0 ||
                index >= static_cast<long long>(at->size()))
            {
                return nullptr;
            }
            at = &(*at)[static_cast<std::size_t>(index)];
        }
        else
        {
            return nullptr;
        }
    }
    return at;
}

bool Compare(const Json& seen, const std::string& op, const std::string& expected)
{
    double wanted = 0;
    if (seen.is_number() && ScriptArgs::Number(expected, wanted))
    {
        double v = seen.get<double>();
        if (op == "==")
            return v == wanted;
        if (op == "!=")
            return v != wanted;
        if (op == "<")
            return v < wanted;
        if (op == "<=")
            return v <= wanted;
        if (op == ">")
            return v > wanted;
        if (op == ">=")
            return v >= wanted;
        return false;
    }
    std::string text = seen.is_string() ? seen.get<std::string>() : seen.dump();
    if (op == "==")
        return text == expected;
    if (op == "!=")
        return text != expected;
    return false;
}

bool KnownOp(const std::string& op)
{
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}
// The check of expect and wait-until on one dump; the failure text when it does not hold.
std::optional<std::string> Check(const Json& dump, const std::vector<std::string>& a, bool exists)
{
    const Json* seen = Find(dump, a[0]);
    if (exists ? seen != nullptr : (seen != nullptr && Compare(*seen, a[1], a[2])))
    {
        return std::nullopt;
    }
    std::string got = seen == nullptr ? "nothing" : seen->dump();
    return "expected " + a[0] + (exists ? " to exist" : " " + a[1] + " " + a[2]) + ", saw " + got;
}

std::string Fail(const Json& dump, const std::string& failure)
{
    std::cerr << "state seen: " << dump.dump(2) << "\n";
    return failure;
}

constexpr const char* EXPECT_USAGE = "usage: expect PATH ==|!=|<|<=|>|>= VALUE, or expect PATH exists";
constexpr const char* WAIT_UNTIL_USAGE = "usage: wait-until PATH ==|!=|<|<=|>|>= VALUE [SECONDS]";
constexpr double DEFAULT_WAIT_SECONDS = 30.0;
constexpr double MAX_WAIT_SECONDS = 100.0 * 3600.0;
// How often wait-until looks: even the part of the dump it needs is too much to build every frame of a
// long wait.
constexpr double CHECK_EVERY_SECONDS = 0.1;
} // namespace

void RegisterExpectCommand()
{
    ScriptRunner::RegisterCommand(
        "expect",
        [](ScriptRunner::Context&, const std::vector<std::string>& a, bool run) -> std::string
        {
            bool exists = a.size() == 2 && a[1] == "exists";
            if (!exists && (a.size() != 3 || !KnownOp(a[1])))
            {
                return EXPECT_USAGE;
            }
            if (!run)
            {
                return {};
            }
            Json dump = HeadlessDump::Build();
            std::optional<std::string> failure = Check(dump, a, exists);
            return failure ? Fail(dump, *failure) : std::string();
        });
    ScriptRunner::RegisterCommand(
        "wait-until",
        [](ScriptRunner::Context& c, const std::vector<std::string>& a, bool run) -> std::string
        {
            double limit = DEFAULT_WAIT_SECONDS;
            if ((a.size() != 3 && a.size() != 4) || !KnownOp(a[1]) ||
                (a.size() == 4 &&
                 (!ScriptArgs::Number(a[3], limit) || limit < 0 || limit > MAX_WAIT_SECONDS)))
            {
                return WAIT_UNTIL_USAGE;
            }
            if (!run)
            {
                return {};
            }
            const long long frames = static_cast<long long>(std::ceil(limit / c.m_fDeltaTime - 1e-6));
            const long long every =
                std::max(1LL, static_cast<long long>(CHECK_EVERY_SECONDS / c.m_fDeltaTime));
            // Each look needs only the part of the dump the path starts in; a failure shows it all.
            HeadlessDump::KeyDump part(a[0].substr(0, a[0].find('.')));
            for (long long frame = 0;; ++frame)
            {
                if (frame % every == 0 || frame == frames)
                {
                    Json dump = part.Build();
                    std::optional<std::string> failure = Check(dump, a, false);
                    if (!failure)
                    {
                        return {};
                    }
                    if (frame >= frames)
                    {
                        return Fail(part.LastWasPartial() ? HeadlessDump::Build() : dump,
                                    *failure + " within " + (a.size() == 4 ? a[3] : "30") + " s");
                    }
                }
                c.m_RunFrame();
                if (!c.m_Session.IsRunning())
                {
                    return "wait-until: the game stopped while waiting for " + a[0];
                }
            }
        });
}
