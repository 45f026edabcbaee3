/*
 * Looks up functions in shared libraries that are opened on demand. Entry takes the lock, finds or
 * creates the module's record, has Open try the candidate paths on first request, then resolves
 * the symbol. Handles stay in a static map and are not closed here, so returned addresses remain
 * usable.
 */
#include "engine/ProgramModule.h"

#include "engine/Log.h"

#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace ProgramModule
{
namespace
{
struct Loaded
{
    void* m_Handle = nullptr; // null when loading failed (not tried again)
};

std::string ExecutableFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

void* Open(const std::string& module)
{
    const std::string fileName = "lib" + module + ".so";
    std::vector<std::string> candidates;
    if (const std::string folder = ExecutableFolder(); !folder.empty())
    {
        candidates.push_back(folder + "/" + fileName);
    }
#ifdef CAKESHOP_BINARY_DIR
    candidates.push_back(std::string(CAKESHOP_BINARY_DIR) + "/" + fileName);
#endif
    // Without a slash in the name, dlopen searches the system's library path.
    candidates.push_back(fileName);
    std::string tried;
    for (const std::string& candidate : candidates)
    {
        // Clears any older error, so the text read after a failed dlopen belongs to this
        // candidate.
        dlerror();
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
        {
            Log::Info("Module {} loaded from {}", module, candidate);
            return handle;
        }
        const char* error = dlerror();
        tried += (tried.empty() ? "" : "; ") + std::string(error != nullptr ? error : candidate);
    }
    Log::Warning("Module {} could not be loaded ({})", module, tried);
    return nullptr;
}
} // namespace

void* Entry(const std::string& module, const char* entry)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, Loaded> modules;
    std::lock_guard lock(mutex);
    // A failed load leaves its null record in the map, so later calls return null without
    // searching the disk again.
    auto [at, added] = modules.try_emplace(module);
    if (added)
    {
        at->second.m_Handle = Open(module);
    }
    if (at->second.m_Handle == nullptr)
    {
        return nullptr;
    }
    void* address = dlsym(at->second.m_Handle, entry);
    if (address == nullptr)
    {
        Log::Warning("Module {} has no entry point {}", module, entry);
    }
    return address;
}
} // namespace ProgramModule
