#pragma once
// The level map as data (data/levelmap/levelmap.json): its length and its placeholders in map order.
// The level-map tests and benchmark build their scroll view from it.

#include "interface/levelmap/cScrollNodes.h"

#include <optional>
#include <string>
#include <vector>

class GameObject;

struct cLevelMapData
{
    struct Holder
    {
        cScrollNodeBase::eType m_Type = cScrollNodeBase::eType::LEVEL;
        float m_fPosition = 0.0f; // down from the top of the content
    };

    float m_fLength = 0.0f;
    std::vector<Holder> m_Holders;

    static std::string DefaultPath();
    // The map, or nothing with the problems found (each naming the file and key).
    static std::optional<cLevelMapData> Load(const std::string& path, std::vector<std::string>& problems);
    // --validate-data's check of the installed file.
    static void ValidateDataFile(std::vector<std::string>& problems);

    // Makes one placeholder per holder under content (a top-anchored map content), in map order, and
    // returns them.
    std::vector<cScrollNodeHolder*> BuildHolders(GameObject& content) const;
};
