#include "interface/LoadingScene.h"

#include "core/utils/cGlobalData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/cLoadingScreen.h"
#include "interface/cLoadingTips.h"
#include "interface/pages/cDontDestroyOnLoad.h"
#include "interface/pages/cPageTemplates.h"
#include "interface/presentation/cQualityManager.h"

void BuildLoadingScene(Scene& scene)
{
    // The quality level and the frame rate apply from the loading screen's first frame on; the
    // manager then stays for the whole run, past the unloading of this scene.
    GameObject* quality = scene.CreateObject("QualityManager");
    quality->AddComponent<cQualityManager>();
    quality->AddComponent<cDontDestroyOnLoad>();

    GameObject* canvasObject = scene.CreateObject("LoadingCanvas");
    cGlobalData::SetLayerRecursively(canvasObject, cGlobalData::Layer_UI); // its pages start there too
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->m_ReferenceResolution = {Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    canvas->m_ScaleMode = Canvas::eScaleMode::SCALE_WITH_SCREEN_SIZE;

    std::vector<std::string> problems;
    cPageTemplates::BuildLayoutFile(cPageTemplates::LOADING_LAYOUT_FILE, *canvasObject, problems);
    for (const std::string& problem : problems)
    {
        Log::Warning("{}", problem);
    }

    // The sequence runs even with a broken layout: without a bar it simply loads the game.
    auto* screen = scene.CreateObject("LoadingScreen")->AddComponent<cLoadingScreen>();
    if (GameObject* bar = canvasObject->FindChild("ProgressBar"))
    {
        screen->m_ProgressSlider = bar->GetComponent<Slider>();
    }
    if (GameObject* tip = canvasObject->FindChild("Tip"))
    {
        auto* tips = tip->AddComponent<cLoadingTips>();
        tips->m_Text = tip->GetComponent<Text>();
    }
}
