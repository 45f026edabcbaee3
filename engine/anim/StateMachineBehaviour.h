#pragma once
// A script attached to an animator state. Each animator makes its own instances (from the
// controller's behaviour names, through registered factories, or added in code). The animator
// calls OnStateEnter when the state starts (at the start of a transition into it), OnStateUpdate
// on every animator step while the state is playing (also during transitions into or out of it),
// and OnStateExit when it ends (at the end of a transition out of it).

#include <string>

class Animator;

struct AnimatorStateInfo
{
    int m_iNameHash = 0;
    const std::string* m_sName = nullptr; // the controller's state name (lives with the controller)
    float m_fNormalizedTime = 0.0f;       // whole part: completed loops
    float m_fLength = 0.0f;               // seconds
    float m_fSpeed = 1.0f;
    bool m_bLoop = false;

    bool IsName(const std::string& name) const { return m_sName != nullptr && *m_sName == name; }
    bool Valid() const { return m_sName != nullptr; }
};

class StateMachineBehaviour
{
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // Whether OnStateUpdate does anything. An animator resting in a still pose makes no steps, so
    // it rests only in a state whose behaviours all answer false; the enter and exit calls come
    // with the steps and switches that end a rest.
    virtual bool UsesStateUpdate() const { return true; }
};
