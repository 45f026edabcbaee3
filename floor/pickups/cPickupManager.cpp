#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cTimeManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/PickupRules.h"
#include "floor/pickups/PickupSpace.h"

// The manager as a component: the enumerator names, its start (rows, pools, effects and targets
// made in order), its saves and quit, and the mapping of the shop onto the canvas. The pools, the
// HUD targets, the flights, the effects and the floor collectables each have their own file.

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
        m_fSprinklesDelay = PickupRules::AtLeastZero(settings.m_fSprinklesDelay);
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
        const int index = PickupRules::IndexIn(row.m_PickupType, TYPE_COUNT);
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
