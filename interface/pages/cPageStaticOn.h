#pragma once
// State behaviour of the end state of a page's in-animation: on every animator step in that state
// it ends the page's in-transition (once: the page clears its flag and stops its animator).

#include "engine/anim/StateMachineBehaviour.h"

class cPage;

class cPageStaticOn : public StateMachineBehaviour
{
public:
    // The page it reports to, found on the animator's object at first use.
    cPage* m_CurrentPage = nullptr;

    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
};
