#pragma once
// Set-up of scripts that live below a page. A page calls OnAwake once, when the page is created, on
// every script at or below it, active or not: their own creation step runs only when their object
// first becomes active, which for most of them is long after the game needs them registered.

class IAwake
{
public:
    virtual ~IAwake() = default;
    virtual void OnAwake() = 0;
};
