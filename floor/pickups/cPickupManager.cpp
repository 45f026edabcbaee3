#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cTimeManager.h"
#include "core/currency/cCurrencyManager.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cPickup.h"
#include "floor/pickups/cPickupDestination.h"
#include "floor/pickups/cPickupParticles.h"
#include "floor/pickups/cPickupSource.h"
#include "floor/pickups/cTrailObject.h"
#include "interface/audio/cAudioTables.h"
#include "interface/pages/cUIManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* TYPE_NAMES[] = {"THUMB_HAPPY",     "THUMB_SAD",     "GEM_SMALL",   "GEM_LARGE",
                                      "MERGE_XP_EFFECT", "COINS",         "STORE_BADGE", "MISSIONS_BADGE",
                                      "BOOSTS_BADGE",    "SPINNER_BADGE", "COINS_3D"};
constexpr const char* DESTINATION_NAMES[] = {"THUMB_BAR",     "GEM_BAR",       "XP_BAR",
                                             "COIN_BALANCE",  "STORE_BUTTON",  "MISSIONS_BUTTON",
                                             "BOOSTS_BUTTON", "SPINNER_BUTTON"};
constexpr const char* SOURCE_NAMES[] = {"SPINNER", "VIP_REWARD"};

template <class E, std::size_t N> const char* NameOf(E value, const char* const (&names)[N])
{
    const int index = static_cast<int>(value);
    return index >= 0 && index < static_cast<int>(N) ? names[index] : "NOT_SET";
}

