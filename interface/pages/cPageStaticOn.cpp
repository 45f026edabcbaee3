/*
 * Looks up the page on the animator's own object while none is cached, then reports the end of its
 * in-transition on each update.
 */
#include "interface/pages/cPageStaticOn.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "interface/pages/cPage.h"

void cPageStaticOn::OnStateUpdate(Animator& animator, const AnimatorStateInfo& /*state*/)
{
    if (m_CurrentPage == nullptr && animator.GetGameObject() != nullptr)
    {
        m_CurrentPage = animator.GetGameObject()->GetComponent<cPage>();
    }
    if (m_CurrentPage != nullptr)
    {
        m_CurrentPage->TransitionInComplete();
    }
}
