#pragma once
// The version line of the credits page: the build version and the build number, as
// "1.4.2 - 311", written each time its object is enabled.

#include "engine/Component.h"

#include <cstdint>
#include <string>

class Text;

namespace Trevalk::UI
{
class cGetVersionForCredits : public Component
{
public:
    // The version text; its own text component when not set.
    Text* m_CreditsText = nullptr;

    // The line for a build version and number.
    static std::string VersionLine(const std::string& buildVersion, std::int32_t buildNumber);

    void OnEnable() override;
};
} // namespace Trevalk::UI
