#pragma once
// Argument checks shared by the script commands.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace ScriptArgs
{
inline bool Number(const std::string& text, double& out)
{
    if (text.empty())
    {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

inline bool WholeNumber(const std::string& text, long long& out)
{
    if (text.empty())
    {
        return false;
    }
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

// Error text when the count is outside [min, max], empty otherwise.
inline std::string Count(const std::vector<std::string>& args, std::size_t min, std::size_t max,
                         const char* usage)
{
    if (args.size() < min || args.size() > max)
    {
        return std::string("usage: ") + usage;
    }
    return {};
}
} // namespace ScriptArgs