template <class E, std::size_t N> std::optional<E> Parse(std::string_view name, const char* const (&names)[N])
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (name == names[i])
        {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

template <class E> int IndexIn(E value, int count)
{
    const int index = static_cast<int>(value);
    return index >= 0 && index < count ? index : -1;
}

// A movement or scale curve from the data; a curve without keys is a straight 0-to-1 ramp, so a
// table that leaves one out still flies.
AnimationCurve CurveOrRamp(const cPickupSettings::cCurve& curve)
{
    return curve.IsSet() ? curve.Curve() : AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
}

float AtLeastZero(float value)
{
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

bool IsGem(cPickupManager::ePickupType type)
{
    return type == cPickupManager::ePickupType::GEM_SMALL || type == cPickupManager::ePickupType::GEM_LARGE;
}

// The like a thumb credits on arrival: +1 for a happy thumb, -1 for a sad one.
int LikeOf(cPickupManager::ePickupType type)
{
    return type == cPickupManager::ePickupType::THUMB_HAPPY ? 1
           : type == cPickupManager::ePickupType::THUMB_SAD ? -1
                                                            : 0;
}

GameObject* FindPath(GameObject& root, std::string_view path)
{
    GameObject* current = &root;
    while (!path.empty() && current != nullptr)
    {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        current = current->FindChild(name);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

void CreditLikes(int likes)
{
    cCurrencyManager* currencies = Main::CurrencyManager;
    if (currencies == nullptr || likes == 0)
    {
        return;
    }
    const cCurrencyTier amount(0, static_cast<double>(likes > 0 ? likes : -likes), true);
    if (likes > 0)
    {
        currencies->AddCurrency(cCurrencyManager::eCurrencies::LIKES, amount);
    }
    else
    {
        currencies->RemoveCurrency(cCurrencyManager::eCurrencies::LIKES, amount);
    }
}
} // namespace

// ---- names ----

const char* cPickupManager::PickupTypeName(ePickupType type)
{
    return NameOf(type, TYPE_NAMES);
}

const char* cPickupManager::DestinationName(ePickupDestination destination)
{
    return NameOf(destination, DESTINATION_NAMES);
}

const char* cPickupManager::SourceName(ePickupSource source)
{
    return NameOf(source, SOURCE_NAMES);
}

std::optional<cPickupManager::ePickupType> cPickupManager::ParsePickupType(std::string_view name)
{
    return Parse<ePickupType>(name, TYPE_NAMES);
}

std::optional<cPickupManager::ePickupDestination> cPickupManager::ParseDestination(std::string_view name)
{
    return Parse<ePickupDestination>(name, DESTINATION_NAMES);
}

std::optional<cPickupManager::ePickupSource> cPickupManager::ParseSource(std::string_view name)
{
    return Parse<ePickupSource>(name, SOURCE_NAMES);
}

// ---- rows ----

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
    row.m_PickupType = *type;
    row.m_PickupSound = kind.m_sPickupSound == "NOT_SET" ? cAudioManager::eSound::NOT_SET
                                                         : cAudioTables::ParseSound(kind.m_sPickupSound);
    row.m_Look = kind.m_Look;
    row.m_Trail = kind.m_Trail;
    row.m_Trail.m_fTime = AtLeastZero(kind.m_Trail.m_fTime);
    row.m_Trail.m_fStartWidth = AtLeastZero(kind.m_Trail.m_fStartWidth);
    row.m_Trail.m_fEndWidth = AtLeastZero(kind.m_Trail.m_fEndWidth);
    row.m_StartingCapacity = std::max(0, kind.m_StartingCapacity);
    row.m_MaxSpawn = std::max(1, kind.m_MaxSpawn);
    row.m_EffectsOnlyOnFirst = kind.m_EffectsOnlyOnFirst;
    row.m_SoundOnlyOnFirst = kind.m_SoundOnlyOnFirst;
    row.m_DelayPerPickup = AtLeastZero(kind.m_DelayPerPickup);
    row.m_StartScale = AtLeastZero(kind.m_StartScale);
    row.m_ExplodeMovementCurve = CurveOrRamp(kind.m_ExplodeMovementCurve);
    row.m_ExplodeScaleCurve = CurveOrRamp(kind.m_ExplodeScaleCurve);
    row.m_ExplodeRadius = AtLeastZero(kind.m_ExplodeRadius);
    row.m_ExplodeScale = AtLeastZero(kind.m_ExplodeScale);
    row.m_ExplodeTime = AtLeastZero(kind.m_ExplodeTime);
    row.m_WaitTime = AtLeastZero(kind.m_WaitTime);
    row.m_FlightMovementCurve = CurveOrRamp(kind.m_FlightMovementCurve);
    row.m_FlightScaleCurve = CurveOrRamp(kind.m_FlightScaleCurve);
    row.m_FlightScale = AtLeastZero(kind.m_FlightScale);
    row.m_FlightTime = AtLeastZero(kind.m_FlightTime);
    row.m_Rotate = kind.m_Rotate;
    row.m_RotateSpeed = std::isfinite(kind.m_RotateSpeed) ? kind.m_RotateSpeed : 0.0f;
    return row;
}

std::shared_ptr<const Prefab> cPickupManager::cPickupData::MakeTemplate(const cPickupSettings::cLook& look,
                                                                        const cPickupSettings::cTrail& trail)
{
    auto prefab = std::make_shared<Prefab>();
    prefab->m_sName = "Pickup";
    prefab->m_Build = [look, trail](GameObject& object)
    {
        object.AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, look.Size());
        if (trail.m_fTime > 0.0f)
        {
            // Before the picture: the object's graphics draw in the order they were added.
            auto* renderer = object.AddComponent<TrailRenderer>();
            renderer->m_fTime = trail.m_fTime;
            renderer->m_fStartWidth = trail.m_fStartWidth;
            renderer->m_fEndWidth = trail.m_fEndWidth;
            renderer->m_Color = trail.TrailColor();
            renderer->m_EndColor = renderer->m_Color;
            renderer->m_EndColor.a = 0.0f;
            object.AddComponent<cTrailObject>();
        }
        auto* image = object.AddComponent<Image>();
        image->m_bRaycastTarget = false;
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

// ---- lifecycle ----

void cPickupManager::Awake()
{
    OnAwake();
}

void cPickupManager::OnAwake()
{
    if (m_bAwoken)
    {
        return;
    }
    m_bAwoken = true;
    // Registered first: the destinations and sources made below register with it.
    Main::PickupManager = this;

    if (m_bLoadSettings)
    {
        cPickupSettings settings;
        settings.Load();
        m_AllPickups.clear();
        for (const cPickupSettings::cKind& kind : settings.m_AllPickups)
        {
            if (std::optional<cPickupData> row = cPickupData::FromSettings(kind))
            {
                m_AllPickups.push_back(std::move(*row));
            }
        }
        m_fSprinklesDelay = AtLeastZero(settings.m_fSprinklesDelay);
        m_DestinationPlacements = settings.m_Destinations;
        m_CollectableSettings = settings.m_Collectable;
    }

    GameObject* self = GetGameObject();
    if (m_ParentTransform == nullptr)
    {
        m_ParentTransform = self->FindChild("PickupHolder");
        if (m_ParentTransform == nullptr)
        {
            m_ParentTransform = self;
        }
    }
    if (m_GemParentTransform == nullptr)
    {
        m_GemParentTransform = self->FindChild("GemPickupHolder");
        if (m_GemParentTransform == nullptr)
        {
            m_GemParentTransform = m_ParentTransform;
        }
    }
    if (m_CoinSpaffHolder == nullptr)
    {
        m_CoinSpaffHolder = self->FindChild("CoinSpaffHolder");
        if (m_CoinSpaffHolder == nullptr)
        {
            // Below the pickups, so coins fly over the amounts they pay.
            m_CoinSpaffHolder = self->CreateChild("CoinSpaffHolder");
            m_CoinSpaffHolder->AddComponent<RectTransform>()->Stretch();
            if (m_ParentTransform != self && m_ParentTransform->Parent() == self)
            {
                m_CoinSpaffHolder->SetSiblingIndex(m_ParentTransform->GetSiblingIndex());
            }
        }
    }
    MakeEffects();

    for (cPickupData& row : m_AllPickups)
    {
        const int index = IndexIn(row.m_PickupType, TYPE_COUNT);
        if (index < 0)
        {
            continue;
        }
        if (m_Pickups[static_cast<std::size_t>(index)] != nullptr)
        {
            // A setup error; the first row stays so that the rest of the table still works.
            Log::Error("[P] Pickup kind {} has two rows; the second is ignored",
                       PickupTypeName(row.m_PickupType));
            continue;
        }
        if (row.m_Template == nullptr)
        {
            row.m_Template = cPickupData::MakeTemplate(row.m_Look, row.m_Trail);
        }
        MakePickupPool(row);
        m_Pickups[static_cast<std::size_t>(index)] = &row;
    }
    m_PickupAmounts.fill(0);
    cCollectableLike::Initialize();
    m_CollectableTemplate = cCollectableLike::MakeTemplate(m_CollectableSettings);
    cEventManager::OnBonusMultiplierChanged.Add(this, &cPickupManager::OnBonusMultiplierChanged);
    if (!m_bSaveRegistered && Main::TimeManager != nullptr)
    {
        m_bSaveRegistered = true;
        Main::TimeManager->RegisterSaveComponent(this);
    }
    PlaceDestinationsFromData();
}

void cPickupManager::Start()
{
    OnAwake();
    if (m_ParentTransform != nullptr)
    {
        if (const auto* rect = m_ParentTransform->GetComponent<RectTransform>())
        {
            if (Canvas* canvas = rect->RootCanvas())
            {
                m_CanvasRectTransform = canvas->GetGameObject()->GetComponent<RectTransform>();
            }
        }
        m_fPickupZPosition = m_ParentTransform->WorldPosition().z;
    }
}

void cPickupManager::OnDestroy()
{
    cEventManager::OnBonusMultiplierChanged.Remove(this, &cPickupManager::OnBonusMultiplierChanged);
    if (Main::PickupManager == this)
    {
        Main::PickupManager = nullptr;
    }
}

void cPickupManager::OnApplicationQuit()
{
    // The quit save follows (the time manager runs after this manager): what is on the floor and in
    // the air joins it.
    SettleFloorCollectables();
    SettleInFlightCredits();
}

void cPickupManager::SaveGame()
{
    SettleInFlightCredits();
}

void cPickupManager::Update()
{
    if (m_fSprinklesDelay > 0.0f)
    {
        m_fSprinklesDelay -= Time::DeltaTime();
        if (m_fSprinklesDelay <= 0.0f)
        {
            ShowSprinkles(0.0f);
        }
    }
}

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
    if (row.m_Template == nullptr)
    {
        row.m_Template = cPickupData::MakeTemplate(row.m_Look, row.m_Trail);
    }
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

void cPickupManager::MakeEffects()
{
    GameObject* self = GetGameObject();
    auto make =
        [self](const char* name, cPickupParticles::eStyle style, bool looping, const Color& color, int dots)
    {
        GameObject* object = self->CreateChild(name);
        object->AddComponent<RectTransform>()->Stretch();
        auto* effect = object->AddComponent<cPickupParticles>();
        effect->m_Style = style;
        effect->m_bLooping = looping;
        effect->m_Color = color;
        effect->m_iDots = dots;
        effect->m_fDuration = looping ? 2.5f : 1.0f;
        effect->m_fSpread = 360.0f;
        effect->m_fDotSize = style == cPickupParticles::eStyle::RAIN ? 30.0f : 14.0f;
        effect->Setup();
        return effect;
    };
    if (m_Sprinkles == nullptr)
    {
        // Made by hand rather than through make: the sprinkles take many colours, and they draw
        // above the popup that throws them (every page sorts by its place, far below this).
        GameObject* object = self->CreateChild("Sprinkles");
        object->AddComponent<RectTransform>()->Stretch();
        auto* canvas = object->AddComponent<Canvas>();
        canvas->m_bOverrideSorting = true;
        canvas->SetSortOrder(SPRINKLES_SORT_ORDER);
        m_Sprinkles = object->AddComponent<cPickupParticles>();
        m_Sprinkles->m_Style = cPickupParticles::eStyle::SPRINKLES;
        m_Sprinkles->m_Color = {1.0f, 0.55f, 0.75f, 1.0f};
        m_Sprinkles->m_Palette = {{1.0f, 0.55f, 0.75f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f},
                                  {0.45f, 0.8f, 1.0f, 1.0f},  {0.55f, 0.9f, 0.5f, 1.0f},
                                  {1.0f, 1.0f, 1.0f, 1.0f},   {0.75f, 0.5f, 1.0f, 1.0f}};
        m_Sprinkles->m_iDots = 64;
        m_Sprinkles->m_fDuration = 2.5f;
        m_Sprinkles->m_fSpread = 460.0f;
        m_Sprinkles->m_fDotSize = 22.0f;
        m_Sprinkles->Setup();
    }
    if (m_CoinRain == nullptr)
    {
        m_CoinRain = make("CoinRain", cPickupParticles::eStyle::RAIN, true, {1.0f, 0.82f, 0.25f, 0.8f}, 10);
    }
    if (m_SuperCoinRain == nullptr)
    {
        m_SuperCoinRain =
            make("SuperCoinRain", cPickupParticles::eStyle::RAIN, true, {1.0f, 0.9f, 0.2f, 1.0f}, 20);
    }
}

void cPickupManager::PlaceDestinationsFromData()
{
    for (const cPickupSettings::cDestination& placement : m_DestinationPlacements)
    {
        const std::optional<ePickupDestination> id = ParseDestination(placement.m_sPickupDestination);
        const std::optional<cPage::ePage> page = cPage::ParsePage(placement.m_sPage);
        if (!id || !page)
        {
            continue; // the data check reports it
        }
        if (GetDestination(*id) != nullptr)
        {
            continue; // the HUD placed its own
        }
        cPage* pageComponent = Main::UIManager != nullptr ? Main::UIManager->TryGetPage(*page) : nullptr;
        GameObject* target = pageComponent != nullptr
                                 ? FindPath(*pageComponent->GetGameObject(), placement.m_sObject)
                                 : nullptr;
        if (target == nullptr)
        {
            Log::Warning("[P] No {} for the pickup target {}; pickups to it are credited at once",
                         placement.m_sObject, placement.m_sPickupDestination);
            continue;
        }
        auto* destination = target->AddComponent<cPickupDestination>();
        destination->m_PickupDestination = *id;
        destination->m_Rotate = placement.m_Rotate;
        destination->m_RotationsPerPickup = std::max(0, placement.m_RotationsPerPickup);
        destination->m_DurationPerPickup = AtLeastZero(placement.m_DurationPerPickup);
        destination->m_RotationCurve = CurveOrRamp(placement.m_RotationCurve);
        destination->m_Sway = placement.m_Sway;
        destination->m_SwayDuration = AtLeastZero(placement.m_SwayDuration);
        destination->m_SwayAmount = std::isfinite(placement.m_SwayAmount) ? placement.m_SwayAmount : 0.0f;
        destination->m_SwayCurve = placement.m_SwayCurve.Curve();
        if (placement.m_bParticles)
        {
            GameObject* burst = target->CreateChild("ArrivalParticles");
            burst->AddComponent<RectTransform>()->Stretch();
            auto* particles = burst->AddComponent<cPickupParticles>();
            particles->m_iDots = 6;
            particles->m_fDuration = 0.4f;
            particles->m_fSpread = 60.0f;
            particles->Setup();
            destination->m_Particles = particles;
        }
        // Registered now, whether or not its page is showing yet.
        destination->Register();
    }
}

// ---- spawning ----

void cPickupManager::SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination,
                                   ePickupSource pickupSource, int nAmount, float fExtraDelay)
{
    const int index = IndexIn(pickupSource, SOURCE_COUNT);
    const cPickupSource* source = index >= 0 ? m_PickupSources[static_cast<std::size_t>(index)] : nullptr;
    if (source == nullptr)
    {
        return;
    }
    const GameObject* object = source->m_Transform != nullptr ? source->m_Transform : source->GetGameObject();
    SpawnPickup(type, pickupDestination, PickupSpace::InterfacePositionOf(*object), nAmount, false,
                fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination,
                                   const GameObject* source, int nAmount, float fExtraDelay)
{
    if (source == nullptr)
    {
        return;
    }
    SpawnPickup(type, pickupDestination, PickupSpace::InterfacePositionOf(*source), nAmount, false,
                fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination, const Vec3& source,
                                   int nAmount, float fExtraDelay)
{
    SpawnPickup(type, pickupDestination, source, nAmount, false, fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnWorldPickup(ePickupType type, ePickupDestination pickupDestination,
                                      const GameObject* source, int nAmount, float fExtraDelay)
{
    if (source == nullptr)
    {
        return;
    }
    SpawnPickup(type, pickupDestination, CalculateSourcePosition(source->WorldPosition()), nAmount, true,
                fExtraDelay, std::nullopt);
}

void cPickupManager::SpawnWorldPickup(ePickupType type, ePickupDestination pickupDestination,
                                      const Vec3& source, int nAmount, float fExtraDelay,
                                      std::optional<cCurrencyTier> currency)
{
    SpawnPickup(type, pickupDestination, CalculateSourcePosition(source), nAmount, true, fExtraDelay,
                std::move(currency));
}

void cPickupManager::SpawnPickup(ePickupType type, ePickupDestination pickupDestination,
                                 const Vec3& sourcePosition, int nAmount, bool bWorld, float fExtraDelay,
                                 std::optional<cCurrencyTier> currency)
{
    if (nAmount <= 0)
    {
        return;
    }
    cPickupData* row = GetRow(type);
    cPickupDestination* destination = GetDestination(pickupDestination);
    if (row == nullptr || destination == nullptr)
    {
        // Nothing can fly, but a reward that rides on the pickups must still reach the player.
        const int likes = LikeOf(type) * (row != nullptr ? std::min(row->m_MaxSpawn, nAmount) : nAmount);
        if (likes != 0 || currency)
        {
            Log::Info("[P] {} to {} cannot fly; its reward is credited at once", PickupTypeName(type),
                      DestinationName(pickupDestination));
            CreditLikes(likes);
            if (currency && Main::CurrencyManager != nullptr)
            {
                Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS, *currency);
            }
        }
        return;
    }
    const GameObject* targetObject =
        destination->m_Transform != nullptr ? destination->m_Transform : destination->GetGameObject();
    Vec3 target = PickupSpace::InterfacePositionOf(*targetObject);
    target.z = m_fPickupZPosition;
    Vec3 source = sourcePosition;
    source.z = m_fPickupZPosition;

    const int count = std::max(1, std::min(row->m_MaxSpawn, nAmount));
    const int perPickup = (nAmount + count - 1) / count;
    const bool likes = LikeOf(type) != 0;
    for (int i = 0; i < count; ++i)
    {
        cPickup* pickup = GetAvailablePickup(*row);
        pickup->m_PickupDestination = pickupDestination;
        pickup->Spawn(source, target, fExtraDelay + static_cast<float>(i) * row->m_DelayPerPickup,
                      row->m_ExplodeTime, row->m_WaitTime, perPickup, bWorld, i == 0);
        if (pickup->m_OverwriteImage != nullptr)
        {
            Text* label = pickup->m_OverwriteImage->GetGameObject()->GetComponentInChildren<Text>(true);
            (row->m_OverwriteSprite ? *row->m_OverwriteSprite : row->m_Look)
                .ApplyTo(*pickup->m_OverwriteImage, label);
        }
        pickup->m_bLikeCreditPending = likes;
        pickup->m_Currency = i == 0 ? currency : std::nullopt;
    }
    AddPickupAmount(type, nAmount);
}

cPickup* cPickupManager::GetAvailablePickup(cPickupData& row)
{
    const int size = static_cast<int>(row.m_Instances.size());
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
                row.m_nInstanceIndex = k + 1;
                return pickup;
            }
        }
    }
    Log::Warning("Having to instantiate a new {} pickup. Maybe up the m_StartingCapacity for it?",
                 PickupTypeName(row.m_PickupType));
    return MakePickup(row);
}

void cPickupManager::PickupKilled(ePickupDestination pickupDestination, ePickupType type, int nAmount,
                                  bool bFirst, bool bCredit)
{
    const cPickupData* row = GetRow(type);
    if (row == nullptr)
    {
        return;
    }
    cPickupDestination* destination = GetDestination(pickupDestination);
    if (destination != nullptr && (!row->m_EffectsOnlyOnFirst || bFirst))
    {
        destination->DoEffects(nAmount);
    }
    if (row->m_PickupSound != cAudioManager::eSound::NOT_SET && (!row->m_SoundOnlyOnFirst || bFirst) &&
        Main::AudioManager != nullptr)
    {
        Main::AudioManager->TryPlaySound(row->m_PickupSound);
    }
    RemovePickupAmount(type, nAmount);
    if (destination != nullptr)
    {
        destination->m_OnPickupKilledEvent.Raise(nAmount);
        if (destination->m_OnPickupComplete)
        {
            destination->m_OnPickupComplete();
        }
    }
    if (bCredit)
    {
        CreditLikes(LikeOf(type));
    }
}

// ---- registry ----

bool cPickupManager::RegisterPickupDestination(cPickupDestination* destination)
{
    if (destination == nullptr)
    {
        return false;
    }
    const int index = IndexIn(destination->m_PickupDestination, DESTINATION_COUNT);
    if (index < 0)
    {
        return false;
    }
    cPickupDestination*& slot = m_PickupDestinations[static_cast<std::size_t>(index)];
    if (slot != nullptr)
    {
        return slot == destination;
    }
    slot = destination;
    return true;
}

bool cPickupManager::RegisterPickupSource(cPickupSource* source)
{
    if (source == nullptr)
    {
        return false;
    }
    const int index = IndexIn(source->m_PickupSource, SOURCE_COUNT);
    if (index < 0)
    {
        return false;
    }
    cPickupSource*& slot = m_PickupSources[static_cast<std::size_t>(index)];
    if (slot != nullptr)
    {
        return slot == source;
    }
    slot = source;
    return true;
}

void cPickupManager::UnregisterPickupDestination(cPickupDestination* destination)
{
    for (cPickupDestination*& slot : m_PickupDestinations)
    {
        if (slot == destination)
        {
            slot = nullptr;
        }
    }
}

void cPickupManager::UnregisterPickupSource(cPickupSource* source)
{
    for (cPickupSource*& slot : m_PickupSources)
    {
        if (slot == source)
        {
            slot = nullptr;
        }
    }
}

cPickupDestination* cPickupManager::GetDestination(ePickupDestination destination) const
{
    const int index = IndexIn(destination, DESTINATION_COUNT);
    return index >= 0 ? m_PickupDestinations[static_cast<std::size_t>(index)] : nullptr;
}

cPickupManager::cPickupData* cPickupManager::GetRow(ePickupType type) const
{
    const int index = IndexIn(type, TYPE_COUNT);
    return index >= 0 ? m_Pickups[static_cast<std::size_t>(index)] : nullptr;
}

// ---- amounts in flight ----

int cPickupManager::GetPickupAmount(ePickupType type) const
{
    const int index = IndexIn(type, TYPE_COUNT);
    return index >= 0 ? m_PickupAmounts[static_cast<std::size_t>(index)] : 0;
}

void cPickupManager::AddPickupAmount(ePickupType type, int nAmount)
{
    const int index = IndexIn(type, TYPE_COUNT);
    if (index >= 0)
    {
        m_PickupAmounts[static_cast<std::size_t>(index)] += nAmount;
    }
}

void cPickupManager::RemovePickupAmount(ePickupType type, int nAmount)
{
    const int index = IndexIn(type, TYPE_COUNT);
    if (index >= 0)
    {
        int& amount = m_PickupAmounts[static_cast<std::size_t>(index)];
        amount = std::max(amount - nAmount, 0);
    }
}

void cPickupManager::ClearPickupAmount(ePickupType type)
{
    const int index = IndexIn(type, TYPE_COUNT);
    if (index >= 0)
    {
        m_PickupAmounts[static_cast<std::size_t>(index)] = 0;
    }
}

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
    return row->m_ExplodeTime + row->m_WaitTime + row->m_FlightTime;
}

// ---- shop to canvas ----

Vec3 cPickupManager::CalculateSourcePosition(const Vec3& worldPosition) const
{
    const std::optional<Vec3> screen = PickupSpace::ShopToScreen(worldPosition);
    if (!screen)
    {
        return {};
    }
    Vec2 canvas{Render::REFERENCE_WIDTH, Render::REFERENCE_HEIGHT};
    if (m_CanvasRectTransform != nullptr)
    {
        canvas = m_CanvasRectTransform->Size();
    }
    // The viewport of the whole screen (the main camera may draw into a band of it).
    const float vx = screen->x / Render::REFERENCE_WIDTH;
    const float vy = 1.0f - screen->y / Render::REFERENCE_HEIGHT;
    return {vx * canvas.x - canvas.x * 0.5f, vy * canvas.y - canvas.y * 0.5f, 0.0f};
}

float cPickupManager::CalculateSourceWorldToScreenCoordinateRatio(const Vec3& worldPosition) const
{
    const std::optional<Vec3> here = PickupSpace::ShopToScreen(worldPosition);
    const std::optional<Vec3> above = PickupSpace::ShopToScreen(worldPosition + Vec3{0.0f, 1.0f, 0.0f});
    if (!here || !above)
    {
        return 0.0f;
    }
    const float height =
        m_CanvasRectTransform != nullptr ? m_CanvasRectTransform->Size().y : Render::REFERENCE_HEIGHT;
    const float d = height * (here->y - above->y) / Render::REFERENCE_HEIGHT;
    return d * d < 0.0001f ? 0.0f : 1.0f / d;
}

// ---- effects ----

void cPickupManager::ShowSprinkles(float delay)
{
    if (m_Sprinkles == nullptr || m_Sprinkles->IsPlaying())
    {
        return;
    }
    if (delay == 0.0f)
    {
        m_Sprinkles->Play();
        return;
    }
    m_fSprinklesDelay = delay;
}

void cPickupManager::OnBonusMultiplierChanged()
{
    const cSaveDataPlayer* player = Main::SaveDataPlayer();
    auto start = [](cPickupParticles* effect)
    {
        if (effect != nullptr && !effect->IsEmitting())
        {
            effect->Play();
        }
    };
    auto stop = [](cPickupParticles* effect)
    {
        if (effect != nullptr)
        {
            effect->Stop();
        }
    };
    if (player != nullptr && player->HasSuperBonusIncome())
    {
        start(m_SuperCoinRain);
        stop(m_CoinRain);
        return;
    }
    if (player != nullptr && player->HasBonusIncome())
    {
        start(m_CoinRain);
    }
    else
    {
        stop(m_CoinRain);
    }
    stop(m_SuperCoinRain);
}

void cPickupManager::OnLowMemory()
{
    for (cPickupData& row : m_AllPickups)
    {
        while (static_cast<int>(row.m_Instances.size()) > row.m_StartingCapacity)
        {
            auto idle =
                std::find_if(row.m_Instances.begin(), row.m_Instances.end(),
                             [](const cPickup* pickup) { return pickup->m_State == cPickup::eState::DEAD; });
            if (idle == row.m_Instances.end())
            {
                break;
            }
            GameObject::Destroy((*idle)->GetGameObject());
            row.m_Instances.erase(idle);
        }
        row.m_nInstanceIndex = std::min(row.m_nInstanceIndex, static_cast<int>(row.m_Instances.size()));
    }
}

// ---- credits kept safe across saves ----

int cPickupManager::SettleInFlightCredits()
{
    int likes = 0;
    for (cPickupData* row : m_Pickups)
    {
        if (row == nullptr)
        {
            continue;
        }
        // By index: a credit's events may add pickups to the pool.
        for (std::size_t i = 0; i < row->m_Instances.size(); ++i)
        {
            likes += row->m_Instances[i]->SettleCredit();
        }
    }
    if (likes != 0)
    {
        Log::Info("[P] {} likes still in flight credited for the save", likes);
        CreditLikes(likes);
    }
    return likes;
}

void cPickupManager::SettleFloorCollectables()
{
    int likes = 0;
    while (!m_CollectableLikesActiveList.empty())
    {
        cCollectableLike* collectable = m_CollectableLikesActiveList.back();
        if (collectable->m_Type == cCollectableLike::eType::LIKE)
        {
            ++likes;
        }
        else if (collectable->m_Currency && Main::CurrencyManager != nullptr)
        {
            Main::CurrencyManager->AddCurrency(cCurrencyManager::eCurrencies::COINS,
                                               *collectable->m_Currency);
        }
        collectable->m_Currency.reset();
        RepoolCollectableLike(collectable);
    }
    if (likes != 0)
    {
        Log::Info("[P] {} likes lying on the floor credited at quit", likes);
        CreditLikes(likes);
    }
}

// ---- floor collectables ----

void cPickupManager::GrowCollectablePool()
{
    if (m_CollectableTemplate == nullptr)
    {
        m_CollectableTemplate = cCollectableLike::MakeTemplate(m_CollectableSettings);
    }
    for (int i = 0; i < 10; ++i)
    {
        GameObject* object = m_CollectableTemplate->Instantiate(m_CollectableLikesHolder,
                                                                m_CollectableLikesHolder->GetScene(), false);
        if (auto* collectable = object->GetComponent<cCollectableLike>())
        {
            m_CollectableLikePool.push_back(collectable);
        }
    }
}

void cPickupManager::SpawnCollectable(const Vec3& worldPosition, cCollectableLike::eType type,
                                      std::optional<cCurrencyTier> currency)
{
    if (m_CollectableLikesHolder == nullptr)
    {
        m_CollectableLikesHolder = GetGameObject()->GetScene()->CreateObject("CollectableLikesHolder");
    }
    if (m_CollectableLikePool.empty())
    {
        GrowCollectablePool();
    }
    if (m_CollectableLikePool.empty())
    {
        return;
    }
    cCollectableLike* collectable = m_CollectableLikePool.front();
    m_CollectableLikePool.pop_front();
    m_CollectableLikesActiveList.push_back(collectable);
    collectable->GetGameObject()->SetWorldPosition(worldPosition);
    collectable->Throw(type, std::move(currency));
    if (type == cCollectableLike::eType::COIN)
    {
        ++m_nActiveCoins;
    }
    else
    {
        ++m_nActiveLikes;
        cEventManager::OnSpawnCollectableLike.Raise();
    }
}

void cPickupManager::RepoolCollectableLike(cCollectableLike* like)
{
    if (like == nullptr)
    {
        return;
    }
    const auto found =
        std::find(m_CollectableLikesActiveList.begin(), m_CollectableLikesActiveList.end(), like);
    if (found == m_CollectableLikesActiveList.end())
    {
        return; // already back in the pool: counted once
    }
    m_CollectableLikesActiveList.erase(found);
    m_CollectableLikePool.push_back(like);
    like->GetGameObject()->SetActive(false);
    int& counter = like->m_Type == cCollectableLike::eType::COIN ? m_nActiveCoins : m_nActiveLikes;
    counter = std::max(0, counter - 1);
}

void cPickupManager::UpdateCollectibleLikeTransformPositions(float fUIBorderBottom)
{
    if (m_nActiveLikes <= 0 || !std::isfinite(fUIBorderBottom))
    {
        return;
    }
    if (std::fabs(fUIBorderBottom - CollectableLikeUiOffset) < 0.5f)
    {
        return;
    }
    CollectableLikeUiOffset = fUIBorderBottom;
    for (cCollectableLike* collectable : m_CollectableLikesActiveList)
    {
        if (collectable->m_Type == cCollectableLike::eType::LIKE)
        {
            collectable->RefreshPosition();
        }
    }
}

std::function<Vec3()> cPickupManager::GetCollectableLikePosFunc()
{
    cCollectableLike* followed = nullptr;
    for (cCollectableLike* collectable : m_CollectableLikesActiveList)
    {
        if (collectable->m_Type == cCollectableLike::eType::LIKE)
        {
            followed = collectable;
            break;
        }
    }
    if (followed == nullptr)
    {
        return [] { return Vec3{}; };
    }
    return [this, followed]
    {
        const bool out = std::find(m_CollectableLikesActiveList.begin(), m_CollectableLikesActiveList.end(),
                                   followed) != m_CollectableLikesActiveList.end();
        return out ? CalculateSourcePosition(followed->GetGameObject()->WorldPosition()) : Vec3{};
    };
}
