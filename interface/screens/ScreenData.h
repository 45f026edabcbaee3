#pragma once
// The data the reward, celebration, settings and credits pages read besides their page files: the
// terms they translate, the credits list and the level-up clips. `--validate-data` checks them.

#include <string>
#include <string_view>
#include <vector>

namespace ScreenData
{
// Every term these pages look up themselves (the tier, upgrade, prize and boost terms belong to
// their tables).
const std::vector<std::string_view>& Terms();

// Appends a problem for every term without an English text, a credits file that does not load
// cleanly and a level-up clip that cannot be read.
void Validate(std::vector<std::string>& problems);
} // namespace ScreenData
