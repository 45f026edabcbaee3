/*
 * Start turns property names into shader ids and joins the three global lists into one list of
 * pointers; Update then advances each clock by the frame time and writes its value to a material
 * or to a shader global. Material clocks go through StepMaterial. Global clocks share StepGlobal
 * and differ only in the virtual Evaluate, which shapes the clock value. Start has to come first,
 * since until then the ids are 0 and the pointer list is empty.
 */
#include "interface/presentation/cSharedMaterialTimeProperty.h"

#include "engine/Time.h"

#include <algorithm>
#include <cmath>

void cSharedMaterialTimeProperty::cGlobalCommonSetup::Evaluate(float t)
{
    Shader::SetGlobalFloat(m_PropertyNameID, t);
}

void cSharedMaterialTimeProperty::cGlobalCosSinSetup::Evaluate(float t)
{
    // One m_TimeMax is a full turn: with m_TimeMax 4 and t 1 the angle is a quarter turn, so
    // amplitude 0.5 and offset 0.5 give about 0.5 for the cosine and 1 for the sine. The fourth
    // component is the unclamped clock, which runs on while t is held.
    const float angle = m_TimeMax != 0.0f ? t * m_TwoPI / m_TimeMax : 0.0f;
    m_ShaderVector = {std::cos(angle) * m_Amplitude + m_Offset, std::sin(angle) * m_Amplitude + m_Offset, t,
                      m_CurrentTime};
    Shader::SetGlobalVector(m_PropertyNameID, m_ShaderVector);
}

void cSharedMaterialTimeProperty::cGlobalFrameSetup::Evaluate(float t)
{
    const float position = m_TimeMax != 0.0f ? t * m_nFrames / m_TimeMax : 0.0f;
    // At t equal to m_TimeMax the position equals the frame count, one past the end, so it is held
    // on the last frame. In a 2 by 2 sheet with m_TimeMax 1, t 0.6 gives position 2.4, frame 2,
    // which is column 0 of row 1.
    const int frame = std::max(static_cast<int>(std::min(position, m_nFrames - 1.0f)), 0);
    const int columns = std::max(m_FramesX, 1);
    m_ShaderVector = {m_SizeX * static_cast<float>(frame % columns) + m_OffsetX,
                      m_SizeY * static_cast<float>(frame / columns) + m_OffsetY, static_cast<float>(frame),
                      t};
    Shader::SetGlobalVector(m_PropertyNameID, m_ShaderVector);
}

void cSharedMaterialTimeProperty::Start()
{
    for (cMaterialSetup& setup : m_SharedMaterials)
    {
        setup.m_PropertyNameID = Shader::PropertyToID(setup.m_PropertyName);
        setup.m_bUsingInterval = setup.m_TimeInterval > 0.0f;
    }
    m_GlobalParams.clear();
    for (cGlobalCommonSetup& setup : m_GlobalFloats)
    {
        // These point at the elements inside the vectors, so growing a list after this would leave
        // them dangling.
        m_GlobalParams.push_back(&setup);
    }
    for (cGlobalCosSinSetup& setup : m_GlobalSinCos)
    {
        m_GlobalParams.push_back(&setup);
    }
    for (cGlobalFrameSetup& setup : m_GlobalFrames)
    {
        m_GlobalParams.push_back(&setup);
    }
    for (cGlobalCommonSetup* setup : m_GlobalParams)
    {
        setup->m_PropertyNameID = Shader::PropertyToID(setup->m_PropertyName);
    }
    for (cGlobalFrameSetup& setup : m_GlobalFrames)
    {
        // Counts are raised to 1 before anything divides by them. A 4 by 2 sheet then has 8
        // frames, each 0.25 by 0.5 when auto-normalised.
        setup.m_FramesX = std::max(setup.m_FramesX, 1);
        setup.m_FramesY = std::max(setup.m_FramesY, 1);
        setup.m_nFrames = static_cast<float>(setup.m_FramesX * setup.m_FramesY);
        if (setup.m_Autonormalise)
        {
            setup.m_OffsetX = 0.0f;
            setup.m_OffsetY = 0.0f;
            setup.m_SizeX = 1.0f / static_cast<float>(setup.m_FramesX);
            setup.m_SizeY = 1.0f / static_cast<float>(setup.m_FramesY);
        }
    }
}

void cSharedMaterialTimeProperty::StepMaterial(cMaterialSetup& setup, float dt)
{
    if (!setup.m_bUsingInterval)
    {
        setup.m_CurrentTime += dt * setup.m_TimeMultiplier;
        if (setup.m_CurrentTime > setup.m_TimeMax)
        {
            // Subtracting keeps the overshoot, so the wrap does not lose time: 1.05 with a maximum
            // of 1 goes on from 0.05.
            setup.m_CurrentTime -= setup.m_TimeMax;
        }
    }
    else if (setup.m_fCurrentInterval > 0.0f)
    {
        setup.m_fCurrentInterval -= dt;
        if (setup.m_fCurrentInterval <= 0.0f)
        {
            // The clock drops to 0 on the frame the pause runs out; the next frame starts the
            // ramp.
            setup.m_CurrentTime = 0.0f;
            setup.m_fCurrentInterval = 0.0f;
        }
    }
    else if (setup.m_CurrentTime < setup.m_TimeMax)
    {
        setup.m_CurrentTime += dt * setup.m_TimeMultiplier;
        if (setup.m_CurrentTime >= setup.m_TimeMax)
        {
            setup.m_CurrentTime = setup.m_TimeMax;
            setup.m_fCurrentInterval = setup.m_TimeInterval;
        }
    }
    if (setup.m_SharedMaterial != nullptr)
    {
        setup.m_SharedMaterial->SetFloat(setup.m_PropertyNameID, setup.m_CurrentTime);
    }
}

void cSharedMaterialTimeProperty::StepGlobal(cGlobalCommonSetup& setup, float dt)
{
    setup.m_CurrentTime += dt * setup.m_Timemultiplier;
    const float period = setup.m_TimeMax + setup.m_TimeInterval;
    if (setup.m_CurrentTime > period)
    {
        // A period of no length would give not-a-number; such a clock stays at its start.
        setup.m_CurrentTime = period > 0.0f ? std::fmod(setup.m_CurrentTime, period) : 0.0f;
    }
    setup.Evaluate(std::min(setup.m_CurrentTime, setup.m_TimeMax));
}

void cSharedMaterialTimeProperty::Update()
{
    const float dt = Time::DeltaTime();
    for (cMaterialSetup& setup : m_SharedMaterials)
    {
        StepMaterial(setup, dt);
    }
    for (cGlobalCommonSetup* setup : m_GlobalParams)
    {
        StepGlobal(*setup, dt);
    }
}

void cSharedMaterialTimeProperty::OnDestroy()
{
    for (cMaterialSetup& setup : m_SharedMaterials)
    {
        if (setup.m_SharedMaterial != nullptr)
        {
            // The id is looked up again from the name, so the reset does not depend on Start
            // having run.
            setup.m_SharedMaterial->SetFloat(Shader::PropertyToID(setup.m_PropertyName), 0.0f);
        }
    }
}
