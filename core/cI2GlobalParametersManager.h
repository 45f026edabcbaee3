#pragma once
// The game's provider of global text parameters for the localisation package
// (Main.I2GlobalParameters). The game defines none: every question is answered with nothing, so
// the package leaves the parameter as it stands in the text.

#include "engine/Component.h"

#include <optional>
#include <string>

class cI2GlobalParametersManager : public Component
{
public:
    // Logs "I2 Global Parameter Value not found: NAME!" and answers nothing.
    std::optional<std::string> GetParameterValue(const std::string& parameterName) const;

    void Awake() override;
    void OnDestroy() override;
};
