#pragma once
// How many likes a customer earns per request it asks for (dropped on the floor when it leaves
// happy). Tuning data (data/floor/characters.json); remote data may replace it.

#include "core/Interfaces.h"
#include "engine/Visit.h"

#include <array>
#include <cstdint>

class cCharacterLikes : public IRemoteAsset
{
public:
    // Lowest and highest likes per request; the integer parts bound the draw, both included.
    std::array<float, 2> m_LikesRange{1.0f, 2.0f};
    // Likes for a request above the player's highest merged tier.
    std::int32_t m_MaxRequestLikes = 3;

    template <class V> void Visit(V& v)
    {
        v("m_LikesRange", m_LikesRange);
        v("m_MaxRequestLikes", m_MaxRequestLikes);
    }
};
