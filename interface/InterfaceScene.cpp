#include "interface/InterfaceScene.h"

#include "core/Main.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioListener.h"
#include "interface/audio/cAudioManager.h"
#include "interface/presentation/cHapticFeedbackManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/iOSHapticFeedback.h"

void AddInterfaceServices(Scene& scene)
{
    // The quality manager comes with the loading scene and outlives it; a game scene loaded on its
    // own (tools, tests) makes its own.
    if (Main::QualityManager == nullptr)
    {
        scene.CreateObject("QualityManager")->AddComponent<cQualityManager>();
    }

    // The ear of the scene; the audio manager parents itself to it on its first frame.
    scene.CreateObject("AudioListener")->AddComponent<AudioListener>();
    auto* audio = scene.CreateObject("AudioManager")->AddComponent<cAudioManager>();
    audio->LoadTables();

    scene.CreateObject("iOS Haptic Feedback")->AddComponent<iOSHapticFeedback>();
    auto* haptics = scene.CreateObject("HapticFeedbackManager")->AddComponent<cHapticFeedbackManager>();
    haptics->m_HapticInfos = cHapticFeedbackManager::DefaultTable();
}
