#pragma once
// State behaviour of the end state of a page's out-animation: on every animator step in that state
// it ends the page's out-transition (the page switches its object and its animator off, so the
// end is reported once).

#include "engine/anim/StateMachineBehaviour.h"

class cPage;

class cPageStaticOff : public StateMachineBehaviour
{
public:
    // The page it reports to, found on the animator's object at first use.
    cPage* m_CurrentPage = nullptr;

    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
};
