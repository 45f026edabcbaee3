#pragma once
// Hooks for animation events set in the editor: play or kill an effect by name at a spawn point (a
// child found by m_AttachmentName, else this object). It keeps the effects it spawned while they live.

#include "engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

class GameObject;
class cEffectType;

class cEffectAnimationEvent : public Component
{
public:
    std::string m_AttachmentName;
    GameObject* m_SpawnPoint = nullptr;
    std::vector<cEffectType*> m_Effects;

    // Spawns the named effect unless one of its type is live here.
    void PlayEffect(std::string_view name);
    // Kills the live effect of the named type.
    void KillEffect(std::string_view name);
    // A spawned effect died: it leaves the list.
    void OnEffectDeath(cEffectType* effect);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
