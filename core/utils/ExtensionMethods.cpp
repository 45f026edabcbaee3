/*
 * Empties and shortens text; Truncate treats a negative limit as 0, because Utf8Prefix would
 * answer a negative count with the whole text.
 */
#include "core/utils/ExtensionMethods.h"

#include "core/utils/NumberFormat.h"

#include <algorithm>

namespace ExtensionMethods
{
void Clear(std::string* builder)
{
    if (builder != nullptr)
    {
        builder->clear();
    }
}

std::string Truncate(std::string_view text, int maxLen)
{
    return std::string(
        text.substr(0, static_cast<std::size_t>(NumberFormat::Utf8Prefix(text, std::max(maxLen, 0)))));
}
} // namespace ExtensionMethods
