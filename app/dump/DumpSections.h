#pragma once
// The dump's sections: each part of the game writes its keys in a file of its own here.

namespace HeadlessDump
{
void RegisterCoreSection();
// savedataVersion, player.
void RegisterSaveDataSection();
// gems, gemStoreRequests, stats, achievements.
void RegisterStoreSection();
} // namespace HeadlessDump
