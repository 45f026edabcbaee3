/*
 * Awake pairs every trail with its lifetime by index, OnEnable sets the lifetimes to -1, and the
 * next Update puts the stored ones back once.
 */
#include "floor/pickups/cTrailObject.h"

#include "engine/GameObject.h"
#include "engine/fx/TrailRenderer.h"

void cTrailObject::Awake()
{
    m_Trails.clear();
    m_fTrailTimes.clear();
    // The lifetimes have to be read before OnEnable runs, or -1 would be stored and restored as
    // the real value.
    GetGameObject()->GetComponentsInChildren<TrailRenderer>(m_Trails, true);
    m_fTrailTimes.reserve(m_Trails.size());
    for (const TrailRenderer* trail : m_Trails)
    {
        m_fTrailTimes.push_back(trail->m_fTime);
    }
}

void cTrailObject::OnEnable()
{
    for (TrailRenderer* trail : m_Trails)
    {
        trail->SetTime(-1.0f);
    }
    m_bJustActivated = true;
}

void cTrailObject::Update()
{
    if (!m_bJustActivated)
    {
        return;
    }
    m_bJustActivated = false;
    for (std::size_t i = 0; i < m_Trails.size() && i < m_fTrailTimes.size(); ++i)
    {
        m_Trails[i]->SetTime(m_fTrailTimes[i]);
    }
}

void cTrailObject::SetActive(bool bActive)
{
    for (TrailRenderer* trail : m_Trails)
    {
        trail->SetEnabled(bActive);
    }
}
