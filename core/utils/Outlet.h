#pragma once
// A one-time slot that connects a service to its single consumer. The consumer is set once; a
// service that arrives before it leaves one pending callback, run when the consumer is set.
//
// The slot holds a plain pointer: the consumer is a scene object that must stay alive while it is
// connected, or be released with Reset before it goes (the whole world being torn down, tests).
// Misuse (a second consumer, a null one) is refused with an error line rather than thrown, so a
// scene that is built twice cannot take the game down.

#include "engine/Log.h"

#include <functional>
#include <utility>

template <class T> class Outlet
{
public:
    // The connected consumer, or null.
    T* Consumer() const { return _consumer; }

    // Connects the consumer and runs the pending callback once. False, with an error line and no
    // change, when a consumer is set already ("Consumer already set.") or the new one is null
    // ("Consumer cannot be null").
    bool SetConsumer(T* consumer)
    {
        if (_consumer != nullptr)
        {
            Log::Error("Consumer already set.");
            return false;
        }
        if (consumer == nullptr)
        {
            Log::Error("Consumer cannot be null");
            return false;
        }
        _consumer = consumer;
        if (_connectionCallback)
        {
            // Taken out first: the callback may connect again.
            auto callback = std::move(_connectionCallback);
            _connectionCallback = nullptr;
            callback();
        }
        return true;
    }

    // True when a consumer is set (the caller connects at once; the callback is not kept);
    // otherwise the callback becomes the pending one, replacing an earlier one, and false.
    bool Connect(std::function<void()> callback)
    {
        if (_consumer != nullptr)
        {
            return true;
        }
        _connectionCallback = std::move(callback);
        return false;
    }

    // Forgets the consumer and the pending callback (the world going away, tests).
    void Reset()
    {
        _consumer = nullptr;
        _connectionCallback = nullptr;
    }

private:
    T* _consumer = nullptr;
    std::function<void()> _connectionCallback;
};
