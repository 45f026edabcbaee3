#pragma once
// The registration interfaces of the time loop and of the remotely tuned values.

// Told the seconds that passed since the last save each time the game starts or returns to the
// foreground (offline earnings).
class IResumeComponent
{
public:
    virtual ~IResumeComponent() = default;
    virtual void ResumeGame(float fDeltaTime) = 0;
};

// Called every frame with the frame time times the time manager's multiplier.
class IUpdateComponent
{
public:
    virtual ~IUpdateComponent() = default;
    virtual void UpdateGame(float fDeltaTime) = 0;
};

// Called just before the save files are written.
class ISaveComponent
{
public:
    virtual ~ISaveComponent() = default;
    virtual void SaveGame() = 0;
};

// An object whose values the remote tuning may change: it hands itself to the tweakables manager and
// re-reads its values when told.
class ITweakable
{
public:
    virtual ~ITweakable() = default;
    virtual void RegisterForTweakablesUpdate() = 0;
    virtual void UpdateTweakables() = 0;
};

// Marks the tuning tables whose values remote data may overwrite.
class IRemoteAsset
{
public:
    virtual ~IRemoteAsset() = default;
};
