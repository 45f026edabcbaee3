#include "floor/pickups/cPickupManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cTimeManager.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "floor/pickups/PickupRules.h"
#include "floor/pickups/PickupSpace.h"
#include "floor/pickups/cCoinSpaffManager.h"

// The manager as a component: the enumerator names, its start (rows, pools, effects and targets
// made in order), its saves and quit, and the mapping of the shop onto the canvas. The pools, the
// HUD targets, the flights, the effects and the floor collectables each have their own file.

namespace
{
using T = cPickupManager::ePickupType;
using D = cPickupManager::ePickupDestination;
using S = cPickupManager::ePickupSource;

constexpr EnumName<T> TYPE_NAMES[] = {
    {T::THUMB_HAPPY, "THUMB_HAPPY"},
    {T::THUMB_SAD, "THUMB_SAD"},
    {T::GEM_SMALL, "GEM_SMALL"},
    {T::GEM_LARGE, "GEM_LARGE"},
    {T::MERGE_XP_EFFECT, "MERGE_XP_EFFECT"},
    {T::COINS, "COINS"},
    {T::STORE_BADGE, "STORE_BADGE"},
    {T::MISSIONS_BADGE, "MISSIONS_BADGE"},
    {T::BOOSTS_BADGE, "BOOSTS_BADGE"},
    {T::SPINNER_BADGE, "SPINNER_BADGE"},
    {T::COINS_3D, "COINS_3D"},
};
constexpr EnumName<D> DESTINATION_NAMES[] = {
    {D::THUMB_BAR, "THUMB_BAR"},
    {D::GEM_BAR, "GEM_BAR"},
    {D::XP_BAR, "XP_BAR"},
    {D::COIN_BALANCE, "COIN_BALANCE"},
    {D::STORE_BUTTON, "STORE_BUTTON"},
    {D::MISSIONS_BUTTON, "MISSIONS_BUTTON"},
    {D::BOOSTS_BUTTON, "BOOSTS_BUTTON"},
    {D::SPINNER_BUTTON, "SPINNER_BUTTON"},
};
constexpr EnumName<S> SOURCE_NAMES[] = {{S::SPINNER, "SPINNER"}, {S::VIP_REWARD, "VIP_REWARD"}};
// A value outside a table (NOT_SET, COUNT) shows as "NOT_SET".
constexpr const char* UNKNOWN = "NOT_SET";
} // namespace

// ---- names ----

const char* cPickupManager::PickupTypeName(ePickupType type)
{
    return EnumNames::Name(TYPE_NAMES, type, UNKNOWN);
}

const char* cPickupManager::DestinationName(ePickupDestination destination)
{
    return EnumNames::Name(DESTINATION_NAMES, destination, UNKNOWN);
}

const char* cPickupManager::SourceName(ePickupSource source)
{
    return EnumNames::Name(SOURCE_NAMES, source, UNKNOWN);
}

std::optional<cPickupManager::ePickupType> cPickupManager::ParsePickupType(std::string_view name)
{
    return EnumNames::Parse(TYPE_NAMES, name);
}

std::optional<cPickupManager::ePickupDestination> cPickupManager::ParseDestination(std::string_view name)
{
    return EnumNames::Parse(DESTINATION_NAMES, name);
}

std::optional<cPickupManager::ePickupSource> cPickupManager::ParseSource(std::string_view name)
{
    return EnumNames::Parse(SOURCE_NAMES, name);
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
        // The shop's coin popups keep the file as the scene read it; it is read again only without them.
        const std::shared_ptr<const cPickupSettings> shared =
            Main::CoinSpaffManager != nullptr ? Main::CoinSpaffManager->m_Settings : nullptr;
        cPickupSettings loaded;
        if (shared == nullptr)
        {
            loaded.Load();
        }
        const cPickupSettings& settings = shared != nullptr ? *shared : loaded;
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
    if (m_fSprinklesDelay <= 0.0f)
    {
        SleepFrameSteps(); // until ShowSprinkles sets a delay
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
