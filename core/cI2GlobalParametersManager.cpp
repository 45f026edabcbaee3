/*
 * Answers each parameter lookup with an error log and an empty optional, and publishes the
 * component through a global pointer that is claimed only while free and cleared only by its
 * holder.
 */
#include "core/cI2GlobalParametersManager.h"

#include "core/Main.h"
#include "engine/Log.h"

std::optional<std::string>
cI2GlobalParametersManager::GetParameterValue(const std::string& parameterName) const
{
    Log::Error("I2 Global Parameter Value not found: {}!", parameterName);
    return std::nullopt;
}

void cI2GlobalParametersManager::Awake()
{
    // The first one stays the provider.
    if (Main::I2GlobalParameters == nullptr)
    {
        Main::I2GlobalParameters = this;
    }
}

void cI2GlobalParametersManager::OnDestroy()
{
    if (Main::I2GlobalParameters == this)
    {
        Main::I2GlobalParameters = nullptr;
    }
}
