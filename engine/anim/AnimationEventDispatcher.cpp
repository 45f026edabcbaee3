/*
 * Calls the listeners whose name matches, in the order they were added, then offers the event to
 * the object's components whatever its name. Ids count up and are not handed out again, so
 * removing one twice does nothing the second time.
 */
#include "engine/anim/AnimationEventDispatcher.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

int AnimationEventDispatcher::AddListener(std::string function, Listener listener)
{
    m_Listeners.push_back(
        Entry{m_iNextId, std::move(function), std::make_shared<Listener>(std::move(listener))});
    return m_iNextId++;
}

void AnimationEventDispatcher::RemoveListener(int id)
{
    std::erase_if(m_Listeners, [id](const Entry& e) { return e.m_iId == id; });
}

void AnimationEventDispatcher::Dispatch(GameObject& object, const AnimationEvent& event)
{
    bool answered = false;
    // Index loops: a listener may add or remove listeners or components.
    for (std::size_t i = 0; i < m_Listeners.size(); ++i)
    {
        if (m_Listeners[i].m_sFunction == event.m_sFunction)
        {
            // This copy keeps the function alive if the listener removes itself or the list moves
            // while growing.
            std::shared_ptr<Listener> listener = m_Listeners[i].m_Listener;
            (*listener)(event);
            answered = true;
        }
    }
    const auto& components = object.Components();
    // Components added by a receiver miss this event; the second bound in the loop covers
    // removals.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i)
    {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled())
        {
            continue;
        }
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c))
        {
            receiver->OnAnimationEvent(event);
            answered = true;
        }
    }
    if (!answered)
    {
        Log::Warning("AnimationEvent '{}' on '{}' has no receiver", event.m_sFunction, object.Name());
    }
}
