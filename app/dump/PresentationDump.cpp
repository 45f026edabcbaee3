/*
 * Writes the "presentation" dump section: quality level, target frame rate and audio state.
 * Quality and audio come from managers that may be absent and then become null, while the frame
 * rate is asked from Application directly. Audio is handled last because its null case leaves the
 * lambda early.
 */
#include "app/HeadlessDump.h"
#include "app/dump/DumpSections.h"

#include "core/Main.h"
#include "engine/Application.h"
#include "interface/audio/cAudioManager.h"
#include "interface/presentation/cQualityManager.h"

#include <string>

namespace HeadlessDump
{
void RegisterPresentationSection()
{
    AddSection("presentation",
               [](nlohmann::ordered_json& out)
               {
                   if (const cQualityManager* quality = Main::QualityManager)
                   {
                       // The name is copied into a std::string so that the JSON value owns its
                       // text.
                       out["quality"] = std::string(cQualityManager::QualityName(quality->m_CurrentQuality));
                   }
                   else
                   {
                       out["quality"] = nullptr;
                   }
                   out["frameRate"] = Application::TargetFrameRate();
                   const cAudioManager* audio = Main::AudioManager;
                   if (audio == nullptr)
                   {
                       out["audio"] = nullptr;
                       // Returning here is fine because quality and frame rate are already
                       // written. A key added below this point would be missing whenever there is
                       // no audio manager.
                       return;
                   }
                   nlohmann::ordered_json section;
                   section["musicOn"] = audio->IsMusicEnabled();
                   section["soundsOn"] = audio->IsAudioEnabled();
                   // A track name needs both conditions: music is playing and the current track is
                   // not NOT_SET. Otherwise "music" is null, even with musicOn true.
                   if (audio->IsMusicPlaying() && audio->CurrentMusic() != cAudioManager::eMusic::NOT_SET)
                   {
                       section["music"] = std::string(cAudioManager::MusicName(audio->CurrentMusic()));
                   }
                   else
                   {
                       section["music"] = nullptr;
                   }
                   out["audio"] = std::move(section);
               });
}
} // namespace HeadlessDump
