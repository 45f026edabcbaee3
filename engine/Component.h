#pragma once
// The base of every script on a scene object. Override the callbacks you need; the World calls
// them in this order for each component: Awake (creation, once), OnEnable, Start (before its first
// Update), then every frame Update and LateUpdate (the end-of-frame step), and OnDisable, OnDestroy
// when switched off or destroyed. Application pause, focus and quit reach every live component.

#include "engine/Routine.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

class GameObject;

class Component
{
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* GetGameObject() const { return m_GameObject; }

    bool Enabled() const { return m_bEnabled; }
    // Enabling or disabling runs OnEnable or OnDisable when the object is active.
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    // Starts a routine that belongs to this component; it runs at once to its first wait.
    // Returns an id for StopRoutine, or 0 when it could not start (object inactive) or ended at once.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();

    // Runs a callback after a delay (scaled seconds), or repeatedly every rate seconds after it.
    int Invoke(std::function<void()> callback, float delay);
    int InvokeRepeating(std::function<void()> callback, float delay, float rate);
    void CancelInvoke(int id);
    void CancelAllInvokes();

    // Answers messages sent by name to this component's object (see World::SendMessage).
    void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);

    // A component whose per-frame steps have nothing to do until something it knows of happens (a
    // timer set, a value changed, a clip played) leaves the frame's Update and LateUpdate while it
    // stays enabled, and rejoins them when that happens. It keeps its place in the order; woken
    // during a step, it runs in that step when it comes later than the component running now.
    // Switching it off and on again does not wake it.
    void SleepFrameSteps();
    void WakeFrameSteps();
    bool FrameStepsAsleep() const { return m_bStepsAsleep; }

    // A short text naming the object and the component type (logs, traces).
    std::string DebugName() const;

    // For a component that something other than the world set up (a page wakes its scripts by hand
    // while they are still switched off): it then gets OnDestroy when it goes, woken by the world or
    // not, so that what it subscribed to is let go.
    void OweOnDestroy() { m_bOnDestroyOwed = true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Engine types that are searched for along parent chains every frame (layout, interaction,
    // clipping, drawing) mark the objects that hold one, so that a search passes an object without
    // one by a bit test. A type names its kind in LOOKUP_KIND and itself in LookupKindClass;
    // subtypes inherit both.
    enum eLookupKind : std::uint8_t
    {
        LOOKUP_NONE = 0,
        LOOKUP_RECT_TRANSFORM = 1,
        LOOKUP_CANVAS = 2,
        LOOKUP_CANVAS_GROUP = 4,
        LOOKUP_RECT_MASK = 8,
        LOOKUP_GRAPHIC = 16,
        LOOKUP_SELECTABLE = 32,
        LOOKUP_SCROLL_RECT = 64,
    };
    static constexpr std::uint8_t LOOKUP_KIND = LOOKUP_NONE;
    using LookupKindClass = Component;

    // Which per-frame steps a component type has of its own. The world visits only components
    // whose type overrides Update or LateUpdate; a type whose step it cannot see (private, or
    // inherited along two paths) counts as having it.
    enum eFrameSteps : std::uint8_t
    {
        STEP_NONE = 0,
        STEP_UPDATE = 1,
        STEP_LATE_UPDATE = 2,
    };
    template <class T> static constexpr std::uint8_t FrameStepsOf()
    {
        std::uint8_t steps = STEP_NONE;
        if constexpr (requires { &T::Update; })
        {
            if constexpr (!std::same_as<decltype(&T::Update), void (Component::*)()>)
                steps |= STEP_UPDATE;
        }
        else
        {
            steps |= STEP_UPDATE;
        }
        if constexpr (requires { &T::LateUpdate; })
        {
            if constexpr (!std::same_as<decltype(&T::LateUpdate), void (Component::*)()>)
                steps |= STEP_LATE_UPDATE;
        }
        else
        {
            steps |= STEP_LATE_UPDATE;
        }
        return steps;
    }

private:
    friend class GameObject;
    friend class World;

    GameObject* m_GameObject = nullptr;
    std::type_index m_Type = std::type_index(typeid(Component));
    long long m_iSequence = 0;
    int m_iOrder = 0;
    std::uint8_t m_uFrameSteps = STEP_UPDATE | STEP_LATE_UPDATE;
    bool m_bEnabled = true;
    bool m_bAwoken = false;
    bool m_bStarted = false;
    bool m_bEnabledCalled = false;
    bool m_bDestroyed = false;
    bool m_bOnDestroyOwed = false; // see OweOnDestroy
    bool m_bDormant = false;       // awoken, not started, waiting to be switched on
    bool m_bForgotten = false;     // the world holds nothing of it any more (a destroyed subtree)
    bool m_bStepsAsleep = false;   // out of the per-frame steps while on (see SleepFrameSteps)
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> m_Messages;
};
