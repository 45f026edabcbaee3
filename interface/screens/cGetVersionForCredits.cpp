/*
 * Rebuilds the credits page's version text from the runtime manager's build version and build
 * number each time the object is enabled.
 */
#include "interface/screens/cGetVersionForCredits.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/runtime/PlintharManager.h"

namespace Trevalk::UI
{
std::string cGetVersionForCredits::VersionLine(const std::string& buildVersion, std::int32_t buildNumber)
{
    return buildVersion + " - " + std::to_string(buildNumber);
}

void cGetVersionForCredits::OnEnable()
{
    // The found text is kept for later; while none is found, nothing is written and the next
    // enable looks again.
    if (m_CreditsText == nullptr)
    {
        m_CreditsText = GetGameObject()->GetComponent<Text>();
    }
    if (m_CreditsText != nullptr)
    {
        using Plinthar::Base::Runtime::PlintharManager;
        m_CreditsText->SetText(VersionLine(PlintharManager::BuildVersion(), PlintharManager::P4Version()));
    }
}
} // namespace Trevalk::UI
