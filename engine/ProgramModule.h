#pragma once
// The program's own shared modules: the parts that need large system libraries (the SDL window, the
// video decoder, the HTTPS client) are built as lib<name>.so beside the executable and loaded on first
// use, so a headless run that never opens a window, plays a video or downloads a file never maps those
// libraries. A module is looked for beside the running executable, then in the build folder, then on
// the normal library path; once loaded it stays loaded for the life of the process.

#include <string>

namespace ProgramModule
{
// The address of one entry point of the module (as "cakeshop_video"), loading it on first use; null,
// with a warning logged once for the module, when the module or the entry point cannot be had.
void* Entry(const std::string& module, const char* entry);

// Entry cast to the entry point's function type.
template <class FUNCTION> FUNCTION* Function(const std::string& module, const char* entry)
{
    return reinterpret_cast<FUNCTION*>(Entry(module, entry));
}
} // namespace ProgramModule
