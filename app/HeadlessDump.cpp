#include "app/HeadlessDump.h"

#include <vector>

namespace HeadlessDump
{
namespace
{
std::vector<std::pair<std::string, Section>>& Sections()
{
    static std::vector<std::pair<std::string, Section>> sections;
    return sections;
}
} // namespace

void AddSection(const std::string& name, Section section)
{
    for (auto& [existing, fn] : Sections())
    {
        if (existing == name)
        {
            fn = std::move(section);
            return;
        }
    }
    Sections().emplace_back(name, std::move(section));
}

nlohmann::ordered_json Build()
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& [name, section] : Sections())
    {
        section(out);
    }
    return out;
}
} // namespace HeadlessDump
