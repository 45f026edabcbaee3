#pragma once
// The game's state as one JSON object, for scripts and the programs that drive the game. Each part
// of the game adds its own keys as a section; docs/headless.md lists them all.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace HeadlessDump
{
using Section = std::function<void(nlohmann::ordered_json& out)>;

// Adds a section; sections fill the object in the order they were added.
void AddSection(const std::string& name, Section section);
// Builds the whole object.
nlohmann::ordered_json Build();
// Registers every section of the game (called once at start-up).
void RegisterGameSections();
} // namespace HeadlessDump
