// Reads any bytes as the preferences file. The reader must never crash or hang, and what it accepts
// must be stable: the text Save would write for the values read must read back to the same text.

#include "engine/Log.h"
#include "engine/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)ready;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string saved;
    std::string reason;
    if (!Prefs::ReadFileText(text, saved, reason))
    {
        if (reason.empty())
        {
            __builtin_trap(); // a refused file always says why
        }
        return 0;
    }
    std::string again;
    if (!Prefs::ReadFileText(saved, again, reason) || again != saved)
    {
        __builtin_trap();
    }
    return 0;
}
