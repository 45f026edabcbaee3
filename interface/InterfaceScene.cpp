#include "interface/InterfaceScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioListener.h"
#include "interface/audio/cAudioManager.h"
#include "interface/presentation/cHapticFeedbackManager.h"
#include "interface/presentation/cQualityManager.h"
#include "interface/presentation/iOSHapticFeedback.h"

void AddInterfaceServices(Scene& scene)
{
    scene.CreateObject("QualityManager")->AddComponent<cQualityManager>();

    // The ear of the scene; the audio manager parents itself to it on its first frame.
    scene.CreateObject("AudioListener")->AddComponent<AudioListener>();
    auto* audio = scene.CreateObject("AudioManager")->AddComponent<cAudioManager>();
    audio->LoadTables();

    scene.CreateObject("iOS Haptic Feedback")->AddComponent<iOSHapticFeedback>();
    auto* haptics = scene.CreateObject("HapticFeedbackManager")->AddComponent<cHapticFeedbackManager>();
    haptics->m_HapticInfos = cHapticFeedbackManager::DefaultTable();
}
