// The interface's per-frame paths at a page-sized load: laying out and drawing a canvas, ray
// casting a touch, stepping an animator over a page clip, and one audio step. Each should allocate
// nothing once warm.
#include "bench/BenchRenderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// A page: 20 rows, each a rounded panel with an icon and a label.
Canvas* BuildPage()
{
    // Drops whatever page an earlier benchmark left, so the returned canvas is the only one. It
    // stays valid until the next World::Reset.
    World::Reset();
    Log::SetEcho(false);
    Scene* scene = World::Get().CreateScene("Bench");
    GameObject* root = scene->CreateObject("UI");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasGroup>();
    for (int i = 0; i < 20; ++i)
    {
        // BM_AnimatorStep addresses the rows by these names, Row0 to Row19, so the name and the
        // row count must change in both places.
        GameObject* row = root->CreateChild("Row" + std::to_string(i));
        auto* rect = row->AddComponent<RectTransform>();
        // Rows 80 high sit 90 apart, leaving a gap of 10: the first is at -50 from the top anchor
        // and the last, row 19, at -1760.
        rect->SetAnchored({0.5f, 1.0f}, {1000, 80}, {0, -50.0f - 90.0f * static_cast<float>(i)});
        auto* panel = row->AddComponent<Image>();
        panel->m_Shape = Image::eShape::ROUNDED;
        GameObject* icon = row->CreateChild("Icon");
        icon->AddComponent<RectTransform>()->SetAnchored({0, 0.5f}, {60, 60}, {50, 0});
        icon->AddComponent<Image>()->m_Shape = Image::eShape::CIRCLE;
        GameObject* label = row->CreateChild("Label");
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->SetText("Row label 123");
    }
    return canvas;
}

void BM_CanvasDraw(benchmark::State& state)
{
    Canvas* canvas = BuildPage();
    DrawingNullRenderer renderer;
    for (auto _ : state)
    {
        // No World frame runs in between, so the same unchanged page is drawn each time.
        canvas->Draw(renderer);
    }
    World::Reset();
}
BENCHMARK(BM_CanvasDraw);

void BM_RaycastAll(benchmark::State& state)
{
    BuildPage();
    // Kept outside the loop so that its storage is reused; a vector made per cast would add its
    // own allocation to the timing.
    std::vector<RaycastResult> hits;
    for (auto _ : state)
    {
        EventSystem::RaycastAll({540, 500}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    World::Reset();
}
BENCHMARK(BM_RaycastAll);

void BM_AnimatorStep(benchmark::State& state)
{
    Canvas* canvas = BuildPage();
    auto clip = std::make_shared<AnimationClip>();
    clip->m_sName = "In";
    // The curves end at 0.5 s, which is 30 steps of 1/60 s. Without looping, nearly all iterations
    // would step a clip that had already finished.
    clip->m_WrapMode = AnimationClip::eWrapMode::LOOP;
    clip->AddCurve("", AnimationClip::eProperty::ALPHA, AnimationCurve::EaseInOut(0, 0, 0.5f, 1));
    for (int i = 0; i < 20; ++i)
    {
        // Each row gets its own scale curve, so with the alpha curve above one step has 21 curves
        // to evaluate.
        clip->AddCurve("Row" + std::to_string(i), AnimationClip::eProperty::SCALE,
                       AnimationCurve::EaseInOut(0, 0.8f, 0.5f, 1));
    }
    // Comes after the last AddCurve, so that the length takes in all the curves.
    clip->FitLength();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("In", clip);
    // The animator sits on the canvas's own object, the parent of the rows, so the curve paths are
    // plain child names.
    auto* animator = canvas->GetGameObject()->AddComponent<Animator>();
    animator->SetController(controller);
    for (auto _ : state)
    {
        animator->Advance(1.0f / 60.0f);
    }
    World::Reset();
}
BENCHMARK(BM_AnimatorStep);

void BM_AudioStep(benchmark::State& state)
{
    // The audio system is global, so it is reset before the run and again after it; otherwise
    // these voices would play on into later benchmarks. The reference is taken only after the
    // reset.
    AudioSystem::Reset();
    AudioSystem& audio = AudioSystem::Get();
    auto clip = AudioSynth::Tone("t", 440.0f, 0.5f);
    for (int i = 0; i < 32; ++i)
    {
        // The voices share one clip made before the loop, so the timing covers stepping them and
        // not synthesising the tone.
        audio.Play(audio.AcquireVoice(), clip, 1.0f, true);
    }
    for (auto _ : state)
    {
        audio.Update(1.0f / 60.0f);
    }
    AudioSystem::Reset();
}
BENCHMARK(BM_AudioStep);
} // namespace
