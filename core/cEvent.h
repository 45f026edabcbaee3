#pragma once
// A multicast event: the game's way of telling other parts that something happened.
//
// Handlers run in the order they were added, synchronously, on the raiser's thread. An event starts
// with no handlers, so raising one nobody listens to is harmless and raisers never test for
// listeners. Raising works on the handler list as it was when the raise began: a handler that adds
// or removes handlers (its own included) during a raise changes the next raise, never this one, so
// no handler is skipped or run twice. Subscribing copies the list; raising allocates nothing.
//
// Handlers are identified by owner and member function (or by an explicit key for lambdas), so a
// listener that adds itself twice is called twice and removing it once leaves one call.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

template <class... Args> class cEvent
{
public:
    using Fn = std::function<void(Args...)>;

    // Adds a member function of an object.
    template <class T> void Add(T* owner, void (T::*method)(Args...))
    {
        Insert(Handler{owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); }});
    }
    template <class T> void Remove(T* owner, void (T::*method)(Args...)) { Erase(owner, KeyOf(method)); }

    // Adds a callable under an explicit key (the owner and a tag chosen by the caller).
    void Add(const void* owner, int tag, Fn fn) { Insert(Handler{owner, KeyOf(tag), std::move(fn)}); }
    void Remove(const void* owner, int tag) { Erase(owner, KeyOf(tag)); }

    // Removes every handler of an owner (a listener going away).
    void RemoveAll(const void* owner)
    {
        auto next = std::make_shared<List>(*m_Handlers);
        std::erase_if(*next, [owner](const Handler& h) { return h.m_Owner == owner; });
        m_Handlers = std::move(next);
    }

    void Raise(Args... args) const
    {
        std::shared_ptr<const List> snapshot = m_Handlers; // handlers changed while raising apply next time
        for (const Handler& h : *snapshot)
        {
            h.m_Fn(args...);
        }
    }

    std::size_t Count() const { return m_Handlers->size(); }
    void Clear() { m_Handlers = std::make_shared<List>(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler
    {
        const void* m_Owner;
        Key m_Key;
        Fn m_Fn;
    };
    using List = std::vector<Handler>;

    template <class M> static Key KeyOf(M method)
    {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void Insert(Handler handler)
    {
        auto next = std::make_shared<List>(*m_Handlers);
        next->push_back(std::move(handler));
        m_Handlers = std::move(next);
    }

    // Removes the most recently added matching handler.
    void Erase(const void* owner, const Key& key)
    {
        const List& current = *m_Handlers;
        for (std::size_t i = current.size(); i-- > 0;)
        {
            if (current[i].m_Owner == owner && current[i].m_Key == key)
            {
                auto next = std::make_shared<List>(current);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                m_Handlers = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> m_Handlers = std::make_shared<List>();
};
