// Feeds arbitrary text to the animator controller reader (and so to the clip and curve readers):
// it must refuse or read it, never crash; what it reads must then run.
#include "engine/Log.h"
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
    {
        return 0;
    }
    auto controller = AnimatorController::FromJson(json, "fuzz");
    if (controller != nullptr)
    {
        for (const auto& state : controller->m_States)
        {
            if (state.m_Clip != nullptr)
            {
                for (const auto& binding : state.m_Clip->m_Bindings)
                {
                    volatile float v = binding.m_Curve.Evaluate(0.5f);
                    (void)v;
                }
            }
        }
    }
    return 0;
}
