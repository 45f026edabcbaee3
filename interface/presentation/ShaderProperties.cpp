/*
 * Holds shader values in one process-wide State: ids by name, global values by id and property
 * blocks by renderer. Callers turn a name into an id once and use that id for materials, blocks
 * and globals alike. Lookups that find nothing return zero or an empty block and add no entry.
 */
#include "interface/presentation/ShaderProperties.h"

#include <unordered_map>

namespace
{
struct State
{
    std::unordered_map<std::string, int> ids;
    std::map<int, float> floats;
    std::map<int, ShaderVector> vectors;
    // The renderer pointer serves only as a key and is not dereferenced here.
    std::map<const Component*, MaterialPropertyBlock> blocks;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

float Material::GetFloat(int id) const
{
    const auto it = m_Floats.find(id);
    return it != m_Floats.end() ? it->second : 0.0f;
}

float MaterialPropertyBlock::GetFloat(int id) const
{
    const auto it = m_Floats.find(id);
    return it != m_Floats.end() ? it->second : 0.0f;
}

namespace Shader
{
int PropertyToID(std::string_view name)
{
    auto& ids = S().ids;
    const auto it = ids.find(std::string(name));
    if (it != ids.end())
    {
        return it->second;
    }
    // Ids count up from 1, so 0 belongs to no name. Entries are not erased, which keeps size + 1
    // unique.
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

void SetGlobalFloat(int id, float value)
{
    S().floats[id] = value;
}

void SetGlobalVector(int id, const ShaderVector& value)
{
    S().vectors[id] = value;
}

float GetGlobalFloat(int id)
{
    const auto it = S().floats.find(id);
    return it != S().floats.end() ? it->second : 0.0f;
}

ShaderVector GetGlobalVector(int id)
{
    const auto it = S().vectors.find(id);
    return it != S().vectors.end() ? it->second : ShaderVector{};
}

void GetPropertyBlock(const Component* renderer, MaterialPropertyBlock& block)
{
    const auto it = S().blocks.find(renderer);
    // The caller's block is overwritten whole, so nothing from an earlier renderer remains in it.
    block = it != S().blocks.end() ? it->second : MaterialPropertyBlock{};
}

void SetPropertyBlock(const Component* renderer, const MaterialPropertyBlock& block)
{
    S().blocks[renderer] = block;
}

void ResetGlobals()
{
    S().floats.clear();
    S().vectors.clear();
    S().blocks.clear();
}
} // namespace Shader
