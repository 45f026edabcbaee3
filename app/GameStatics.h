#pragma once
// The game's static state: the registry and every static event. A restart in the same process and
// the tests start from here, as a new process would.

// Empties the registry and drops every handler of every static event.
void ResetGameStatics();
