#pragma once
// The people of the shop as editor data (data/floor/characters.json; data/floor/characters.md
// gives the reasons): the character templates (type, look, walk, how many copies), the likes a
// customer earns and the colour tables the looks are drawn from.
//
// Rules:
// - Each copy of a template is a character template of its own (the character manager makes one
//   character per template), so m_iCopies customers of one look can be in the shop together.
// - A template with m_bSpecial only comes once the decor upgrade of m_Unlock reaches its level.
// - CheckValues lists what would play badly or not at all; `--validate-data` fails on any.

#include "engine/Visit.h"
#include "floor/customers/cCharacter.h"
#include "floor/customers/cCharacterColours.h"
#include "floor/customers/cCharacterLikes.h"
#include "floor/customers/cCharacterUnlock.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct cCharacterSetup
{
    static constexpr const char* DATA_FILE = "floor/characters.json";

    struct cTemplate
    {
        std::string m_sName = "Customer";
        cCharacter::eType m_Type = cCharacter::eType::CUSTOMER;
        std::int32_t m_iCopies = 1;
        // "customer", "vip" or "waiter": which figure is drawn.
        std::string m_sFigure = "customer";
        // Height of the figure in world units.
        float m_fHeight = 1.0f;
        float m_WalkingSpeed = 0.25f;
        float m_SlowDown = 0.6f;
        float m_SlowDownDistance = 0.04f;
        float m_MinSpeed = 0.05f;
        bool m_bSpecial = false;
        cCharacterUnlock m_Unlock;
        bool m_bFemale = false; // which footsteps it makes

        template <class V> void Visit(V& v)
        {
            v("m_sName", m_sName);
            v("m_Type", m_Type);
            v("m_iCopies", m_iCopies);
            v("m_sFigure", m_sFigure);
            v("m_fHeight", m_fHeight);
            v("m_WalkingSpeed", m_WalkingSpeed);
            v("m_SlowDown", m_SlowDown);
            v("m_SlowDownDistance", m_SlowDownDistance);
            v("m_MinSpeed", m_MinSpeed);
            v("m_bSpecial", m_bSpecial);
            v("m_Unlock", m_Unlock);
            v("m_bFemale", m_bFemale);
        }
    };

    std::vector<cTemplate> m_Characters;
    cCharacterLikes m_Likes;
    cCharacterColours m_CharacterColours;
    std::array<float, 2> m_SadIdleTime{3.0f, 4.0f};

    template <class V> void Visit(V& v)
    {
        v("m_Characters", m_Characters);
        v("m_Likes", m_Likes);
        v("m_CharacterColours", m_CharacterColours);
        v("m_SadIdleTime", m_SadIdleTime);
    }

    // The most copies of one template (a damaged count cannot make thousands of objects).
    static constexpr std::int32_t MAX_COPIES = 32;

    // Reads DATA_FILE over the current values. False when the file is missing or not JSON.
    bool Load();
    std::vector<std::string> CheckValues() const;
    static void ValidateDataFile(std::vector<std::string>& problems);
};
