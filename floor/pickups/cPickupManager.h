#pragma once
// Every visible reward in the shop flies to the counter or button it feeds (Main.PickupManager).
// The manager owns the pools of flying pickups (one per kind of the pickup-kind table), the HUD
// targets (destinations) and named sources that register with it, the amounts still in flight, the
// sprinkles and coin-rain effects, and the pool of floor collectables (cCollectableLike).
//
// Rules:
// - Likes carried by thumbs are credited when they arrive, and the coin amount of a collected floor
//   coin when its first pickup arrives; every other pickup is only a picture of a reward its caller
//   has credited itself.
// - A credit is never lost and never paid twice: a spawn that cannot fly (no row for its kind, no
//   registered target) pays its credit at once, and every save (pause and quit included) pays the
//   credits still in flight, which then pay nothing on arrival. At quit the collectables lying on
//   the floor are credited too. The in-flight amounts (GetPickupAmount) still fall only on arrival.
// - Pools are made when the page creates the manager; a burst takes free pickups from them and
//   creates objects only when a pool runs dry (with a warning).
// - Every table may be empty: no rows spawns nothing, a type or target outside the tables reads 0
//   and changes nothing.
// - The manager sits on the pickup overlay page; the page calls OnAwake when it creates it.
//   Destinations and sources register when they are created and when enabled.
//
// The implementation is one file per concern: cPickupManager.cpp (names, start, saves, shop to
// canvas), cPickupManagerPools.cpp (rows and pools), cPickupManagerTargets.cpp (destinations and
// sources), cPickupManagerFlights.cpp (spawns, arrivals, amounts in flight), cPickupManagerEffects.cpp
// (sprinkles, coin rain) and cPickupManagerFloor.cpp (floor collectables).

#include "core/Interfaces.h"
#include "core/currency/cCurrencyTier.h"
#include "core/utils/IAwake.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimationCurve.h"
#include "floor/pickups/cCollectableLike.h"
#include "floor/pickups/cPickupSettings.h"
#include "interface/audio/cAudioManager.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class GameObject;
class RectTransform;
class cPickup;
class cPickupDestination;
class cPickupParticles;
class cPickupSource;
struct Prefab;

class cPickupManager : public Component, public IAwake, public ISaveComponent
{
public:
    enum class ePickupType
    {
        NOT_SET = -1,
        THUMB_HAPPY = 0,
        THUMB_SAD = 1,
        GEM_SMALL = 2,
        GEM_LARGE = 3,
        MERGE_XP_EFFECT = 4,
        COINS = 5,
        STORE_BADGE = 6,
        MISSIONS_BADGE = 7,
        BOOSTS_BADGE = 8,
        SPINNER_BADGE = 9,
        COINS_3D = 10,
        COUNT = 11,
    };
    enum class ePickupDestination
    {
        NOT_SET = -1,
        THUMB_BAR = 0,
        GEM_BAR = 1,
        XP_BAR = 2,
        COIN_BALANCE = 3,
        STORE_BUTTON = 4,
        MISSIONS_BUTTON = 5,
        BOOSTS_BUTTON = 6,
        SPINNER_BUTTON = 7,
        COUNT = 8,
    };
    enum class ePickupSource
    {
        NOT_SET = -1,
        SPINNER = 0,
        VIP_REWARD = 1,
        COUNT = 2,
    };
    static constexpr int TYPE_COUNT = static_cast<int>(ePickupType::COUNT);
    static constexpr int DESTINATION_COUNT = static_cast<int>(ePickupDestination::COUNT);
    static constexpr int SOURCE_COUNT = static_cast<int>(ePickupSource::COUNT);

    // Enumerator names ("THUMB_HAPPY"), "NOT_SET" outside the tables; and back (none for unknown).
    static const char* PickupTypeName(ePickupType type);
    static const char* DestinationName(ePickupDestination destination);
    static const char* SourceName(ePickupSource source);
    static std::optional<ePickupType> ParsePickupType(std::string_view name);
    static std::optional<ePickupDestination> ParseDestination(std::string_view name);
    static std::optional<ePickupSource> ParseSource(std::string_view name);

