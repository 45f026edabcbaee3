#pragma once
// The dump's sections: each part of the game writes its keys in a file of its own here.

namespace HeadlessDump
{
void RegisterCoreSection();
} // namespace HeadlessDump
