#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/World.h"

#include <algorithm>
#include <array>

namespace
{
// The room the component lists get with the first component.
constexpr std::size_t COMPONENTS_RESERVED = 4;
} // namespace

GameObject::GameObject(std::string name, Scene* scene) : m_sName(std::move(name)), m_Scene(scene)
{
    ++World::Get().m_iHierarchyVersion;
}

void GameObject::SetName(std::string name)
{
    m_sName = std::move(name);
    ++World::Get().m_iHierarchyVersion;
}

GameObject::~GameObject()
{
    // Objects freed outside the world's destroy step (detached templates) leave no stale entries.
    World& world = World::Get();
    for (auto& c : m_Components)
    {
        world.Forget(c.get());
    }
    ++world.m_iFreedObjects;
    ++world.m_iHierarchyVersion;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* o = this; o != nullptr; o = o->m_Parent)
    {
        if (!o->m_bActive)
        {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active)
{
    if (m_bActive == active)
    {
        return;
    }
    bool wasActive = ActiveInHierarchy();
    m_bActive = active;
    ++World::Get().m_iActiveSwitches;
    StampSwitch();
    bool isActive = ActiveInHierarchy();
    if (wasActive != isActive && !m_bDestroyed)
    {
        PropagateActive(isActive);
    }
}

void GameObject::PropagateActive(bool becameActive)
{
    if (m_Scene == nullptr || !m_Scene->IsStarted())
    {
        return;
    }
    if (becameActive)
    {
        World::Get().ActivateObject(*this);
    }
    else
    {
        World::Get().DeactivateObject(*this);
    }
}

GameObject* GameObject::Child(std::size_t index) const
{
    return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

void GameObject::SetLayer(int layer)
{
    if (layer >= 0 && layer < Layers::COUNT)
    {
        m_iLayer = layer;
    }
}

GameObject* GameObject::CreateChild(std::string name, bool active)
{
    auto child = std::make_unique<GameObject>(std::move(name), m_Scene);
    child->m_Parent = this;
    child->m_bActive = active;
    child->m_iLayer = m_iLayer;
    GameObject* raw = child.get();
    m_Children.push_back(std::move(child));
    return raw;
}

void GameObject::SetParent(GameObject* parent)
{
    if (parent == m_Parent || parent == this)
    {
        return;
    }
    for (GameObject* p = parent; p != nullptr; p = p->m_Parent)
    {
        if (p == this)
        {
            return; // would make a loop
        }
    }
    std::unique_ptr<GameObject> self;
    auto& from = m_Parent != nullptr ? m_Parent->m_Children : m_Scene->m_Roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end())
    {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    ++World::Get().m_iHierarchyVersion;
    ++World::Get().m_iActiveSwitches;
    if (m_Parent != nullptr)
    {
        m_Parent->StampSwitch(); // the branch left it
    }
    self = std::move(*it);
    from.erase(it);
    m_Parent = parent;
    if (parent != nullptr)
    {
        m_Scene = parent->m_Scene;
        parent->m_Children.push_back(std::move(self));
    }
    else
    {
        m_Scene->m_Roots.push_back(std::move(self));
    }
    StampSwitch();
    // Moving under a switched-off parent switches the object off, and back on when moved out.
    const bool isActive = ActiveInHierarchy();
    if (wasActive != isActive && !m_bDestroyed)
    {
        PropagateActive(isActive);
    }
}

int GameObject::GetSiblingIndex() const
{
    const auto& siblings = m_Parent != nullptr ? m_Parent->m_Children : m_Scene->m_Roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i].get() == this)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index)
{
    if (m_Parent == nullptr && m_Scene == nullptr)
    {
        return;
    }
    auto& siblings = m_Parent != nullptr ? m_Parent->m_Children : m_Scene->m_Roots;
    int current = GetSiblingIndex();
    if (current < 0)
    {
        return;
    }
    int last = static_cast<int>(siblings.size()) - 1;
    int target = index < 0 || index > last ? last : index;
    if (target == current)
    {
        return;
    }
    ++World::Get().m_iHierarchyVersion;
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

GameObject* GameObject::FindChild(std::string_view name) const
{
    for (const auto& child : m_Children)
    {
        if (child->m_sName == name)
        {
            return child.get();
        }
        if (GameObject* found = child->FindChild(name))
        {
            return found;
        }
    }
    return nullptr;
}

namespace
{
// An object's world position is its parent's plus its local position scaled by the parent's world
// scale, which is the parent's own scale times each of its parents' in turn, going up.
Vec3 WorldPositionByParents(const GameObject& object)
{
    const GameObject* parent = object.Parent();
    if (parent == nullptr)
    {
        return object.GetTransform().m_LocalPosition;
    }
    const Vec3 scale = parent->WorldScale();
    const Vec3 local = object.GetTransform().m_LocalPosition;
    return WorldPositionByParents(*parent) + Vec3{local.x * scale.x, local.y * scale.y, local.z * scale.z};
}

bool IsUnitScale(const Vec3& scale)
{
    return scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f;
}
} // namespace

Vec3 GameObject::WorldPosition() const
{
    // The same sums and products in the same order as WorldPositionByParents, so the result is
    // the same to the bit, but with the parents walked once into a list: the recursion walks up
    // from every parent again for its scale, and the shop's objects are read many times a frame.
    constexpr std::size_t MAX_DEPTH = 32;
    std::array<const GameObject*, MAX_DEPTH> chain; // chain[0] is this object, the last the root
    chain[0] = this;
    std::size_t depth = 1;
    bool unitParents = true;
    for (const GameObject* o = m_Parent; o != nullptr; o = o->m_Parent)
    {
        if (depth == MAX_DEPTH)
        {
            return WorldPositionByParents(*this);
        }
        chain[depth++] = o;
        unitParents = unitParents && IsUnitScale(o->m_Transform.m_LocalScale);
    }
    Vec3 position = chain[depth - 1]->m_Transform.m_LocalPosition;
    if (unitParents)
    {
        // Under parents of scale one every product is a number times one, which is that number to
        // the bit: the sums alone, in the same order. Nearly every object of the shop is so placed.
        for (std::size_t k = depth - 1; k-- > 0;)
        {
            position = position + chain[k]->m_Transform.m_LocalPosition;
        }
        return position;
    }
    for (std::size_t k = depth - 1; k-- > 0;)
    {
        Vec3 scale = chain[k + 1]->m_Transform.m_LocalScale;
        for (std::size_t up = k + 2; up < depth; ++up)
        {
            const Vec3& s = chain[up]->m_Transform.m_LocalScale;
            scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
        }
        const Vec3& local = chain[k]->m_Transform.m_LocalPosition;
        position = position + Vec3{local.x * scale.x, local.y * scale.y, local.z * scale.z};
    }
    return position;
}

void GameObject::SetWorldPosition(const Vec3& position)
{
    SetWorldPositionUnder(m_Parent != nullptr ? m_Parent->WorldPosition() : Vec3{}, position);
}

void GameObject::SetWorldPositionUnder(const Vec3& parentPosition, const Vec3& position)
{
    if (m_Parent == nullptr)
    {
        m_Transform.m_LocalPosition = position;
        return;
    }
    const Vec3 scale = m_Parent->WorldScale();
    const Vec3 delta = position - parentPosition;
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    m_Transform.m_LocalPosition = {safeDiv(delta.x, scale.x), safeDiv(delta.y, scale.y),
                                   safeDiv(delta.z, scale.z)};
}

Vec3 GameObject::WorldScale() const
{
    Vec3 scale = m_Transform.m_LocalScale;
    for (const GameObject* p = m_Parent; p != nullptr; p = p->m_Parent)
    {
        const Vec3& s = p->m_Transform.m_LocalScale;
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    return scale;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::type_index type, std::uint8_t frameSteps,
                        std::uint8_t lookupKind)
{
    Component* raw = component.get();
    raw->m_GameObject = this;
    raw->m_Type = type;
    raw->m_uFrameSteps = frameSteps;
    m_uLookupKinds |= lookupKind;
    if (m_Components.empty())
    {
        // Most objects carry two to four components: room for four at once spares the copies and
        // small frees of growing one by one.
        m_Components.reserve(COMPONENTS_RESERVED);
        m_ComponentKinds.reserve(COMPONENTS_RESERVED);
    }
    m_ComponentKinds.push_back(lookupKind);
    m_Components.push_back(std::move(component));
    ++World::Get().m_iHierarchyVersion;
    World::Get().OnAttached(raw);
}

bool GameObject::DestroyComponentImmediate(Component* component)
{
    auto it = std::find_if(m_Components.begin(), m_Components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (component == nullptr || it == m_Components.end())
    {
        return false;
    }
    World& world = World::Get();
    if (component->m_bEnabledCalled)
    {
        world.SwitchOff(component);
        component->OnDisable();
        component->m_bEnabledCalled = false;
    }
    if ((component->m_bAwoken || component->m_bOnDestroyOwed) && !component->m_bDestroyed)
    {
        component->OnDestroy();
    }
    component->m_bDestroyed = true;
    world.Forget(component);
    const std::size_t index = static_cast<std::size_t>(it - m_Components.begin());
    m_Components.erase(it);
    m_ComponentKinds.erase(m_ComponentKinds.begin() + static_cast<std::ptrdiff_t>(index));
    m_uLookupKinds = 0;
    for (std::uint8_t kind : m_ComponentKinds)
    {
        m_uLookupKinds |= kind;
    }
    ++world.m_iHierarchyVersion;
    return true;
}

void GameObject::Destroy(GameObject* object)
{
    if (object == nullptr || object->m_bDestroyed)
    {
        return;
    }
    object->MarkDestroyed();
    World::Get().m_PendingDestroy.push_back(object);
}

void GameObject::MarkDestroyed()
{
    StampSwitch();
    MarkBranchDestroyed();
}

void GameObject::MarkBranchDestroyed()
{
    m_bDestroyed = true;
    for (auto& child : m_Children)
    {
        child->MarkBranchDestroyed();
    }
}

void GameObject::StampSwitch()
{
    const long long stamp = ++World::Get().m_iSwitchStamps;
    for (GameObject* o = this; o != nullptr; o = o->m_Parent)
    {
        o->m_iSwitchStamp = stamp;
    }
}