    // One row of the pickup-kind table: the kind's editor values (the data file's record, its names
    // resolved to ids) and its pool.
    struct cPickupData : cPickupSettings::cKind
    {
        // A row made in code starts from plain values (one pickup at full scale, no delay, wait or
        // flight, the sound on every arrival, no pool), not from the data file's defaults.
        cPickupData();

        std::vector<cPickup*> m_Instances;
        // Look put on every pickup of this kind when spawned; none keeps the template's (m_Look).
        std::optional<cPickupSettings::cLook> m_OverwriteSprite;
        int m_nInstanceIndex = 0;
        ePickupType m_PickupType = ePickupType::NOT_SET;                      // m_sPickupType resolved
        cAudioManager::eSound m_PickupSound = cAudioManager::eSound::NOT_SET; // m_sPickupSound resolved
        std::shared_ptr<const Prefab> m_Template;

        // The template of this row's pickups, made from m_Look and m_Trail (OnAwake makes it when
        // missing). A pickup with a trail wears it below its picture and erases it each time it is
        // switched on (cTrailObject), so a pooled pickup never streaks from its last flight.
        static std::shared_ptr<const Prefab> MakeTemplate(const cPickupSettings::cLook& look,
                                                          const cPickupSettings::cTrail& trail = {});

        // A row from the data: names turned into ids (none for an unknown kind), values that cannot
        // work brought to the nearest that can, and a curve without keys made a straight 0-to-1 ramp.
        static std::optional<cPickupData> FromSettings(const cPickupSettings::cKind& kind);
    };

    // ---- editor data ----
    // The pickups point at their rows: the table must not change size once OnAwake has run.
    std::vector<cPickupData> m_AllPickups;
    GameObject* m_ParentTransform = nullptr;    // parent of the pickups, except gems
    GameObject* m_GemParentTransform = nullptr; // parent of GEM_SMALL and GEM_LARGE
    GameObject* m_CoinSpaffHolder = nullptr;    // parent of the coin popups
    // The sort order the sprinkles draw at: above every page, popups included.
    static constexpr int SPRINKLES_SORT_ORDER = 1000;
    cPickupParticles* m_Sprinkles = nullptr;
    float m_fSprinklesDelay = 0.0f;
    cPickupParticles* m_CoinRain = nullptr;
    cPickupParticles* m_SuperCoinRain = nullptr;
    // Where HUD targets are placed until the HUD registers its own, and the collectables' template.
    std::vector<cPickupSettings::cDestination> m_DestinationPlacements;
    cPickupSettings::cCollectable m_CollectableSettings;
    // The settings file is read when the page creates the manager; tests set the fields instead.
    bool m_bLoadSettings = true;

    // ---- runtime ----
    std::array<cPickupData*, TYPE_COUNT> m_Pickups{};
    std::array<cPickupDestination*, DESTINATION_COUNT> m_PickupDestinations{};
    std::array<cPickupSource*, SOURCE_COUNT> m_PickupSources{};
    std::array<int, TYPE_COUNT> m_PickupAmounts{};
    RectTransform* m_CanvasRectTransform = nullptr;
    float m_fPickupZPosition = 0.0f;

    // The floor collectables.
    std::shared_ptr<const Prefab> m_CollectableTemplate;
    std::deque<cCollectableLike*> m_CollectableLikePool;
    std::vector<cCollectableLike*> m_CollectableLikesActiveList;
    GameObject* m_CollectableLikesHolder = nullptr;
    int m_nActiveLikes = 0;
    int m_nActiveCoins = 0;
    float CollectableLikeUiOffset = 0.0f;

    // ---- spawning ----

