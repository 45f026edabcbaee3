#pragma once
// Delivers animation events for one animator or animation: first to the listeners added by name,
// then to the event receivers on the animated object. An event nobody answers logs a warning
// (a misspelt name in a clip shows up at once).

#include "engine/anim/AnimationEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

class AnimationEventDispatcher
{
public:
    using Listener = std::function<void(const AnimationEvent&)>;

    // Adds a listener for events with this function name; returns an id for RemoveListener.
    int AddListener(std::string function, Listener listener);
    void RemoveListener(int id);

    void Dispatch(GameObject& object, const AnimationEvent& event);

private:
    struct Entry
    {
        int m_iId = 0;
        std::string m_sFunction;
        std::shared_ptr<Listener> m_Listener; // shared: a listener may change the list while it runs
    };
    std::vector<Entry> m_Listeners;
    int m_iNextId = 1;
};
