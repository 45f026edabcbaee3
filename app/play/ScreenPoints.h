#pragma once
// Where a player would touch the board and the tables: screen points in reference pixels (origin
// top left, y down), found from the game's own layout and cameras.

#include "engine/Math.h"
#include "interface/pages/cButton.h"

#include <optional>
#include <vector>

class GameObject;
class Scene;
class cSlot;

namespace ScreenPoints
{
bool OnScreen(const Vec2& point);
// The centre of board slot I (through the interface camera); none when there is no such slot.
std::optional<Vec2> BoardSlot(int index);
// The centre of a table's collider through the main camera; none without a main camera.
std::optional<Vec2> Table(const cSlot& table);
// The centre of the first active button of that id whose centre no other element covers.
std::optional<Vec2> VisibleButton(cButton::eButton id);

// VisibleButton for a caller that asks often. A player looks for a button at nearly every
// decision, and walking the interface each time cost more than the rest of the decision; so the
// buttons a ray may reach (of every id) are kept per scene root, in hierarchy order, and a root's
// are looked for again only when its switch stamp moved (something under it switched on or off,
// destroyed, or a component of it switched), or all of them when the hierarchy changed (an object
// made, freed or moved, a component added or taken off). Ids are read at each call, as setting one
// changes neither.
class ButtonFinder
{
public:
    std::optional<Vec2> VisibleButton(cButton::eButton id);
    // How many times a root's buttons were looked for.
    long long Listings() const { return m_iListings; }

private:
    struct RootButtons
    {
        const GameObject* m_Root = nullptr;
        const Scene* m_Scene = nullptr;
        long long m_iSwitchStamp = -1;
        std::vector<cButton*> m_Buttons;
    };
    long long m_iHierarchyVersion = -1;
    long long m_iListings = 0;
    std::vector<RootButtons> m_Roots; // every scene's roots, in order
    std::vector<cButton*> m_Shown;    // reused between calls
};

// The centre of an active interface object when it is the one a touch there reaches (it or a
// child is hit first); none otherwise.
std::optional<Vec2> VisibleObject(const GameObject& object);
} // namespace ScreenPoints
