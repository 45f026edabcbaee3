/*
 * Each row describes one pickup kind and lists the pickups made for it. FromSettings turns a data
 * entry into a row with its values brought into range, MakePickupPool fills the row to its
 * starting capacity, and GetAvailablePickup hands out a pickup, adding one through MakePickup when
 * none is free. There is no separate free list: a pickup is free while its state is DEAD, and the
 * row's index only says where the next search starts. OnLowMemory trims rows that have grown.
 */
#include "floor/pickups/cPickupManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/pickups/PickupRules.h"
#include "floor/pickups/cPickup.h"
#include "floor/pickups/cTrailObject.h"
#include "interface/audio/cAudioTables.h"

#include <algorithm>
#include <cmath>

// The pickup-kind table and its pools: a row from the data, the template of its pickups, the
// pools made at start, a free pickup for a burst (a new one when the pool runs dry) and the
// pools shrunk again when memory runs low.

using PickupRules::AtLeastZero;
using PickupRules::IndexIn;

namespace
{
bool IsGem(cPickupManager::ePickupType type)
{
    return type == cPickupManager::ePickupType::GEM_SMALL || type == cPickupManager::ePickupType::GEM_LARGE;
}
} // namespace

// ---- rows ----

cPickupManager::cPickupData::cPickupData()
{
    m_StartingCapacity = 0;
    m_MaxSpawn = 1;
    m_SoundOnlyOnFirst = false;
    m_DelayPerPickup = 0.0f;
    m_StartScale = 1.0f;
    m_ExplodeRadius = 0.0f;
    m_ExplodeTime = 0.0f;
    m_WaitTime = 0.0f;
    m_FlightScale = 1.0f;
    m_FlightTime = 0.0f;
}

std::optional<cPickupManager::cPickupData>
cPickupManager::cPickupData::FromSettings(const cPickupSettings::cKind& kind)
{
    const std::optional<ePickupType> type = ParsePickupType(kind.m_sPickupType);
    if (!type)
    {
        Log::Error("[P] Pickup kind \"{}\" is not known; its row is left out", kind.m_sPickupType);
        return std::nullopt;
    }
    cPickupData row;
    // Assigning through the base reference copies just the settings part of the row. The type and
    // the sound are names in the data, so they are translated separately.
    static_cast<cPickupSettings::cKind&>(row) = kind;
    row.m_PickupType = *type;
    // The literal NOT_SET means a kind without a sound, so it never reaches the name lookup.
    row.m_PickupSound = kind.m_sPickupSound == "NOT_SET" ? cAudioManager::eSound::NOT_SET
                                                         : cAudioTables::ParseSound(kind.m_sPickupSound);
    row.m_Trail.m_fTime = AtLeastZero(row.m_Trail.m_fTime);
    row.m_Trail.m_fStartWidth = AtLeastZero(row.m_Trail.m_fStartWidth);
    row.m_Trail.m_fEndWidth = AtLeastZero(row.m_Trail.m_fEndWidth);
    // CheckValues reports bad numbers without changing them, so they are brought into range here:
    // a capacity of -3 becomes 0 and a burst limit of 0 becomes 1.
    row.m_StartingCapacity = std::max(0, row.m_StartingCapacity);
    row.m_MaxSpawn = std::max(1, row.m_MaxSpawn);
    row.m_DelayPerPickup = AtLeastZero(row.m_DelayPerPickup);
    row.m_StartScale = AtLeastZero(row.m_StartScale);
    for (cPickupSettings::cCurve* curve : {&row.m_ExplodeMovementCurve, &row.m_ExplodeScaleCurve,
                                           &row.m_FlightMovementCurve, &row.m_FlightScaleCurve})
    {
        // A table that leaves a curve out (or gives one that does not build) still flies.
        if (!curve->IsSet())
        {
            *curve = cPickupSettings::Ramp();
        }
    }
    row.m_ExplodeRadius = AtLeastZero(row.m_ExplodeRadius);
    row.m_ExplodeScale = AtLeastZero(row.m_ExplodeScale);
    row.m_ExplodeTime = AtLeastZero(row.m_ExplodeTime);
    row.m_WaitTime = AtLeastZero(row.m_WaitTime);
    row.m_FlightScale = AtLeastZero(row.m_FlightScale);
    row.m_FlightTime = AtLeastZero(row.m_FlightTime);
    // A negative speed is kept, unlike the values above; just NaN and infinity are replaced.
    row.m_RotateSpeed = std::isfinite(row.m_RotateSpeed) ? row.m_RotateSpeed : 0.0f;
    return row;
}

std::shared_ptr<const Prefab> cPickupManager::cPickupData::MakeTemplate(const cPickupSettings::cLook& look,
                                                                        const cPickupSettings::cTrail& trail)
{
    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = "Pickup";
    // Look and trail are captured by value because the prefab keeps this function and runs it for
    // each pickup, long after the arguments may be gone.
    prefab->m_Build = [look, trail](GameObject& object)
    {
        object.AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, look.Size());
        // A trail time of 0 means no trail at all: neither the renderer nor its companion
        // component is added.
        if (trail.m_fTime > 0.0f)
        {
            // Before the picture: the object's graphics draw in the order they were added.
            auto* renderer = object.AddComponent<TrailRenderer>();
            renderer->m_fTime = trail.m_fTime;
            renderer->m_fStartWidth = trail.m_fStartWidth;
            renderer->m_fEndWidth = trail.m_fEndWidth;
            renderer->m_Color = trail.TrailColor();
            // Same colour with zero alpha, so the trail fades out towards its end instead of
            // shifting in hue.
            renderer->m_EndColor = renderer->m_Color;
            renderer->m_EndColor.a = 0.0f;
            object.AddComponent<cTrailObject>();
        }
        auto* image = object.AddComponent<Image>();
        image->m_bRaycastTarget = false;
        // Stays null for a look without text, which ApplyTo accepts, so no empty text object is
        // made.
        Text* label = nullptr;
        if (!look.m_sLabel.empty())
        {
            GameObject* child = object.CreateChild("Label");
            child->AddComponent<RectTransform>()->Stretch();
            label = child->AddComponent<Text>();
        }
        look.ApplyTo(*image, label);
        auto* pickup = object.AddComponent<cPickup>();
        pickup->m_OverwriteImage = image;
    };
    return prefab;
}
// ---- pools ----

