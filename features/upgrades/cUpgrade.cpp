/*
 * Turns a decor type's owned level into what stands in the scene. Instantiate builds the
 * templates, switched off, and ends in Refresh, which picks the set by the linked type's level and
 * the object in it by this type's own level. No level is stored here: GetLevel counts it afresh
 * from the table and the player record, so a changed record shows only after the next Refresh.
 * m_Manager must be set before either call, or both levels read 0.
 */
#include "features/upgrades/cUpgrade.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "features/upgrades/cUpgradeLevelData.h"
#include "floor/tables/cProp.h"

#include <algorithm>

namespace
{
using eState = cUpgradeManager::eState;
using eCategory = cUpgradeManager::eUpgradeCategory;

Color ToColor(const RGBA& c)
{
    return Color{c[0], c[1], c[2], c[3]};
}

GameObject* BuildPicture(GameObject& parent, const std::string& name, const cShopLayout::Point& at,
                         const cDecorPicture& picture)
{
    // The null still becomes a cUpgradeObject in Instantiate, so a template's position in the list
    // stays equal to its level.
    if (picture.m_Shapes.empty())
    {
        return nullptr;
    }
    GameObject* object = parent.CreateChild(name);
    object->GetTransform().m_LocalPosition = Vec3{at[0], at[1], at[2]};
    for (const cShopLayout::cScenery& shape : picture.m_Shapes)
    {
        GameObject* part = object->CreateChild(shape.m_sName.empty() ? name : shape.m_sName);
        part->GetTransform().m_LocalPosition =
            Vec3{shape.m_Position[0], shape.m_Position[1], shape.m_Position[2]};
        auto* renderer = part->AddComponent<SpriteRenderer>();
        renderer->m_Sprite.m_sName = part->Name();
        renderer->m_Sprite.m_Shape = static_cast<Sprite::eShape>(cShopLayout::ShapeIndex(shape.m_sShape));
        renderer->m_Sprite.m_Color = ToColor(shape.m_Color);
        renderer->m_Sprite.m_OutlineColor = ToColor(shape.m_OutlineColor);
        renderer->m_Sprite.m_sLabel = shape.m_sLabel;
        renderer->m_Size = Vec2{shape.m_Size[0], shape.m_Size[1]};
        renderer->m_iSortingOrder = shape.m_iSortingOrder;
    }
    return object;
}
} // namespace

// ---- cUpgradeObject ----

cUpgradeObject::cUpgradeObject(GameObject* object) : m_Object(object)
{
    if (m_Object == nullptr)
    {
        return;
    }
    // The props are gathered once, while building, because a later animated removal works from
    // this list. Switching the object off then matches m_bActive, which starts false.
    m_Object->GetComponentsInChildren<cProp>(m_Props, true);
    m_Object->SetActive(false);
}

bool cUpgradeObject::SetActive(bool active, bool animated)
{
    if (active == m_bActive)
    {
        return false;
    }
    // The flag changes even without an object, so an empty picture still counts as the active
    // look.
    m_bActive = active;
    if (m_Object == nullptr)
    {
        return false;
    }
    if (active)
    {
        m_Object->SetActive(true);
        return false;
    }
    if (animated && !m_Props.empty())
    {
        for (cProp* prop : m_Props)
        {
            // The object is left on while its props leave, though m_bActive is already false. A
            // second call with false therefore returns false, and Refresh no longer waits.
            prop->Remove();
        }
        return true;
    }
    m_Object->SetActive(false);
    return false;
}

// ---- cUpgradeObjects ----

void cUpgradeObjects::Instantiate(GameObject& parent, const std::string& name)
{
    for (std::size_t i = 0; i < m_ObjectTemplates.size(); ++i)
    {
        m_Objects.emplace_back(
            BuildPicture(parent, name + "_" + std::to_string(i), m_Position, m_ObjectTemplates[i]));
    }
}

bool cUpgradeObjects::Deactivate(int level, bool animated)
{
    if (!m_bActive)
    {
        return false;
    }
    m_bActive = false;
    bool removing = false;
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        if (static_cast<int>(i) != level)
        {
            // SetActive stands first because || would skip it once removing is true, leaving later
            // objects on.
            removing = m_Objects[i].SetActive(false, animated) || removing;
        }
    }
    return removing;
}