    // From a registered source (an unregistered one spawns nothing).
    void SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination, ePickupSource pickupSource,
                       int nAmount, float fExtraDelay = 0.0f);
    // From an object: an interface element's pivot, else its world position.
    void SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination, const GameObject* source,
                       int nAmount, float fExtraDelay = 0.0f);
    // From an interface position.
    void SpawnUIPickup(ePickupType type, ePickupDestination pickupDestination, const Vec3& source,
                       int nAmount, float fExtraDelay = 0.0f);
    // From a point of the shop, mapped to the canvas by CalculateSourcePosition. Only the vector form
    // carries a coin amount (credited when the first pickup arrives).
    void SpawnWorldPickup(ePickupType type, ePickupDestination pickupDestination, const GameObject* source,
                          int nAmount, float fExtraDelay = 0.0f);
    void SpawnWorldPickup(ePickupType type, ePickupDestination pickupDestination, const Vec3& source,
                          int nAmount, float fExtraDelay = 0.0f,
                          std::optional<cCurrencyTier> currency = std::nullopt);
    // The common spawn (see Rules).
    void SpawnPickup(ePickupType type, ePickupDestination pickupDestination, const Vec3& sourcePosition,
                     int nAmount, bool bWorld, float fExtraDelay, std::optional<cCurrencyTier> currency);

    // The arrival step, called by a pickup that ends its flight: the target's effects and events,
    // the sound, the in-flight amount, and the like of a thumb (unless bCredit is false: it was
    // credited already).
    void PickupKilled(ePickupDestination pickupDestination, ePickupType type, int nAmount, bool bFirst,
                      bool bCredit = true);

    // Add by id; an id already registered keeps its first holder. False when refused.
    bool RegisterPickupDestination(cPickupDestination* destination);
    bool RegisterPickupSource(cPickupSource* source);
    // Forget a holder going away (only the one registered under its id).
    void UnregisterPickupDestination(cPickupDestination* destination);
    void UnregisterPickupSource(cPickupSource* source);
    cPickupDestination* GetDestination(ePickupDestination destination) const;
    cPickupData* GetRow(ePickupType type) const;

    // In-flight amounts; a type outside the table reads 0 and changes nothing.
    int GetPickupAmount(ePickupType type) const;
    void AddPickupAmount(ePickupType type, int nAmount);
    // Lowers the amount, never below 0.
    void RemovePickupAmount(ePickupType type, int nAmount);
    void ClearPickupAmount(ePickupType type);

    void SetOverwriteSprite(ePickupType type, std::optional<cPickupSettings::cLook> sprite);
    // Explode, wait and flight time of the type's row; 0 (with an error) for a type without one.
    float GetPickupTotalDuration(ePickupType type) const;

    // A free pickup of the row: the circular search from m_nInstanceIndex, else a new copy.
    cPickup* GetAvailablePickup(cPickupData& row);

    // A point of the shop on the canvas, from the canvas centre (the canvas centre without a main
    // camera); and the shop's world units per canvas unit upward at a point (0 when not measurable).
    Vec3 CalculateSourcePosition(const Vec3& worldPosition) const;
    float CalculateSourceWorldToScreenCoordinateRatio(const Vec3& worldPosition) const;

    // Plays the sprinkles now (0) or after the delay; nothing when missing or already playing.
    void ShowSprinkles(float delay);
    // Shrinks pools that grew past their starting size, destroying idle pickups from the front.
    void OnLowMemory();

    // Pays every credit still in flight now; returns the likes credited (coins go straight in).
    int SettleInFlightCredits();
    // Credits every collectable lying on the floor and returns them to the pool (quit).
    void SettleFloorCollectables();

    // ---- floor collectables ----

    // Throws a collectable from a point of the shop (a like raises OnSpawnCollectableLike).
    void SpawnCollectable(const Vec3& worldPosition, cCollectableLike::eType type,
                          std::optional<cCurrencyTier> currency = std::nullopt);
    void RepoolCollectableLike(cCollectableLike* like);
    // Re-places the lying likes after the interface's bottom border moved by at least 0.5.
    void UpdateCollectibleLikeTransformPositions(float fUIBorderBottom);
    // The tutorial finger's position: the canvas position of the first like out when asked, for as
    // long as it stays out; (0, 0, 0) otherwise.
    std::function<Vec3()> GetCollectableLikePosFunc();

    // ---- lifecycle ----
    void OnAwake() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    // A save is about to be written: the credits in flight join it.
    void SaveGame() override;

    // Coin rain while bonus income runs (OnBonusMultiplierChanged).
    void OnBonusMultiplierChanged();

private:
    void MakePickupPool(cPickupData& row);
    cPickup* MakePickup(cPickupData& row);
    void PlaceDestinationsFromData();
    void MakeEffects();
    void GrowCollectablePool();

    bool m_bAwoken = false;
    bool m_bSaveRegistered = false;
};
