#pragma once
// Clocks for shared materials and global shader values, each with its own period, speed and
// optional pause (frame time, scaled):
// - a material setup ramps its clock from 0 to m_TimeMax, then (with a pause) holds there for
//   m_TimeInterval seconds and restarts, or (without one) wraps; every renderer of the material
//   sees the value;
// - a global setup runs a clock over a period of m_TimeMax + m_TimeInterval and writes t =
//   min(clock, m_TimeMax), so its value holds at the top during the last m_TimeInterval of each
//   period: a plain float, a cosine/sine pair, or the frame coordinates of a sprite sheet (frames
//   row by row, left to right).
// When destroyed, the driven property of every shared material goes back to 0.

#include "engine/Component.h"
#include "interface/presentation/ShaderProperties.h"

#include <string>
#include <vector>

class cSharedMaterialTimeProperty : public Component
{
public:
    static constexpr float m_TwoPI = 6.2831855f;

    struct cMaterialSetup
    {
        std::string m_Name = "Material name";
        std::string m_PropertyName = "_MaterialTime";
        float m_TimeMax = 1.0f;
        float m_CurrentTime = 0.0f;
        float m_TimeMultiplier = 1.0f;
        float m_TimeInterval = 0.0f;
        int m_PropertyNameID = 0;
        Material* m_SharedMaterial = nullptr;
        bool m_bUsingInterval = false;
        float m_fCurrentInterval = 0.0f;
    };

    struct cGlobalCommonSetup
    {
        virtual ~cGlobalCommonSetup() = default;
        std::string m_Name = "Global name";
        std::string m_PropertyName = "_MaterialTime";
        float m_TimeMax = 1.0f;
        float m_Timemultiplier = 1.0f;
        float m_TimeInterval = 0.0f;
        float m_CurrentTime = 0.0f;
        int m_PropertyNameID = 0;

        // Writes the value for t (the clock held at m_TimeMax).
        virtual void Evaluate(float t);
    };

    struct cGlobalCosSinSetup : cGlobalCommonSetup
    {
        float m_Amplitude = 1.0f;
        float m_Offset = 0.0f;
        ShaderVector m_ShaderVector;

        void Evaluate(float t) override;
    };

    struct cGlobalFrameSetup : cGlobalCommonSetup
    {
        int m_FramesX = 2;
        int m_FramesY = 2;
        bool m_Autonormalise = true;
        float m_OffsetX = 0.0f;
        float m_OffsetY = 0.0f;
        float m_SizeX = 0.5f;
        float m_SizeY = 0.5f;
        float m_nFrames = 4.0f;
        ShaderVector m_ShaderVector;

        void Evaluate(float t) override;
    };

    std::vector<cMaterialSetup> m_SharedMaterials;
    std::vector<cGlobalCommonSetup> m_GlobalFloats;
    std::vector<cGlobalCosSinSetup> m_GlobalSinCos;
    std::vector<cGlobalFrameSetup> m_GlobalFrames;
    // The three global lists joined, in that order, on the first frame (they must not change after).
    std::vector<cGlobalCommonSetup*> m_GlobalParams;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void StepMaterial(cMaterialSetup& setup, float dt);
    static void StepGlobal(cGlobalCommonSetup& setup, float dt);
};
