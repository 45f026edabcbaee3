#pragma once
// The editor data of the pickups, the floor collectables and the coin popups, read from
// data/config/pickups.json (data/config/pickups.md says why the values are what they are).
//
// Rules:
// - Every table may be empty or damaged: an empty kind table spawns nothing, no destinations
//   leaves the HUD's own, no waypoints sends collectables to the origin, a curve without keys
//   evaluates to 0. Nothing is ever read outside a table.
// - Kinds, destinations and sounds are named by their enumerator names ("THUMB_HAPPY"); an unknown
//   name is a data problem (CheckValues) and the row is skipped at run time.
// - Values that cannot work (times, sizes or counts below zero, a flight speed of 0) are data
//   problems; at run time they are brought to the nearest value that works.

#include "core/cGameplayConfiguration.h"
#include "engine/Math.h"

class Image;
class SpriteRenderer;
class Text;

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct cPickupSettings
{
    static constexpr const char* DATA_FILE = "config/pickups.json";

    using cCurve = cGameplayConfiguration::cCurve;

    // How a pickup, a collectable or a popup looks: a shape with a colour and an optional label.
    // Sizes are canvas units for interface pieces and world units for the shop's.
    struct cLook
    {
        std::string m_sShape = "circle"; // "rectangle", "rounded" or "circle"
        std::string m_sColor = "#FFFFFF";
        std::string m_sOutlineColor;  // empty: no outline
        float m_fOutlineWidth = 0.0f; // interface looks only, and not round ones (outlines are boxes)
        std::string m_sLabel;
        std::string m_sLabelColor = "#1A1A1A";
        float m_fLabelSize = 28.0f; // interface looks only
        std::array<float, 2> m_Size{64.0f, 64.0f};

        template <class V> void Visit(V& v)
        {
            v("m_sShape", m_sShape);
            v("m_sColor", m_sColor);
            v("m_sOutlineColor", m_sOutlineColor);
            v("m_fOutlineWidth", m_fOutlineWidth);
            v("m_sLabel", m_sLabel);
            v("m_sLabelColor", m_sLabelColor);
            v("m_fLabelSize", m_fLabelSize);
            v("m_Size", m_Size);
        }

        // 0 rectangle, 1 rounded, 2 circle; none for an unknown shape.
        std::optional<int> ShapeIndex() const;
        Color FillColor() const;
        // Transparent when none is given or the text is not a colour.
        Color OutlineColor() const;
        Color LabelColor() const;
        Vec2 Size() const { return {m_Size[0], m_Size[1]}; }

        // Puts the look on an interface image (and its label text, when there is one).
        void ApplyTo(Image& image, Text* label) const;
        // Puts the look on a shop picture (size in world units).
        void ApplyTo(SpriteRenderer& renderer) const;
    };

    // The trail a pickup leaves behind it in flight; a time of 0 leaves none.
    struct cTrail
    {
        float m_fTime = 0.0f;        // seconds a point of the trail lasts
        float m_fStartWidth = 24.0f; // canvas units behind the pickup
        float m_fEndWidth = 0.0f;    // canvas units at the trail's end
        std::string m_sColor = "#FFFFFF";

        template <class V> void Visit(V& v)
        {
            v("m_fTime", m_fTime);
            v("m_fStartWidth", m_fStartWidth);
            v("m_fEndWidth", m_fEndWidth);
            v("m_sColor", m_sColor);
        }

        // White when the text is not a colour.
        Color TrailColor() const;
    };

    // One kind of flying pickup: how many fly, how they look and how they move. The data file's
    // rows are this record, and so are the manager's pool rows (cPickupManager::cPickupData), which
    // add the names resolved and the pool. A key left out of the file keeps the default below.
    struct cKind
    {
        std::string m_sPickupType;
        std::string m_sPickupSound = "NOT_SET";
        cLook m_Look;
        std::int32_t m_StartingCapacity = 5;
        std::int32_t m_MaxSpawn = 5;
        bool m_EffectsOnlyOnFirst = false;
        bool m_SoundOnlyOnFirst = true;
        float m_DelayPerPickup = 0.05f;
        float m_StartScale = 0.5f;
        cCurve m_ExplodeMovementCurve;
        cCurve m_ExplodeScaleCurve;
        float m_ExplodeRadius = 80.0f;
        float m_ExplodeScale = 1.0f;
        float m_ExplodeTime = 0.3f;
        float m_WaitTime = 0.2f;
        cCurve m_FlightMovementCurve;
        cCurve m_FlightScaleCurve;
        float m_FlightScale = 0.8f;
        float m_FlightTime = 0.6f;
        bool m_Rotate = false;
        float m_RotateSpeed = 0.0f;
        cTrail m_Trail;

        template <class V> void Visit(V& v)
        {
            v("m_sPickupType", m_sPickupType);
            v("m_sPickupSound", m_sPickupSound);
            v("m_Look", m_Look);
            v("m_StartingCapacity", m_StartingCapacity);
            v("m_MaxSpawn", m_MaxSpawn);
            v("m_EffectsOnlyOnFirst", m_EffectsOnlyOnFirst);
            v("m_SoundOnlyOnFirst", m_SoundOnlyOnFirst);
            v("m_DelayPerPickup", m_DelayPerPickup);
            v("m_StartScale", m_StartScale);
            v("m_ExplodeMovementCurve", m_ExplodeMovementCurve);
            v("m_ExplodeScaleCurve", m_ExplodeScaleCurve);
            v("m_ExplodeRadius", m_ExplodeRadius);
            v("m_ExplodeScale", m_ExplodeScale);
            v("m_ExplodeTime", m_ExplodeTime);
            v("m_WaitTime", m_WaitTime);
            v("m_FlightMovementCurve", m_FlightMovementCurve);
            v("m_FlightScaleCurve", m_FlightScaleCurve);
            v("m_FlightScale", m_FlightScale);
            v("m_FlightTime", m_FlightTime);
            v("m_Rotate", m_Rotate);
            v("m_RotateSpeed", m_RotateSpeed);
            v("m_Trail", m_Trail);
        }
    };

    // A HUD target placed on an element of a page, with its arrival effects.
    struct cDestination
    {
        std::string m_sPickupDestination;
        std::string m_sPage;   // the page id ("TOP_BAR_SCREEN")
        std::string m_sObject; // path of names below the page object ("Bar/Coins/Icon")
        bool m_Rotate = false;
        std::int32_t m_RotationsPerPickup = 0;
        float m_DurationPerPickup = 0.0f;
        cCurve m_RotationCurve;
        bool m_Sway = false;
        float m_SwayDuration = 0.0f;
        float m_SwayAmount = 0.0f;
        cCurve m_SwayCurve;
        bool m_bParticles = false; // a small burst on each arrival

        template <class V> void Visit(V& v)
        {
            v("m_sPickupDestination", m_sPickupDestination);
            v("m_sPage", m_sPage);
            v("m_sObject", m_sObject);
            v("m_Rotate", m_Rotate);
            v("m_RotationsPerPickup", m_RotationsPerPickup);
            v("m_DurationPerPickup", m_DurationPerPickup);
            v("m_RotationCurve", m_RotationCurve);
            v("m_Sway", m_Sway);
            v("m_SwayDuration", m_SwayDuration);
            v("m_SwayAmount", m_SwayAmount);
            v("m_SwayCurve", m_SwayCurve);
            v("m_bParticles", m_bParticles);
        }
    };

    // The floor collectables' template.
    struct cCollectable
    {
        cCurve m_VerticalCurve;
        cCurve m_HorizontalCurve;
        float m_fTimeMod = 1.0f;
        float m_DestinationOffsetMod = 0.3f;
        float m_fDeathTime = 10.0f;
        float m_fColliderRadius = 0.35f;
        cLook m_LikeLook;
        cLook m_CoinLook;
        std::int32_t m_iSortingOrder = 20;

        template <class V> void Visit(V& v)
        {
            v("m_VerticalCurve", m_VerticalCurve);
            v("m_HorizontalCurve", m_HorizontalCurve);
            v("m_fTimeMod", m_fTimeMod);
            v("m_DestinationOffsetMod", m_DestinationOffsetMod);
            v("m_fDeathTime", m_fDeathTime);
            v("m_fColliderRadius", m_fColliderRadius);
            v("m_LikeLook", m_LikeLook);
            v("m_CoinLook", m_CoinLook);
            v("m_iSortingOrder", m_iSortingOrder);
        }
    };

    // The coin popups.
    struct cCoinSpaff
    {
        std::int32_t m_iMaxCount = 20;
        std::int32_t m_iCoinSpawnZPos = -1;
        float m_fSpaffDelay = 0.1f;
        float m_fTime = 3.0f;
        float m_fRise = 120.0f; // canvas units the popup floats up over its time
        cLook m_Look;           // the text's colour, size and box
        std::array<float, 3> m_RegisterPosition{0.0f, 0.0f, 0.0f}; // the coin register in the shop

        template <class V> void Visit(V& v)
        {
            v("m_iMaxCount", m_iMaxCount);
            v("m_iCoinSpawnZPos", m_iCoinSpawnZPos);
            v("m_fSpaffDelay", m_fSpaffDelay);
            v("m_fTime", m_fTime);
            v("m_fRise", m_fRise);
            v("m_Look", m_Look);
            v("m_RegisterPosition", m_RegisterPosition);
        }
    };

    // A straight 0-to-1 curve: what a kind's curve left out of the data flies along.
    static cCurve Ramp();

    std::vector<cKind> m_AllPickups;
    std::vector<cDestination> m_Destinations;
    float m_fSprinklesDelay = 0.0f;
    cCollectable m_Collectable;
    // The floor waypoints near which thrown collectables land (the waypoint holder's children).
    std::vector<std::array<float, 3>> m_Waypoints;
    cCoinSpaff m_CoinSpaff;

    template <class V> void Visit(V& v)
    {
        v("m_AllPickups", m_AllPickups);
        v("m_Destinations", m_Destinations);
        v("m_fSprinklesDelay", m_fSprinklesDelay);
        v("m_Collectable", m_Collectable);
        v("m_Waypoints", m_Waypoints);
        v("m_CoinSpaff", m_CoinSpaff);
    }

    // Reads DATA_FILE over the defaults and builds the curves; false (defaults kept) when the file
    // is missing or not JSON. Curves that do not build are logged and left empty.
    bool Load();
    // Builds every curve from its keys; the problems of those that do not build, empty when all do.
    std::vector<std::string> BuildCurves();
    // Values that load but would not work; empty when all is well.
    std::vector<std::string> CheckValues() const;
    // The data check of `--validate-data` for DATA_FILE.
    static void ValidateDataFile(std::vector<std::string>& problems);
};
