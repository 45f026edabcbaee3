#pragma once
// The request chooser (Main.CakeRequestManager): decides which cake tier each seated customer asks
// for. It keeps its own picture of the shop, built only from gameplay events: the tiers on the board
// (m_AvailableCakes, one entry per cake), the tiers of served cakes on tables (m_InUseCakes), the
// unlocked tiers the player holds no cake of (m_NonOwnedUnlockedCakes) and the tiers that open
// requests ask for (m_CurrentRequests). Bands of tuning (cCakeRequestData) set how often it asks for
// owned cakes, lacking cakes, the next locked tier or a cheap tier below the quick-buy tier.
//
// Rules:
// - The three cake lists only take tiers at or above m_iMinDropLevel; m_CurrentRequests takes any.
//   "Remove one" removes the first equal entry and does nothing when there is none.
// - Only this class writes the lists. Other parts read them (the board's merge hint, the tutorial,
//   the shop); a query never changes them.
// - A request leaves m_CurrentRequests when it is fulfilled, and also when it is withdrawn (its
//   customer got up unserved, or its bubble was reset), so an abandoned request does not go on
//   counting in duplicate checks and the shop's queries.
// - Every table that can be empty in data gives a neutral answer: no band means the code's default
//   band, an empty tier table or an empty list never makes a pick read out of range.
// - Lists are never saved: after a restart they are rebuilt from the player record (seeded in Start,
//   once the save data has loaded) and from the board's arrival events.

#include "engine/Component.h"
#include "floor/requests/ICakeRequestContext.h"
#include "floor/requests/cCakeRequestData.h"

#include <memory>
#include <vector>

class cCakeRequestManager : public Component
{
public:
    cCakeRequestManager();
    ~cCakeRequestManager() override;

    // ---- editor data ----
    List<cCakeRequestData> m_Datas;
    bool m_bEnableAnyCake = false; // no rule reads it

    // ---- state ----
    cCakeRequestData m_CurrentData; // a copy: remote data may replace m_Datas at any time
    float m_fTimeSinceLastMerge = 30.0f;
    std::vector<int> m_CurrentRequests;
    std::vector<int> m_InUseCakes;
    std::vector<int> m_AvailableCakes;
    std::vector<int> m_NonOwnedUnlockedCakes;
    float m_fAdTimer = 0.0f;
    float m_fCooldownTimer = 0.0f;
    float m_fTappedCooldownTimer = 0.0f;
    int m_iMinDropLevel = 0;

    // Replaces what the chooser reads of the game: the scene gives the game's own context
    // (cCakeRequestGameContext), tests their own. Until then a neutral one answers.
    void SetContext(std::unique_ptr<ICakeRequestContext> context);
    ICakeRequestContext& Context() { return *m_Context; }

    // ---- queries (none changes the lists) ----
    // The tier a customer asks for. isPremium has no effect. May be one above the top tier while
    // the MERGING tutorial runs (the customer then asks for the quick-buy tier).
    int GetLevel(bool isPremium);
    // The band for the current highest merged tier: the first sorted band whose bound is at least
    // that tier, else the last one; the code's default band when there is none.
    const cCakeRequestData& GetCurrentData() const;
    bool IsCurrentlyRequesting(int level) const;
    // The highest tier both requested and on the board, or -1.
    int GetHighestRequestedAndAvailable() const;
    bool IsAdTimerElapsed() const;
    void ResetAdTimer() { m_fAdTimer = 0.0f; }
    bool IsMergeTimeExpired() const;

    // ---- set-up ----
    // Reads the bands from the data file (cCakeRequestTable::DATA_FILE); false when it cannot be
    // read (logged; the chooser keeps its current bands, the code's default band when none).
    bool LoadDataFile();
    // Takes the bands (sorted by bound) and refreshes the band in force.
    void SetDatas(const List<cCakeRequestData>& datas);
    // Reads the record: m_iMinDropLevel and the unlocked tiers (all taken as lacking until the
    // board's cakes arrive). Start runs it.
    void SeedFromPlayerRecord();

    // ---- event handlers (public so that tests can feed them directly) ----
    void OnNewRequest(int level);
    void OnRequestFulfilled(int tier);
    void OnRequestWithdrawn(int tier);
    void OnCakeReturn(int tier);
    void OnNewCakeArrival(int tier);
    void OnMerge(int newTier);
    void OnCakeRemoved(int tier);
    void OnNewTierUnlocked();
    void OnCakeTapped();
    void OnAdvertShown(bool start);

    // ---- engine ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // One frame of the timers.
    void Tick(float deltaTime);

    // ---- the pickers (public for the table tests of their branches) ----
    int OwnTheCakeInGrid();
    int SelectOwnedCake();
    int SelectNonOwnedCake();
    int PickLockedCake();
    int PickUniqueRequest(const std::vector<int>& availableItems);
    int PickHighestCakeOwned();
    int PickAnyCake();
    int PickRandomUnlockedCake();
    int PickQB() const;
    int PickLowerThanQB() const;
    int DuplicateCheck(int selection);

private:
    // Adds a tier to a cake list unless it is below m_iMinDropLevel.
    void AddCake(std::vector<int>& list, int tier) const;
    static void RemoveOne(std::vector<int>& list, int tier);
    static int Count(const std::vector<int>& list, int tier);
    // No entry of the tier is left in any of the three cake lists.
    bool IsNowhere(int tier) const;
    int RandomEntry(const std::vector<int>& list);
    void Subscribe();
    void Unsubscribe();
    void RegisterRemoteTable();

    std::unique_ptr<ICakeRequestContext> m_Context;
    bool m_bSubscribed = false;
    bool m_bSeeded = false;
    // The editor data as remote data sees it (bands and switch); copied into m_Datas when applied.
    cCakeRequestTable m_RemoteTable;
};
