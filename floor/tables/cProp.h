#pragma once
// A decorative object that tables (and later the decor upgrades) add and remove with an animation:
// when enabled its objects lie flat at the floor (scale (1, 0, 1), height -0.025) so that the entry
// animation raises them; Remove plays the exit through the animator trigger m_RemoveTrigger, or
// hides the prop at once without an animator. The animations call OnEntered and OnRemoved at
// their ends (animation events of the same names).

#include "engine/Component.h"
#include "engine/anim/AnimationEvent.h"

#include <string>
#include <vector>

class Animator;
class GameObject;

class cProp : public Component, public IAnimationEventReceiver
{
public:
    std::string m_RemoveTrigger = "Remove";
    std::vector<GameObject*> m_Objects;
    Animator* m_Animator = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnAnimationEvent(const AnimationEvent& event) override;

    // Shows the prop (its entry animation plays from the start).
    void Show();
    void Remove();
    bool IsShown() const;
    // End of the exit animation: the prop hides itself and tells the decor.
    void OnRemoved();
    // End of the entry animation: the decor is told.
    void OnEntered();
};
