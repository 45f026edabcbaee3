#pragma once
// The loading scene's sequence: count the launch, wait a moment, load "Main" in the background with
// its activation held, ask the Android activity to remove the native splash, let the scene activate
// once the load waits for it, make "Main" the active scene and unload "Loading" two frames later.
// The bar follows time, not the load: it starts at 5 % and is full when the quality level's loading
// time has passed (unscaled time), whatever the real load takes.

#include "engine/Component.h"

#include <cstdint>
#include <memory>

class Slider;
struct AsyncOperation;

class cLoadingScreen : public Component
{
public:
    enum class eState : std::int32_t
    {
        INIT = 0,
        SHADERS = 1,
        WAIT_FOR_LOAD = 2,
        DELAY = 3,
        MAIN_SCENE = 4,
        DONE = 5,
    };

    static constexpr const char* SESSION_COUNT_KEY = "LS_SESSION_COUNT";
    static constexpr const char* GAME_SCENE = "Main";
    static constexpr const char* LOADING_SCENE = "Loading";

    int m_DelayEndFrames = 2;        // frames after "Main" is active before "Loading" goes
    float m_fTimer = 0.0f;           // game seconds spent in INIT
    float m_fTimeoutTimer = 0.0f;    // unscaled seconds since start: the bar's clock
    float m_fTimeoutTimeEnd = 10.0f; // seconds at which the bar is full (the quality level's time)
    int m_DelayFrames = 0;
    eState m_State = eState::INIT;
    Slider* m_ProgressSlider = nullptr;
    std::shared_ptr<AsyncOperation> m_LoadingProgress;
    float m_DelayLoadingTime = 0.2f;
    bool m_LoadTimeLogged = false;
    int m_nSessions = 0; // launches counted before this one

    static const char* StateName(eState state);

    void Start() override;
    void Update() override;

private:
    void StartLoading();
    void UpdateBar();
};
