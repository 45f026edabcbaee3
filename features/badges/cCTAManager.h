#pragma once
// The attention badges (Main.CTAManager): marks on buttons and tabs that say something waits (a
// free or new cake in the shop, missions to collect, spins left on the prize wheel). Every badge is
// a cCTAItem in a page; the manager recomputes all of them from the game's state when something
// that could change them happens.
//
// Rules:
// - Each badge type's rule is one row of Rule; RefreshItems gathers the inputs once and applies
//   the rows.
// - A statistic increase asks for a refresh (ShouldCheckCTA): one refresh 1 s after the first ask,
//   however many asks follow in that second.
// - The wheel's video-spin period ends here too (CheckSpinnerButton), by the same rule as the wheel
//   page's (cSpinnerScreen::RefreshVideoSpins).
// - What the missions and the shop report comes through the two sources below; without one, its
//   badges have nothing to show.

#include "engine/Component.h"

#include <cstdint>
#include <vector>

class cCTAItem;

class cCTAManager : public Component
{
public:
    enum class eCTAType : std::int32_t
    {
        CAKE_SHOP_BUTTON = 0,
        MISSION_BUTTON = 1,
        DAILY_MISSION_TAB = 2,
        UNUSED = 3,
        MISSION_TAB = 4,
        SPINNER = 5,
    };

    // What the rules read, gathered once per refresh.
    struct cInputs
    {
        bool m_bStandardToCollect = false; // a standard mission is ready to collect
        bool m_bDailyToCollect = false;    // a daily mission (or the large daily reward) is
        bool m_bMissionsTutorial = false;  // the MISSIONS tutorial runs
        std::int32_t m_iShopCoinsTier = 0; // highest tier reached - m_ShopLevelBehindHighest
        std::int32_t m_iFreeVideoStoreTier = 3;
        bool m_bFreeVideoCake = false; // the shop offers its free video cake
        bool m_bNewCakeCTA = false;    // the record's new-cake flag
        std::int32_t m_iSpinsUsed = 0; // video spins used in this period
        std::int32_t m_iSpinsPerRefresh = 3;
    };
    // A badge's look: on or off, and whether it is the free offer's look.
    struct cBadge
    {
        bool m_bOn = false;
        bool m_bFree = false;
        bool operator==(const cBadge&) const = default;
    };

    std::vector<cCTAItem*> m_Items;
    float m_fCheckDelay = 0.0f; // seconds until the asked-for refresh; 0 when none is pending

    // The badge of that type for those inputs.
    static cBadge Rule(eCTAType type, const cInputs& inputs);
    // The inputs as the game stands now (after CheckSpinnerButton).
    cInputs GatherInputs();

    void RegisterCTAItem(cCTAItem* item);
    void DeRegisterCTAItem(cCTAItem* item);
    // Recomputes every badge.
    void RefreshItems();
    // Asks for a refresh in 1 s unless one is pending.
    void ShouldCheckCTA();
    // Ends a finished video-spin period of the wheel.
    void CheckSpinnerButton();
    // The type's name ("SPINNER"), "UNUSED" for any other value.
    static const char* TypeName(eCTAType type);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEvent() { RefreshItems(); }
};
