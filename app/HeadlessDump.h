#pragma once
// The game's state as one JSON object, for scripts and the programs that drive the game. Each part
// of the game adds its own keys as a section; docs/headless.md lists them all.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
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

// The dump as far as one top-level key goes, for a check made again and again (a script waiting
// for a value): building the whole dump each time costs more than the frames between the checks.
// Each section writes keys of its own, so the first build, of the whole dump, tells which section
// writes the key, and later builds run only that one. A key that no section wrote, or that its
// section no longer writes, gets the whole dump again, so what the key shows is always what the
// whole dump would show.
class KeyDump
{
public:
    explicit KeyDump(std::string key);

    // An object holding the key as the whole dump would (or the whole dump).
    nlohmann::ordered_json Build();
    // Whether the last Build ran only the key's section.
    bool LastWasPartial() const { return m_bLastPartial; }

private:
    std::string m_sKey;
    std::optional<std::size_t> m_Section; // the section that wrote the key in the last whole build
    bool m_bLastPartial = false;
};
} // namespace HeadlessDump
