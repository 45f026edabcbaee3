#pragma once
// A scene object the tutorial finger or spotlight points at, held so that it is never read after
// it has gone: pages, cards and cakes come and go while a stage waits, and a finger that kept a bare
// pointer would read a freed object. Get answers none once the object has been destroyed (marked
// this frame, or freed at the end of an earlier one); an object that was never set is simply none.
//
// Objects are freed only at the end of a frame, so the holder looks for its object among the live
// ones again only when the world reports that something has been freed since its last look.

class GameObject;

class cFTUETarget
{
public:
    cFTUETarget() = default;
    explicit cFTUETarget(GameObject* object);

    // The object, or none when it was never set or has been destroyed since.
    GameObject* Get() const;
    // An object was given and has been destroyed since.
    bool IsLost() const;

private:
    GameObject* m_Object = nullptr;
    mutable long long m_iFreedSeen = 0;
    mutable bool m_bLost = false;
};