void cPickupManager::MakePickupPool(cPickupData& row)
{
    row.m_Instances.reserve(static_cast<std::size_t>(row.m_StartingCapacity));
    for (int i = 0; i < row.m_StartingCapacity; ++i)
    {
        MakePickup(row);
    }
}

cPickup* cPickupManager::MakePickup(cPickupData& row)
{
    // Built on first use and then shared by the row's later pickups, so a change to the row's look
    // or trail after that does not reach new ones.
    if (row.m_Template == nullptr)
    {
        row.m_Template = cPickupData::MakeTemplate(row.m_Look, row.m_Trail);
    }
    // Gems are placed under a parent of their own, apart from the other kinds.
    GameObject* parent = IsGem(row.m_PickupType) ? m_GemParentTransform : m_ParentTransform;
    GameObject* object = row.m_Template->Instantiate(parent, GetGameObject()->GetScene(), true);
    auto* pickup = object->GetComponent<cPickup>();
    if (pickup == nullptr)
    {
        pickup = object->AddComponent<cPickup>();
    }
    object->SetName(std::string(PickupTypeName(row.m_PickupType)) + "Pickup");
    pickup->Initialise(row);
    row.m_Instances.push_back(pickup);
    return pickup;
}
cPickup* cPickupManager::GetAvailablePickup(cPickupData& row)
{
    const int size = static_cast<int>(row.m_Instances.size());
    // The index may equal the size after the last pickup was handed out; the first pass is then
    // empty and the second covers the whole list. With five pickups and an index of 3, the order
    // is 3, 4, 0, 1, 2.
    const int start = std::clamp(row.m_nInstanceIndex, 0, size);
    for (int pass = 0; pass < 2; ++pass)
    {
        const int from = pass == 0 ? start : 0;
        const int to = pass == 0 ? size : start;
        for (int k = from; k < to; ++k)
        {
            cPickup* pickup = row.m_Instances[static_cast<std::size_t>(k)];
            if (pickup->m_State == cPickup::eState::DEAD)
            {
                // The pickup is still DEAD when returned. The caller has to start it before asking
                // again, or a search that wraps round can return the same one twice.
                row.m_nInstanceIndex = k + 1;
                return pickup;
            }
        }
    }
    Log::Warning("Having to instantiate a new {} pickup. Maybe up the m_StartingCapacity for it?",
                 PickupTypeName(row.m_PickupType));
    return MakePickup(row);
}
// Null comes back both for a type outside the table and for a kind that has no row, so callers
// test the result.
cPickupManager::cPickupData* cPickupManager::GetRow(ePickupType type) const
{
    const int index = IndexIn(type, TYPE_COUNT);
    return index >= 0 ? m_Pickups[static_cast<std::size_t>(index)] : nullptr;
}
// Passing an empty optional removes the override; a type without a row is ignored.
void cPickupManager::SetOverwriteSprite(ePickupType type, std::optional<cPickupSettings::cLook> sprite)
{
    if (cPickupData* row = GetRow(type))
    {
        row->m_OverwriteSprite = std::move(sprite);
    }
}

float cPickupManager::GetPickupTotalDuration(ePickupType type) const
{
    const cPickupData* row = GetRow(type);
    if (row == nullptr)
    {
        Log::Error("[P] GetPickupTotalDuration: no pickup row for {}", PickupTypeName(type));
        return 0.0f;
    }
    // This is the time of one pickup, without m_DelayPerPickup: 0.3 to explode, 0.1 waiting and
    // 0.6 in flight give 1.0 second, however many are in the burst.
    return row->m_ExplodeTime + row->m_WaitTime + row->m_FlightTime;
}
void cPickupManager::OnLowMemory()
{
    for (cPickupData& row : m_AllPickups)
    {
        // Pickups in use are never destroyed, so a row can stay above its capacity: with a
        // capacity of 10 and 14 pickups, 12 of them flying, the two idle ones go and 12 remain.
        while (static_cast<int>(row.m_Instances.size()) > row.m_StartingCapacity)
        {
            auto idle =
                std::find_if(row.m_Instances.begin(), row.m_Instances.end(),
                             [](const cPickup* pickup) { return pickup->m_State == cPickup::eState::DEAD; });
            if (idle == row.m_Instances.end())
            {
                break;
            }
            // The object is destroyed first because erasing invalidates the iterator that leads to
            // it.
            GameObject::Destroy((*idle)->GetGameObject());
            row.m_Instances.erase(idle);
        }
        // Brings the index back within the shortened list.
        row.m_nInstanceIndex = std::min(row.m_nInstanceIndex, static_cast<int>(row.m_Instances.size()));
    }
}
