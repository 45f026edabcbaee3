// `expect PATH OP VALUE`: a check inside a scenario script. PATH names a value of the dump with dots
// and indices ("board.3.tier", "currencies.COINS.text"); OP is one of == != < <= > >= or "exists".
// A failed check prints what it saw and the whole dump, and fails the run.

#include "app/HeadlessDump.h"
#include "app/ScriptRunner.h"
#include "app/commands/ScriptArgs.h"

#include <iostream>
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
                return "usage: expect PATH ==|!=|<|<=|>|>= VALUE, or expect PATH exists";
            }
            if (!run)
            {
                return {};
            }
            Json dump = HeadlessDump::Build();
            const Json* seen = Find(dump, a[0]);
            if (exists ? seen != nullptr : (seen != nullptr && Compare(*seen, a[1], a[2])))
            {
                return {};
            }
            std::cerr << "state seen: " << dump.dump(2) << "\n";
            std::string got = seen == nullptr ? "nothing" : seen->dump();
            return "expected " + a[0] + (exists ? " to exist" : " " + a[1] + " " + a[2]) + ", saw " + got;
        });
}
