#pragma once
// The game's static state for one test: the registry and the static events (ResetGameStatics), the
// frame clock, the input queue, the world, the settings, the preferences in memory, the runtime's
// kept identifiers and the two data folders. A test holds one StaticState: it starts from a new
// process's state with the persistent folder where the test says, and whatever the test leaves
// behind is reset again and the folders are put back when the object goes.

#include <string>

class StaticState
{
public:
    // Resets everything and points the persistent folder at the given one (kept as it is when empty).
    explicit StaticState(const std::string& persistentFolder = {});
    // Resets everything again and puts both data folders back as they were.
    ~StaticState();
    StaticState(const StaticState&) = delete;
    StaticState& operator=(const StaticState&) = delete;

    // The one shared reset: everything above except the folders.
    static void Reset();

private:
    std::string m_sOldPersistent;
    std::string m_sOldReadOnly;
};
