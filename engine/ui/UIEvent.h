#pragma once
// A list of callbacks an interface element raises (a button's click, a slider's value change, a
// scroll view's move). Listeners are added and removed by id; a listener may add or remove listeners
// while the event runs: removed ones are skipped at once, added ones first run on the next raise.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args> class UIEvent
{
public:
    using Callback = std::function<void(Args...)>;

    // Adds a listener; returns an id for RemoveListener.
    int AddListener(Callback callback)
    {
        m_Listeners.push_back(Listener{m_iNextId, std::make_shared<Callback>(std::move(callback))});
        return m_iNextId++;
    }

    void RemoveListener(int id)
    {
        for (Listener& l : m_Listeners)
        {
            if (l.m_iId == id)
            {
                l.m_iId = 0;
                m_bNeedsCompact = true;
            }
        }
        Compact();
    }

    void RemoveAllListeners()
    {
        for (Listener& l : m_Listeners)
        {
            l.m_iId = 0;
        }
        m_bNeedsCompact = true;
        Compact();
    }

    std::size_t ListenerCount() const
    {
        std::size_t n = 0;
        for (const Listener& l : m_Listeners)
        {
            n += l.m_iId != 0 ? 1 : 0;
        }
        return n;
    }

    // Runs every listener, in the order they were added.
    void Invoke(Args... args)
    {
        ++m_iDepth;
        const std::size_t count = m_Listeners.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            if (m_Listeners[i].m_iId == 0)
            {
                continue;
            }
            // Held by a shared pointer: the listener may add listeners and move the vector.
            std::shared_ptr<Callback> callback = m_Listeners[i].m_Callback;
            (*callback)(args...);
        }
        --m_iDepth;
        Compact();
    }

private:
    struct Listener
    {
        int m_iId = 0;
        std::shared_ptr<Callback> m_Callback;
    };

    void Compact()
    {
        if (m_iDepth == 0 && m_bNeedsCompact)
        {
            std::erase_if(m_Listeners, [](const Listener& l) { return l.m_iId == 0; });
            m_bNeedsCompact = false;
        }
    }

    std::vector<Listener> m_Listeners;
    int m_iNextId = 1;
    int m_iDepth = 0;
    bool m_bNeedsCompact = false;
};
