/*
 * Builds the "tutorial" value from the tutorial manager, the player's save record and the tutorial
 * screen. Tutorial() assembles the object and calls Finger() for the pointer part. A missing
 * manager makes the whole value null, while a missing screen makes only "finger" null and a
 * missing record only leaves "completed" empty.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "features/tutorial/cFTUEManager.h"
#include "features/tutorial/cFTUEScreen.h"

#include <cmath>

namespace HeadlessDump
{
namespace
{
using eType = cFTUEManager::eType;

// TypeName can return null, and building a JSON string from a null char pointer is undefined
// behaviour, so that case becomes a JSON null.
nlohmann::ordered_json TypeOrNull(eType type)
{
    const char* name = cFTUEManager::TypeName(type);
    return name != nullptr ? nlohmann::ordered_json(name) : nlohmann::ordered_json(nullptr);
}

// Keeps one decimal: 12.34 becomes 123.4, then 123, then 12.3. Widening to double before scaling
// keeps float noise such as 12.3000002 out of the output.
double Rounded(float value)
{
    return std::round(static_cast<double>(value) * 10.0) / 10.0;
}

nlohmann::ordered_json Finger()
{
    const cFTUEScreen* screen = Main::FTUEScreen;
    if (screen == nullptr)
        return nullptr;
    nlohmann::ordered_json finger;
    finger["type"] = screen->FingerType();
    finger["active"] = screen->IsFingerOrSpotlightActive();
    const Vec2 point = screen->FingerScreenPoint();
    finger["point"] = {Rounded(point.x), Rounded(point.y)};
    const Vec2 end = screen->FingerEndScreenPoint();
    finger["end"] = {Rounded(end.x), Rounded(end.y)};
    return finger;
}

nlohmann::ordered_json Tutorial()
{
    const cFTUEManager* tutorial = Main::FTUEManager;
    if (tutorial == nullptr)
        return nullptr;
    nlohmann::ordered_json out;
    out["disabled"] = tutorial->m_DisableTutorial;
    out["active"] = TypeOrNull(tutorial->m_CurrentType);
    const cFTUEManager::cFTUEStageInfo* stage = tutorial->CurrentStage();
    // Only the text comes from the stage itself; the index and the continue type are the manager's
    // current values, written only while there is a stage.
    if (stage != nullptr)
    {
        out["stage"] = {{"index", tutorial->m_iCurrentState},
                        {"continue", cFTUEManager::ContinueTypeName(tutorial->m_CurrentContinueType)},
                        {"text", stage->m_Text}};
    }
    else
    {
        out["stage"] = nullptr;
    }
    out["button"] = cFTUEManager::ButtonName(tutorial->m_CurrentFTUEButton);
    out["next"] = TypeOrNull(tutorial->m_NextTutorialToActivate);
    out["checkOnAwake"] = tutorial->m_bCheckOnAwake;
    out["canSpawnBoxes"] = tutorial->CanSpawnBoxes();
    nlohmann::ordered_json completed = nlohmann::ordered_json::array();
    if (const cSaveDataPlayer* record = Main::SaveDataPlayer())
    {
        // Walks the enum, so the list is in enum order and not in the order of completion. A type
        // marked completed in the record is still left out when the manager has no data for it.
        for (int i = 0; i < static_cast<int>(eType::COUNT); ++i)
        {
            if (record->IsTutorialCompleted(i) && tutorial->HasTutorialData(static_cast<eType>(i)))
                completed.push_back(cFTUEManager::TypeName(static_cast<eType>(i)));
        }
    }
    out["completed"] = completed;
    out["finger"] = Finger();
    // The idle finger type is read only while the hint is showing; otherwise "NONE" is written
    // whatever the field holds.
    out["idleHint"] = tutorial->m_bShowingIdleFinger
                          ? cFTUEManager::IdleFingerName(tutorial->m_CurrentIdleFingerType)
                          : "NONE";
    out["idleTimer"] = Rounded(tutorial->m_fIdleTimer);
    return out;
}
} // namespace

void RegisterTutorialSection()
{
    AddSection("tutorial", [](nlohmann::ordered_json& out) { out["tutorial"] = Tutorial(); });
}
} // namespace HeadlessDump
