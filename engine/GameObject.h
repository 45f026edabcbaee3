#pragma once
// Scene objects and their components.
//
// A GameObject has a name, a tag, an active flag, a parent, children and a transform; it owns its
// children and its components. Components get the engine's callbacks (creation, enable, disable,
// first frame, per frame, end of frame, destroy, application pause, focus and quit) from the World,
// which runs the components of one type in the order its execution-order table gives (types without
// an entry run at 0, then in creation order). Objects are destroyed at the end of the frame, never in
// the middle of one, so a pointer taken this frame stays valid until the frame ends.

#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

class Component;
class Scene;

// Position, rotation (Euler degrees) and scale relative to the parent. World positions add the
// parents' positions scaled by their scales; rotations are kept for facing only and do not turn
// children (the floor is drawn in 2D through an orthographic projection).
struct Transform
{
    Vec3 m_LocalPosition;
    Vec3 m_LocalEulerAngles;
    Vec3 m_LocalScale{1.0f, 1.0f, 1.0f};
};

class GameObject
{
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_sName; }
    void SetName(std::string name);
    const std::string& Tag() const { return m_sTag; }
    void SetTag(std::string tag) { m_sTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_sTag == tag; }
    // The layer (0..31, see Layers.h): which cameras draw the object and which ray casts reach it.
    int Layer() const { return m_iLayer; }
    // Sets this object's layer only (children keep theirs); a layer outside 0..31 is ignored.
    void SetLayer(int layer);

    // Own flag, and whether this object and every parent are active.
    bool ActiveSelf() const { return m_bActive; }
    bool ActiveInHierarchy() const;
    // Switching an object runs enable or disable on its components and those of its active children.
    void SetActive(bool active);

    GameObject* Parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_Children; }
    std::size_t ChildCount() const { return m_Children.size(); }
    GameObject* Child(std::size_t index) const;
    // Creates a child (active unless said otherwise) on this object's layer.
    GameObject* CreateChild(std::string name, bool active = true);
    // Makes room for that many more children, when a builder knows how many it will create.
    void ReserveChildren(std::size_t more) { m_Children.reserve(m_Children.size() + more); }
    // Moves this object under another parent (or to the scene root for null); when that changes
    // whether it is active in the hierarchy, its components are switched on or off.
    void SetParent(GameObject* parent);
    // This object's position among its siblings (draw order of interface elements).
    int GetSiblingIndex() const;
    // Moves this object to that position among its siblings (clamped; -1 or past the end: last).
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // The child with this name, searched depth first, inactive ones included.
    GameObject* FindChild(std::string_view name) const;
    Scene* GetScene() const { return m_Scene; }

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& position);
    // The same, for a caller that has just read the parent's world position (ignored at the root).
    void SetWorldPositionUnder(const Vec3& parentPosition, const Vec3& position);
    Vec3 WorldScale() const;

    // Adds a component; its creation step runs at once when the object is active and its scene is
    // not still being built (otherwise when the scene starts or the object is first switched on).
    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), std::type_index(typeid(T)), T::template FrameStepsOf<T>(),
               T::LOOKUP_KIND);
        return raw;
    }

    template <class T> T* GetComponent() const
    {
        if constexpr (requires { T::LOOKUP_KIND; })
        {
            if constexpr (T::LOOKUP_KIND != 0)
            {
                // Only components of the kind can be one; for the kind's own class the kind alone
                // says so, for a subclass the type check then mostly succeeds.
                if (!HoldsLookupKind(T::LOOKUP_KIND))
                    return nullptr;
                for (std::size_t i = 0; i < m_Components.size(); ++i)
                {
                    if ((m_ComponentKinds[i] & T::LOOKUP_KIND) == 0)
                        continue;
                    if constexpr (std::is_same_v<T, typename T::LookupKindClass>)
                        return static_cast<T*>(m_Components[i].get());
                    else if (auto* t = dynamic_cast<T*>(m_Components[i].get()))
                        return t;
                }
                return nullptr;
            }
        }
        for (const auto& c : m_Components)
        {
            if (auto* t = dynamic_cast<T*>(c.get()))
            {
                return t;
            }
        }
        return nullptr;
    }

    // Searches this object and its children, depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (const auto& child : m_Children)
        {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }

    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
        {
            return;
        }
        TypeMatches<T> matches;
        CollectInChildren(out, includeInactive, matches);
    }

    // Searches this object and its parents.
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o != nullptr; o = o->m_Parent)
        {
            if (T* t = o->GetComponent<T>())
            {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    // Whether a component of that engine kind (Component::eLookupKind bits) may be on this object.
    bool HoldsLookupKind(std::uint8_t kinds) const { return (m_uLookupKinds & kinds) != 0; }
    // The engine kind of the component at that place in Components().
    std::uint8_t ComponentKind(std::size_t index) const { return m_ComponentKinds[index]; }

    // Takes one component off the object at once, as an editor tidying a template does: its
    // disable and destroy steps run if it had them, then it is freed. False when the object does
    // not hold it.
    bool DestroyComponentImmediate(Component* component);

    // Marks the object for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    bool IsDestroyed() const { return m_bDestroyed; }

    // Moves when this object or one below it is switched on or off, marked for destruction, or has
    // a component switched on or off. The values come from one counter of the world and an object
    // takes the newest on each switch at or below it, so a holder that kept this object's value can
    // tell that nothing below it switched since by finding a value no greater than the kept one.
    long long SwitchStamp() const { return m_iSwitchStamp; }

private:
    // Whether the components of one class are a T, kept through one walk of a branch: the type test
    // is made once for each class met (a page holds a few dozen) rather than for each of its
    // components (hundreds). A class not kept is tested each time, as before.
    template <class T> class TypeMatches
    {
    public:
        template <class C> T* Cast(C* component)
        {
            const std::type_info* type = &typeid(*component);
            for (std::size_t i = 0; i < m_iCount; ++i)
            {
                if (m_Types[i] == type)
                {
                    return m_bMatches[i] ? dynamic_cast<T*>(component) : nullptr;
                }
            }
            T* cast = dynamic_cast<T*>(component);
            if (m_iCount < SIZE)
            {
                m_Types[m_iCount] = type;
                m_bMatches[m_iCount] = cast != nullptr;
                ++m_iCount;
            }
            return cast;
        }

    private:
        static constexpr std::size_t SIZE = 32;
        const std::type_info* m_Types[SIZE] = {};
        bool m_bMatches[SIZE] = {};
        std::size_t m_iCount = 0;
    };

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, TypeMatches<T>& matches) const
    {
        if (!includeInactive && !m_bActive)
        {
            return;
        }
        for (const auto& c : m_Components)
        {
            if (T* t = matches.Cast(c.get()))
            {
                out.push_back(t);
            }
        }
        for (const auto& child : m_Children)
        {
            child->CollectInChildren(out, includeInactive, matches);
        }
    }

    friend class World;
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, std::type_index type, std::uint8_t frameSteps,
                std::uint8_t lookupKind);
    void PropagateActive(bool becameActive);
    void MarkDestroyed();
    void MarkBranchDestroyed();
    // Gives this object and its parents the newest switch stamp.
    void StampSwitch();

    std::string m_sName;
    std::string m_sTag;
    bool m_bActive = true;
    bool m_bDestroyed = false;
    std::uint8_t m_uLookupKinds = 0;
    int m_iLayer = 0;
    long long m_iSwitchStamp = 0;
    GameObject* m_Parent = nullptr;
    Scene* m_Scene = nullptr;
    Transform m_Transform;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::vector<std::uint8_t> m_ComponentKinds; // each component's lookup kind, in the same order
};
