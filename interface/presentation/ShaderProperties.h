#pragma once
// The shader values the presentation components drive. The shop is drawn from flat shapes with no
// shader programs, so these are the values a shader would read, kept where the components and the
// tests can see them: properties by id (one id per property name), float properties of shared
// material assets, per-renderer property blocks and global float and vector values.
//
// Per-renderer blocks are kept by renderer until cleared; global values live until ResetGlobals
// (restart, tests). Main thread only.

#include <map>
#include <string>
#include <string_view>

class Component;

// Four floats, as a shader's vector property.
struct ShaderVector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const ShaderVector&) const = default;
};

// A shared material asset: changing one of its properties changes every renderer that uses it.
class Material
{
public:
    std::string m_sName;

    void SetFloat(int id, float value) { m_Floats[id] = value; }
    // 0 for a property never set.
    float GetFloat(int id) const;

private:
    std::map<int, float> m_Floats;
};

// Property values for one renderer, over its material's.
class MaterialPropertyBlock
{
public:
    void SetFloat(int id, float value) { m_Floats[id] = value; }
    float GetFloat(int id) const;
    bool IsEmpty() const { return m_Floats.empty(); }

private:
    std::map<int, float> m_Floats;
};

namespace Shader
{
// The id of a property name; the same name always gives the same id in a run.
int PropertyToID(std::string_view name);

void SetGlobalFloat(int id, float value);
void SetGlobalVector(int id, const ShaderVector& value);
// 0 / a zero vector for a value never set.
float GetGlobalFloat(int id);
ShaderVector GetGlobalVector(int id);

// A renderer's property block (empty when none was set) and its replacement.
void GetPropertyBlock(const Component* renderer, MaterialPropertyBlock& block);
void SetPropertyBlock(const Component* renderer, const MaterialPropertyBlock& block);

// Forgets global values and property blocks (ids are kept).
void ResetGlobals();
} // namespace Shader