void cUpgradeObjects::Activate(int level, bool animated)
{
    if (m_bActive)
    {
        return;
    }
    m_bActive = true;
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        m_Objects[i].SetActive(static_cast<int>(i) == level, animated);
    }
}

// ---- cUpgrade ----

int cUpgrade::GetLevel() const
{
    const cUpgradeData* data = Data();
    if (data == nullptr)
    {
        return 0;
    }
    const auto type = static_cast<std::int32_t>(m_Type);
    int level = 0;
    // With levels 1 and 2 UNLOCKED and 3 LOCKED the loop stops at 3 and the result is 2. The item
    // is looked up as well because GetState also gives LOCKED for a missing item, which must count
    // as owned.
    while (const cUpgradeLevelData* entry = data->GetLevelData(type, level + 1))
    {
        if (entry->GetState() != eState::UNLOCKED && Main::SaveDataPlayer() != nullptr &&
            Main::SaveDataPlayer()->GetUpgradeItem(entry->m_ID) != nullptr)
        {
            break;
        }
        ++level;
    }
    return level;
}

bool cUpgrade::CanUpgrade() const
{
    const cUpgradeData* data = Data();
    return data != nullptr && GetLevel() < data->GetHighestLevel(static_cast<std::int32_t>(m_Type));
}

float cUpgrade::GetHighestCategoryEffect(eCategory category) const
{
    const cUpgradeData* data = Data();
    float best = 0.0f;
    const int owned = GetLevel();
    for (int level = 1; data != nullptr && level <= owned; ++level)
    {
        const cUpgradeLevelData* entry = data->GetLevelData(static_cast<std::int32_t>(m_Type), level);
        if (entry != nullptr && entry->m_Category == category)
        {
            // Effects do not add up: owned levels with 0.1 and 0.25 give 0.25.
            best = std::max(best, entry->m_Effect);
        }
    }
    return best;
}

int cUpgrade::GetCategoryEffectCount(eCategory category) const
{
    const cUpgradeData* data = Data();
    int count = 0;
    const int owned = GetLevel();
    for (int level = 1; data != nullptr && level <= owned; ++level)
    {
        const cUpgradeLevelData* entry = data->GetLevelData(static_cast<std::int32_t>(m_Type), level);
        if (entry != nullptr && entry->m_Category == category)
        {
            ++count;
        }
    }
    return count;
}

void cUpgrade::Instantiate(GameObject& parent)
{
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        m_Objects[i].Instantiate(parent, "Decor" + std::to_string(static_cast<int>(m_Type)) + "_" +
                                             std::to_string(i));
    }
    Refresh(false);
}

void cUpgrade::Refresh(bool animated)
{
    // The linked upgrade reads its level through its own m_Manager, so that must be set too; its
    // decor objects need not be built yet.
    const cUpgrade* linked = m_Manager != nullptr ? m_Manager->GetUpgrade(m_Link) : nullptr;
    const int index = linked != nullptr ? linked->GetLevel() : 0;
    const int own = GetLevel();
    if (!animated)
    {
        for (std::size_t i = 0; i < m_Objects.size(); ++i)
        {
            if (static_cast<int>(i) == index)
            {
                m_Objects[i].Activate(own, false);
            }
            else
            {
                m_Objects[i].Deactivate(own, false);
            }
        }
        return;
    }
    // Going from level 1 to 2 takes two calls if object 1 has props: the first marks the set
    // inactive and starts the removal, the next finds nothing to remove and activates object 2.
    // The set to be shown is deactivated too, since Activate ignores a set that is still active.
    bool removing = false;
    for (cUpgradeObjects& set : m_Objects)
    {
        removing = set.Deactivate(own, true) || removing;
    }
    if (!removing && index >= 0 && static_cast<std::size_t>(index) < m_Objects.size())
    {
        m_Objects[static_cast<std::size_t>(index)].Activate(own, true);
    }
}

GameObject* cUpgrade::ShownObject() const
{
    for (const cUpgradeObjects& set : m_Objects)
    {
        // The set's flag is asked first, because Deactivate can leave the object at the own level
        // marked active inside an inactive set.
        if (!set.m_bActive)
        {
            continue;
        }
        for (const cUpgradeObject& object : set.m_Objects)
        {
            if (object.m_bActive)
            {
                return object.m_Object;
            }
        }
    }
    return nullptr;
}
