#include "tests/support/StaticState.h"

#include "app/GameStatics.h"
#include "core/remotedata/PlintharMain.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"

StaticState::StaticState(const std::string& persistentFolder)
    : m_sOldPersistent(Paths::Persistent()), m_sOldReadOnly(Paths::ReadOnly())
{
    if (!persistentFolder.empty())
    {
        Paths::SetPersistent(persistentFolder);
    }
    Reset();
}

StaticState::~StaticState()
{
    Reset();
    Paths::SetPersistent(m_sOldPersistent);
    Paths::SetReadOnly(m_sOldReadOnly);
    Prefs::ResetForTests(); // the next use reads the folder put back
}

void StaticState::Reset()
{
    World::Reset(); // the scenes go first: their components may still hold the registry's objects
    Time::Reset();
    Input::Reset();
    Settings::Clear();
    Prefs::ResetForTests();
    ResetGameStatics();
    PlintharMain::ResetForTests();
}
