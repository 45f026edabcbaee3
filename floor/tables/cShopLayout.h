#pragma once
// The shop's layout in world units (data/floor/shop.json; data/floor/shop.md gives the reasons):
// the scenery, the tables with their seats and the routes that lead there from the street, the
// bar points of the waiter with theirs, the fast-forward band at the door, and the manager's time
// ranges. The floor is the plane y = 0; x runs right, z away from the camera; the street lies in
// front of the shop (z below the door).
//
// Rules:
// - Tables are listed in their unlocking order (a table's position in the list is its index).
// - Every list may be empty: no tables gives a shop where no customer can sit, no bar points one
//   without a waiter; nothing is read outside a list.
// - A route is a chain of cubic Bezier segments (cRoute); a seat of type STOOL uses two routes,
//   any other place its first.
// - CheckValues lists what would play badly or not at all; `--validate-data` fails on any.

#include "engine/Visit.h"
#include "floor/customers/cCharacterColours.h"
#include "floor/customers/cDestination.h"
#include "floor/customers/cRoute.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct cShopLayout
{
    static constexpr const char* DATA_FILE = "floor/shop.json";

    using Point = std::array<float, 3>;

    // A flat picture of the scenery (floor, walls, counter, door).
    struct cScenery
    {
        std::string m_sName;
        std::string m_sShape = "rectangle"; // "rectangle", "rounded" or "circle"
        Point m_Position{0.0f, 0.0f, 0.0f};
        std::array<float, 2> m_Size{1.0f, 1.0f};
        RGBA m_Color{1.0f, 1.0f, 1.0f, 1.0f};
        RGBA m_OutlineColor{0.0f, 0.0f, 0.0f, 0.0f};
        std::string m_sLabel;
        std::int32_t m_iSortingOrder = 0;

        template <class V> void Visit(V& v)
        {
            v("m_sName", m_sName);
            v("m_sShape", m_sShape);
            v("m_Position", m_Position);
            v("m_Size", m_Size);
            v("m_Color", m_Color);
            v("m_OutlineColor", m_OutlineColor);
            v("m_sLabel", m_sLabel);
            v("m_iSortingOrder", m_iSortingOrder);
        }
    };

    // A place and the routes to it.
    struct cPlace
    {
        cDestination::eType m_Type = cDestination::eType::SEAT;
        std::int32_t m_RequestPositionIndex = 0;
        std::vector<cRoute> m_Routes;

        template <class V> void Visit(V& v)
        {
            v("m_Type", m_Type);
            v("m_RequestPositionIndex", m_RequestPositionIndex);
            v("m_Routes", m_Routes);
        }
    };

    // A prop beside a table: shown while the table is on (m_bWhileActive) or while it is off.
    struct cPropData
    {
        std::string m_sName;
        std::string m_sShape = "rounded";
        Point m_Offset{0.0f, 0.0f, 0.0f}; // from the table
        std::array<float, 2> m_Size{0.3f, 0.3f};
        RGBA m_Color{1.0f, 1.0f, 1.0f, 1.0f};
        std::string m_sLabel;
        bool m_bWhileActive = true;

        template <class V> void Visit(V& v)
        {
            v("m_sName", m_sName);
            v("m_sShape", m_sShape);
            v("m_Offset", m_Offset);
            v("m_Size", m_Size);
            v("m_Color", m_Color);
            v("m_sLabel", m_sLabel);
            v("m_bWhileActive", m_bWhileActive);
        }
    };

    struct cTable
    {
        Point m_Position{0.0f, 0.0f, 0.0f}; // on the floor
        float m_fCakeHeight = 0.6f;         // where the served cake stands
        std::array<float, 2> m_TopSize{0.8f, 0.34f};
        RGBA m_TopColor{0.62f, 0.42f, 0.3f, 1.0f};
        cPlace m_Seat;
        std::vector<cPropData> m_Props;

        template <class V> void Visit(V& v)
        {
            v("m_Position", m_Position);
            v("m_fCakeHeight", m_fCakeHeight);
            v("m_TopSize", m_TopSize);
            v("m_TopColor", m_TopColor);
            v("m_Seat", m_Seat);
            v("m_Props", m_Props);
        }
    };

    std::vector<cScenery> m_Scenery;
    std::vector<cTable> m_Tables;
    std::vector<cPlace> m_BarPoints;
    // The fast-forward band at the door: x at or above the start and z at or below the end.
    float m_AccelerateStart = 0.0f;
    float m_AccelerateEnd = 0.0f;
    // A leaving customer disappears once its z is at or below this.
    float m_ExitPosition = -2.0f;
    std::array<float, 2> m_WaiterIdleTime{3.0f, 6.0f};
    std::array<float, 2> m_WaiterTime{40.0f, 70.0f};
    std::array<float, 2> m_ZombieEatTime{1.5f, 3.0f};

    template <class V> void Visit(V& v)
    {
        v("m_Scenery", m_Scenery);
        v("m_Tables", m_Tables);
        v("m_BarPoints", m_BarPoints);
        v("m_AccelerateStart", m_AccelerateStart);
        v("m_AccelerateEnd", m_AccelerateEnd);
        v("m_ExitPosition", m_ExitPosition);
        v("m_WaiterIdleTime", m_WaiterIdleTime);
        v("m_WaiterTime", m_WaiterTime);
        v("m_ZombieEatTime", m_ZombieEatTime);
    }

    // Reads DATA_FILE over the current values and builds the routes. False when the file is missing
    // or not JSON (logged; the values stay as they were).
    bool Load();
    // Builds every route's length table (after the points change).
    void BuildRoutes();
    std::vector<std::string> CheckValues() const;
    // The data check of `--validate-data`.
    static void ValidateDataFile(std::vector<std::string>& problems);

    // The sprite shape of a shape name; ROUNDED for an unknown one.
    static int ShapeIndex(const std::string& shape);
};
