/*
 * Common failure path of Deserialize: the reason is logged even when `error` is null.
 */
#include "engine/nrbf/Nrbf.h"

#include "engine/Log.h"

namespace Nrbf
{
void ReportRefused(const std::string& reason, std::string* error)
{
    Log::Warning("NRBF stream refused: {}", reason);
    if (error != nullptr)
        *error = reason;
}
} // namespace Nrbf
