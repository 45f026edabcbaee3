/*
 * Looks up the page on the animator's own object while none is cached, then reports the end of its
 * out-transition on each update.
 */
#include "interface/pages/cPageStaticOff.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "interface/pages/cPage.h"

void cPageStaticOff::OnStateUpdate(Animator& animator, const AnimatorStateInfo& /*state*/)
{
    if (m_CurrentPage == nullptr && animator.GetGameObject() != nullptr)
    {
        m_CurrentPage = animator.GetGameObject()->GetComponent<cPage>();
    }
    if (m_CurrentPage != nullptr)
    {
        m_CurrentPage->TransitionOutComplete();
    }
}
