#pragma once
// One decor type in the scene: its owned level (read from the upgrade table and the player record),
// its category effects, and its sets of decor objects, one object per own level.
//
// Rules:
// - A level counts as owned while the table has an entry for (type, level) whose saved item is
//   UNLOCKED or missing; the first LOCKED or UNLOCKING entry, or the first missing level, ends the
//   count (0: nothing owned).
// - The set shown is the one at the linked type's owned level (position 0 without a link); within it
//   the object at this type's own level is on, every other one off.
// - The decor pictures are editor data (shapes and colours under data/config/upgrades.json): a set's
//   templates are built once under the holder when the game starts.

#include "features/upgrades/cUpgradeManager.h"
#include "floor/tables/cShopLayout.h"

#include <string>
#include <vector>

class GameObject;
struct Transform;
class cProp;

// One decor object, built at run time.
struct cUpgradeObject
{
    GameObject* m_Object = nullptr;
    std::vector<cProp*> m_Props; // every prop below the object, inactive ones included
    bool m_bActive = false;

    // Keeps the object (when there is one), collects its props and switches it off.
    explicit cUpgradeObject(GameObject* object);
    // True only when a prop removal was started (the object then stays on until it ends).
    bool SetActive(bool active, bool animated);
};

// The picture of one level of a decor set: flat shapes placed relative to the set's position.
struct cDecorPicture
{
    std::vector<cShopLayout::cScenery> m_Shapes;
    template <class V> void Visit(V& v) { v("m_Shapes", m_Shapes); }
};

// One set of decor objects: position 0 is the look with nothing owned.
struct cUpgradeObjects
{
    cShopLayout::Point m_Position{0.0f, 0.0f, 0.0f};
    std::vector<cDecorPicture> m_ObjectTemplates;
    std::vector<cUpgradeObject> m_Objects; // built from the templates
    bool m_bActive = false;

    template <class V> void Visit(V& v)
    {
        v("m_Position", m_Position);
        v("m_ObjectTemplates", m_ObjectTemplates);
    }

    // Builds one object per template under the parent (an empty picture gives no object).
    void Instantiate(GameObject& parent, const std::string& name);
    // Marks the set inactive and switches off every object but the one at level; true when a
    // prop removal started. Nothing when the set is not active.
    bool Deactivate(int level, bool animated);
    // Marks the set active and switches on exactly the object at level. Nothing when active.
    void Activate(int level, bool animated);
};

class cUpgrade
{
public:
    cUpgradeManager::eUpgradeTypes m_Type = cUpgradeManager::eUpgradeTypes::NONE;
    cUpgradeManager::eUpgradeTypes m_Link = cUpgradeManager::eUpgradeTypes::NONE;
    std::vector<cUpgradeObjects> m_Objects;
    // The manager whose table and upgrades this one reads (set when the decor is built).
    const cUpgradeManager* m_Manager = nullptr;

    template <class V> void Visit(V& v)
    {
        v("m_Type", m_Type);
        v("m_Link", m_Link);
        v("m_Objects", m_Objects);
    }

    // The owned level of the type (0: nothing owned).
    int GetLevel() const;
    // The table holds a level above the owned one.
    bool CanUpgrade() const;
    // The largest effect of the owned levels in the category, from 0.
    float GetHighestCategoryEffect(cUpgradeManager::eUpgradeCategory category) const;
    // The number of owned levels in the category.
    int GetCategoryEffectCount(cUpgradeManager::eUpgradeCategory category) const;
    // Builds every set's objects under the parent, then shows the owned look without animation.
    void Instantiate(GameObject& parent);
    // Shows the owned look; with animation the old decor's props remove themselves first.
    void Refresh(bool animated);
    // The object shown now (none when the owned look has no picture).
    GameObject* ShownObject() const;

private:
    const cUpgradeData* Data() const { return m_Manager != nullptr ? &m_Manager->m_UpgradeData : nullptr; }
};
