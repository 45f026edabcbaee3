#pragma once
// A multicast event: the game's way of telling other parts that something happened.
//
// Handlers run in the order they were added, synchronously, on the raiser's thread. An event starts
// with no handlers, so raising one nobody listens to is harmless and raisers never test for
// listeners. Raising works on the handler list as it was when the raise began: a handler that adds
// or removes handlers (its own included) during a raise changes the next raise, never this one, so
// no handler is skipped or run twice. A raise shares the list instead of copying it, and a change made
// while a raise holds it copies the list first; otherwise the list changes in place, so subscribing and
// unsubscribing (every shop card does both each time the shop opens) allocate nothing once the list
// has grown to its size. Raising allocates nothing.
//
// Handlers are identified by owner and member function (or by an explicit key for lambdas), so a
// listener that adds itself twice is called twice and removing it once leaves one call.

#include <algorithm>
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
        Insert(Handler{owner, KeyOf(method), &CallMember<T>, Fn()});
    }
    template <class T> void Remove(T* owner, void (T::*method)(Args...)) { Erase(owner, KeyOf(method)); }

    // Adds a callable under an explicit key (the owner and a tag chosen by the caller).
    void Add(const void* owner, int tag, Fn fn)
    {
        Insert(Handler{owner, KeyOf(tag), nullptr, std::move(fn)});
    }
    void Remove(const void* owner, int tag) { Erase(owner, KeyOf(tag)); }

    // Removes every handler of an owner (a listener going away).
    void RemoveAll(const void* owner)
    {
        const auto owned = [owner](const Handler& h) { return h.m_Owner == owner; };
        if (std::any_of(m_Handlers->begin(), m_Handlers->end(), owned))
        {
            std::erase_if(Writable(), owned);
        }
    }

    void Raise(Args... args) const
    {
        std::shared_ptr<const List> snapshot = m_Handlers; // handlers changed while raising apply next time
        for (const Handler& h : *snapshot)
        {
            if (h.m_Member != nullptr)
            {
                h.m_Member(h.m_Owner, h.m_Key, args...);
            }
            else
            {
                h.m_Fn(args...);
            }
        }
    }

    std::size_t Count() const { return m_Handlers->size(); }
    void Clear() { m_Handlers = std::make_shared<List>(); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    // A member function handler keeps only its owner and the method's bytes (its key), so adding one
    // never allocates a closure; a keyed callable keeps its function object.
    using MemberCall = void (*)(const void* owner, const Key& key, Args... args);
    struct Handler
    {
        const void* m_Owner;
        Key m_Key;
        MemberCall m_Member;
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

    template <class T> static void CallMember(const void* owner, const Key& key, Args... args)
    {
        void (T::*method)(Args...);
        std::memcpy(&method, key.data(), sizeof(method));
        (static_cast<T*>(const_cast<void*>(owner))->*method)(args...);
    }

    // The list to change: the current one when nothing else shares it, else a copy that replaces it
    // (a raise in progress keeps the list it started with).
    List& Writable()
    {
        if (m_Handlers.use_count() != 1)
        {
            m_Handlers = std::make_shared<List>(*m_Handlers);
        }
        return *m_Handlers;
    }

    void Insert(Handler handler) { Writable().push_back(std::move(handler)); }

    // Removes the most recently added matching handler.
    void Erase(const void* owner, const Key& key)
    {
        const List& current = *m_Handlers;
        for (std::size_t i = current.size(); i-- > 0;)
        {
            if (current[i].m_Owner == owner && current[i].m_Key == key)
            {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<List> m_Handlers = std::make_shared<List>();
};
