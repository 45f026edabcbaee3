/*
 * Chooses the cake tier for a customer from lists kept up to date by events, a tuning band picked
 * by the highest merged tier, and a few timers. GetLevel is the way in: tutorial cases and a saved
 * request return at once, otherwise rolls lead through the owned or non-owned pickers and the
 * result goes through DuplicateCheck. Choosing a tier does not record it; it enters
 * m_CurrentRequests when OnNewCakeRequest is raised. Awake subscribes and sorts the bands, Start
 * seeds the lists and registers the remote table, and Update runs the timers.
 */
#include "floor/requests/cCakeRequestManager.h"

#include "core/Main.h"
#include "core/cEventManager.h"
#include "core/cRemoteDataObjectManager.h"
#include "core/remotedata/RemoteAsset.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "floor/requests/cMergeItemRequest.h"
#include "services/adverts/AdFrameworkManager.h"

#include <algorithm>

namespace
{
// The band used when the data has none: the code's defaults.
const cCakeRequestData& DefaultData()
{
    // Static because GetCurrentData hands out a reference, which has to stay valid after the call.
    static const cCakeRequestData data;
    return data;
}

// What a chooser reads before it is given the game's context: a new player with no tiers, no
// board and no customers, and the shared dice.
class cNeutralContext : public ICakeRequestContext
{
public:
    int GetHighestMergeItemLevel() const override { return 0; }
    // True keeps GetLevel out of its first tutorial branch, so the ordinary rules apply.
    bool IsNewLikesTutorialCompleted() const override { return true; }
    int TakeSavedCustomerRequest() override { return -1; }
    int GetCustomersServedSinceMaxRequest() const override { return 0; }
    void MaxCakeRequested() override {}
    bool IsMergingTutorialActive() const override { return false; }
    int GetMaxLevel() const override { return -1; }
    int GetMinDropLevel(int /*highestTier*/) const override { return 0; }
    int GetQuickBuyLevel() const override { return 0; }
    int NumberOfFreeSlots() const override { return 0; }
    int FreeRequestSlots() const override { return 0; }
    bool CanAffordQuickBuy() const override { return true; }
    int RollPercent() override { return Random::Shared().Range(1, 101); }
    int RandomRange(int min, int max) override { return Random::Shared().Range(min, max); }
};
} // namespace

// m_Context is never null: it starts with the neutral context and SetContext ignores a null one.
// The other methods rely on this and use it unchecked.
cCakeRequestManager::cCakeRequestManager() : m_Context(std::make_unique<cNeutralContext>()) {}

cCakeRequestManager::~cCakeRequestManager()
{
    // The events hold this object's address, so it must be off them even when OnDestroy did not
    // run. After OnDestroy this call does nothing.
    Unsubscribe();
}

void cCakeRequestManager::SetContext(std::unique_ptr<ICakeRequestContext> context)
{
    if (context)
    {
        m_Context = std::move(context);
    }
}

// ---- set-up ----

bool cCakeRequestManager::LoadDataFile()
{
    // Read into a local table, so a failed read leaves the bands in force untouched.
    cCakeRequestTable table;
    if (!Json::LoadDataFile(cCakeRequestTable::DATA_FILE, table))
    {
        Log::Warning("cCakeRequestManager: {} could not be read; the chooser uses its built-in band",
                     cCakeRequestTable::DATA_FILE);
        return false;
    }
    // Problems are only logged; the table is still taken.
    for (const std::string& problem : table.CheckValues())
    {
        Log::Warning("cCakeRequestManager: {}: {}", cCakeRequestTable::DATA_FILE, problem);
    }
    m_bEnableAnyCake = table.m_bEnableAnyCake;
    SetDatas(table.m_Datas);
    return true;
}

void cCakeRequestManager::SetDatas(const List<cCakeRequestData>& datas)
{
    m_Datas = datas;
    // GetCurrentData takes the first band that fits, so the bounds must ascend. The stable sort
    // keeps bands with equal bounds in data order, and the first of them wins.
    std::stable_sort(m_Datas.begin(), m_Datas.end(),
                     [](const cCakeRequestData& a, const cCakeRequestData& b)
                     { return a.m_iMaxTierForThisData < b.m_iMaxTierForThisData; });
    // m_CurrentData is a copy, so without this line the old tuning would stay in force until the
    // next tier unlock.
    m_CurrentData = GetCurrentData();
}

void cCakeRequestManager::SeedFromPlayerRecord()
{
    const int highest = m_Context->GetHighestMergeItemLevel();
    // Set before the loop, because AddCake drops tiers below it.
    m_iMinDropLevel = m_Context->GetMinDropLevel(highest);
    // With a lowest tier of 2 and a highest of 6 this enters 2, 3, 4, 5 and 6 once each. The list
    // is not cleared first, so a second run would double the entries.
    for (int tier = m_iMinDropLevel; tier <= highest; ++tier)
    {
        AddCake(m_NonOwnedUnlockedCakes, tier);
    }
    m_CurrentData = GetCurrentData();
    // Keeps Start from seeding again when a caller has already done so.
    m_bSeeded = true;
}

void cCakeRequestManager::RegisterRemoteTable()
{
    cRemoteDataObjectManager* remote = Main::RemoteDataObjectManager;
    if (remote == nullptr)
    {
        return;
    }
    // The table is a member because the apply callback reads it after this method has returned. It
    // is filled with the current bands first, so the remote asset starts out from the local
    // values.
    m_RemoteTable.m_bEnableAnyCake = m_bEnableAnyCake;
    m_RemoteTable.m_Datas = m_Datas;
    remote->AddRemoteAsset(MakeRemoteAsset<cCakeRequestTable>(
        this, "cCakeRequestData", m_RemoteTable,
        [](const cCakeRequestTable& table) { return table.CheckValues(); },
        [this]
        {
            // Goes through SetDatas so that remote bands are sorted and the band in force is
            // refreshed as well.
            m_bEnableAnyCake = m_RemoteTable.m_bEnableAnyCake;
            SetDatas(m_RemoteTable.m_Datas);
        }));
}

// ---- engine ----

void cCakeRequestManager::Awake()
{
    Main::CakeRequestManager = this;
    Subscribe();
    // m_Datas is public and may have been filled without SetDatas, so the order GetCurrentData
    // needs is made here too.
    std::stable_sort(m_Datas.begin(), m_Datas.end(),
                     [](const cCakeRequestData& a, const cCakeRequestData& b)
                     { return a.m_iMaxTierForThisData < b.m_iMaxTierForThisData; });
    m_CurrentData = GetCurrentData();
}

void cCakeRequestManager::Start()
{
    // The record is read here rather than at creation: the save-data manager loads it on its first
    // frame, which runs before this one, and the board restores its cakes after it.
    if (!m_bSeeded)
    {
        SeedFromPlayerRecord();
    }
    RegisterRemoteTable();
}

void cCakeRequestManager::Update()
{
    Tick(Time::DeltaTime());
}

void cCakeRequestManager::OnDestroy()
{
    Unsubscribe();
    // The remote asset's callback captures this object, so it must not outlive it.
    if (cRemoteDataObjectManager* remote = Main::RemoteDataObjectManager)
    {
        remote->RemoveRemoteAsset(this);
    }
    // Cleared only when it still points here, so a manager that has since taken the place keeps
    // it.
    if (Main::CakeRequestManager == this)
    {
        Main::CakeRequestManager = nullptr;
    }
}

void cCakeRequestManager::Tick(float deltaTime)
{
    // Counts down despite its name: OnMerge loads it with the band's time and IsMergeTimeExpired
    // waits for 0.
    if (m_fTimeSinceLastMerge > 0.0f)
    {
        m_fTimeSinceLastMerge = std::max(m_fTimeSinceLastMerge - deltaTime, 0.0f);
    }
    // Unlike the other timers this one counts up, until an advert ends or GetLevel uses it.
    m_fAdTimer += deltaTime;
    // The two cooldowns may end slightly below 0; their readers only test for above 0.
    if (m_fCooldownTimer > 0.0f)
    {
        m_fCooldownTimer -= deltaTime;
    }
    if (m_fTappedCooldownTimer > 0.0f)
    {
        m_fTappedCooldownTimer -= deltaTime;
    }
}

void cCakeRequestManager::Subscribe()
{
    // A second subscription would run each handler twice and enter each cake twice in the lists.
    if (m_bSubscribed)
    {
        return;
    }
    m_bSubscribed = true;
    cEventManager::OnNewCakeRequest.Add(this, &cCakeRequestManager::OnNewRequest);
    cEventManager::OnCakeRequestFulfilled.Add(this, &cCakeRequestManager::OnRequestFulfilled);
    cEventManager::OnCakeReturnToGrid.Add(this, &cCakeRequestManager::OnCakeReturn);
    cEventManager::OnNewCakeAvailable.Add(this, &cCakeRequestManager::OnNewCakeArrival);
    cEventManager::OnMergeFinished.Add(this, &cCakeRequestManager::OnMerge);
    cEventManager::OnCakeRemoved.Add(this, &cCakeRequestManager::OnCakeRemoved);
    cEventManager::OnNewTierUnlocked.Add(this, &cCakeRequestManager::OnNewTierUnlocked);
    cEventManager::OnCakeTapped.Add(this, &cCakeRequestManager::OnCakeTapped);
    AdFrameworkManager::AdvertsHaveAudio.Add(this, &cCakeRequestManager::OnAdvertShown);
    cMergeItemRequest::OnRequestWithdrawn.Add(this, &cCakeRequestManager::OnRequestWithdrawn);
}

void cCakeRequestManager::Unsubscribe()
{
    if (!m_bSubscribed)
    {
        return;
    }
    m_bSubscribed = false;
    // Mirrors Subscribe: an event added there needs its line here, or it would keep the address of
    // a destroyed manager.
    cEventManager::OnNewCakeRequest.RemoveAll(this);
    cEventManager::OnCakeRequestFulfilled.RemoveAll(this);
    cEventManager::OnCakeReturnToGrid.RemoveAll(this);
    cEventManager::OnNewCakeAvailable.RemoveAll(this);
    cEventManager::OnMergeFinished.RemoveAll(this);
    cEventManager::OnCakeRemoved.RemoveAll(this);
    cEventManager::OnNewTierUnlocked.RemoveAll(this);
    cEventManager::OnCakeTapped.RemoveAll(this);
    AdFrameworkManager::AdvertsHaveAudio.RemoveAll(this);
    cMergeItemRequest::OnRequestWithdrawn.RemoveAll(this);
}

// ---- list helpers ----

void cCakeRequestManager::AddCake(std::vector<int>& list, int tier) const
{
    if (tier >= m_iMinDropLevel)
    {
        list.push_back(tier);
    }
}

void cCakeRequestManager::RemoveOne(std::vector<int>& list, int tier)
{
    // One entry stands for one cake, so only one goes: removing 3 from {3, 3, 5} leaves {3, 5}.
    const auto it = std::find(list.begin(), list.end(), tier);
    if (it != list.end())
    {
        list.erase(it);
    }
}

int cCakeRequestManager::Count(const std::vector<int>& list, int tier)
{
    return static_cast<int>(std::count(list.begin(), list.end(), tier));
}

bool cCakeRequestManager::IsNowhere(int tier) const
{
    // Open requests are left out on purpose of the test: a tier can be asked for while no cake of
    // it exists.
    return Count(m_AvailableCakes, tier) == 0 && Count(m_InUseCakes, tier) == 0 &&
           Count(m_NonOwnedUnlockedCakes, tier) == 0;
}

int cCakeRequestManager::RandomEntry(const std::vector<int>& list)
{
    if (list.empty())
    {
        // An empty list still yields a tier, drawn from the unlocked range.
        return PickRandomUnlockedCake();
    }
    const int index = m_Context->RandomRange(0, static_cast<int>(list.size()));
    // A context handing back an index outside the range must not make the pick read past the list.
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

// ---- event handlers ----

void cCakeRequestManager::OnNewRequest(int level)
{
    m_CurrentRequests.push_back(level);
}

void cCakeRequestManager::OnRequestFulfilled(int tier)
{
    // Moves one cake from the board to a table. With requests {4, 7} and board {4, 4}, serving a 4
    // leaves requests {7}, board {4} and adds 4 to m_InUseCakes.
    RemoveOne(m_CurrentRequests, tier);
    RemoveOne(m_AvailableCakes, tier);
    AddCake(m_InUseCakes, tier);
}

void cCakeRequestManager::OnRequestWithdrawn(int tier)
{
    // No cake has moved here, so the cake lists stay as they are.
    RemoveOne(m_CurrentRequests, tier);
}

void cCakeRequestManager::OnCakeReturn(int tier)
{
    RemoveOne(m_InUseCakes, tier);
    AddCake(m_AvailableCakes, tier);
}

void cCakeRequestManager::OnNewCakeArrival(int tier)
{
    AddCake(m_AvailableCakes, tier);
    // One removal is enough, since the handlers put a tier on this list only when IsNowhere holds,
    // which rules out a second entry.
    RemoveOne(m_NonOwnedUnlockedCakes, tier);
}

void cCakeRequestManager::OnMerge(int newTier)
{
    const int target = newTier - 1;
    // The removal must come before IsNowhere, which would otherwise still count that entry. With
    // board {4} and no 4 in use, newTier 5 leaves board {5} and marks 4 as lacking.
    RemoveOne(m_AvailableCakes, target);
    if (IsNowhere(target))
    {
        AddCake(m_NonOwnedUnlockedCakes, target);
    }
    AddCake(m_AvailableCakes, newTier);
    RemoveOne(m_NonOwnedUnlockedCakes, newTier);
    // Each merge restarts the countdown after which OwnTheCakeInGrid turns to cakes the player
    // lacks.
    m_fTimeSinceLastMerge = m_CurrentData.m_fMergeTimerForceNonOwned;
}

void cCakeRequestManager::OnCakeRemoved(int tier)
{
    RemoveOne(m_AvailableCakes, tier);
    // A tier with another cake on the board or on a table still counts as owned and is not marked
    // as lacking.
    if (IsNowhere(tier))
    {
        AddCake(m_NonOwnedUnlockedCakes, tier);
    }
}

void cCakeRequestManager::OnNewTierUnlocked()
{
    // The band comes first, because the cooldown length is read from the new one.
    m_CurrentData = GetCurrentData();
    m_fCooldownTimer = m_CurrentData.m_fCoolDown_Timer;
    // The new lowest tier must be set before the erasing, which compares against it. If it rises
    // from 2 to 3, the 2s leave the three cake lists; m_CurrentRequests keeps them until those
    // requests end.
    m_iMinDropLevel = m_Context->GetMinDropLevel(m_Context->GetHighestMergeItemLevel());
    const auto below = [this](int tier) { return tier < m_iMinDropLevel; };
    std::erase_if(m_NonOwnedUnlockedCakes, below);
    std::erase_if(m_AvailableCakes, below);
    std::erase_if(m_InUseCakes, below);
}

void cCakeRequestManager::OnCakeTapped()
{
    m_fTappedCooldownTimer = m_CurrentData.m_fTappedCoolDown_Timer;
}

void cCakeRequestManager::OnAdvertShown(bool start)
{
    // The time is counted from the call with start false, not from the one that opens the advert.
    if (!start)
    {
        m_fAdTimer = 0.0f;
    }
}

// ---- queries ----

const cCakeRequestData& cCakeRequestManager::GetCurrentData() const
{
    if (m_Datas.empty())
    {
        return DefaultData();
    }
    const int highest = m_Context->GetHighestMergeItemLevel();
    // With bounds 5, 10 and 20, a highest tier of 7 gets the band of 10 and a tier of 10 still
    // does; 25 is past them all and gets the last band.
    for (const cCakeRequestData& data : m_Datas)
    {
        if (data.m_iMaxTierForThisData >= highest)
        {
            return data;
        }
    }
    return m_Datas.back();
}

bool cCakeRequestManager::IsCurrentlyRequesting(int level) const
{
    return Count(m_CurrentRequests, level) > 0;
}

int cCakeRequestManager::GetHighestRequestedAndAvailable() const
{
    int highest = -1;
    for (const int tier : m_CurrentRequests)
    {
        // Only cakes on the board count; one on a table does not make its tier available.
        if (tier > highest && Count(m_AvailableCakes, tier) > 0)
        {
            highest = tier;
        }
    }
    return highest;
}

bool cCakeRequestManager::IsAdTimerElapsed() const
{
    // A band time of 0 or less switches this rule off.
    return m_CurrentData.m_fAdTime > 0.0f && m_fAdTimer > m_CurrentData.m_fAdTime;
}

bool cCakeRequestManager::IsMergeTimeExpired() const
{
    // A band time of 0 or less switches this rule off too. The countdown starts at 30, so without
    // a merge it cannot expire before that much time has run.
    return m_CurrentData.m_fMergeTimerForceNonOwned > 0.0f && m_fTimeSinceLastMerge <= 0.0f;
}

// ---- the choice ----

int cCakeRequestManager::GetLevel(bool /*isPremium*/)
{
    ICakeRequestContext& context = *m_Context;
    if (!context.IsNewLikesTutorialCompleted())
    {
        // PickHighestCakeOwned also looks at cakes on tables, so the tier may be above the best
        // one on the board.
        return m_AvailableCakes.empty() ? PickQB() : PickHighestCakeOwned();
    }
    if (context.IsMergingTutorialActive())
    {
        // The tier the tutorial's merge makes from two quick-buy cakes (one above the top tier
        // when the quick-buy tier is the top tier; the customer then falls back to quick-buy).
        const int top = context.GetMaxLevel();
        // Quick-buy tier 3 with top tier 20 gives 4. A quick-buy tier below 0 is raised to 0 and
        // gives 1.
        return std::max(0, std::min(context.GetQuickBuyLevel(), top)) + 1;
    }
    // Asked for only after both tutorial branches, which therefore leave it alone. A saved tier
    // skips the rolls and DuplicateCheck.
    const int saved = context.TakeSavedCustomerRequest();
    if (saved >= 0)
    {
        return saved;
    }
    int selection = 0;
    // The roll is drawn only once the timer has elapsed. The timer restarts only when the roll
    // succeeds, so after a failed one the next customer tries again.
    if (IsAdTimerElapsed() && m_CurrentData.ADLowerThanQBChance(context.RollPercent()))
    {
        m_fAdTimer = 0.0f;
        selection = PickLowerThanQB();
    }
    else
    {
        selection = OwnTheCakeInGrid();
    }
    return DuplicateCheck(selection);
}

int cCakeRequestManager::OwnTheCakeInGrid()
{
    // Comes before the merge timer, so the last free slot goes to an owned cake even when that
    // timer has expired.
    if (m_CurrentData.m_bLastSlotAlwaysOwned && m_Context->FreeRequestSlots() <= 1)
    {
        return SelectOwnedCake();
    }
    if (IsMergeTimeExpired())
    {
        return SelectNonOwnedCake();
    }
    // The cooldown is started by a tier unlock and switches which chance the band applies.
    const bool inCoolDown = m_fCooldownTimer > 0.0f;
    return m_CurrentData.OwnedCakeChance(inCoolDown, m_Context->RollPercent()) ? SelectOwnedCake()
                                                                               : SelectNonOwnedCake();
}

int cCakeRequestManager::SelectOwnedCake()
{
    // The roll is drawn only when the quick-buy cake is out of reach.
    const bool canAfford = m_Context->CanAffordQuickBuy();
    if (!canAfford && m_CurrentData.CheckCantAffordQB(canAfford, m_Context->RollPercent()))
    {
        return PickHighestCakeOwned();
    }
    if (!m_AvailableCakes.empty())
    {
        if (m_InUseCakes.empty())
        {
            return PickUniqueRequest(m_AvailableCakes);
        }
        // A recent tap on a cake switches which chance decides between the board and the tables.
        const bool tapCoolDown = m_fTappedCooldownTimer > 0.0f;
        if (m_CurrentData.OwnedCakeAvailableChance(tapCoolDown, m_Context->RollPercent()))
        {
            return PickUniqueRequest(m_AvailableCakes);
        }
        // Repeated tiers weigh more: with {2, 2, 5} a 2 comes up two times in three.
        return RandomEntry(m_InUseCakes);
    }
    return m_InUseCakes.empty() ? PickRandomUnlockedCake() : RandomEntry(m_InUseCakes);
}

int cCakeRequestManager::SelectNonOwnedCake()
{
    const bool inCoolDown = m_fCooldownTimer > 0.0f;
    if (m_CurrentData.AboveMaxTierChance(inCoolDown, m_Context->NumberOfFreeSlots(),
                                         m_Context->RollPercent()))
    {
        return PickLockedCake();
    }
    // A fresh roll, separate from the one above. With a duplicate chance of 30, rolls 31 to 100
    // pick a lacking tier and rolls 1 to 30 fall through to repeating an open request.
    const int roll = m_Context->RollPercent();
    if (!m_NonOwnedUnlockedCakes.empty() &&
        m_CurrentData.m_fNonOwnedCake_DuplicateChance < static_cast<float>(roll))
    {
        const std::vector<int> lacking = m_NonOwnedUnlockedCakes;
        return PickUniqueRequest(lacking);
    }
    // Works on a copy, since the open requests themselves must stay counted. The tier above the
    // highest is taken out so that the one locked request is not repeated.
    std::vector<int> requests = m_CurrentRequests;
    if (m_CurrentData.m_bOnlyOneLockedRequest)
    {
        const int locked = m_Context->GetHighestMergeItemLevel() + 1;
        std::erase(requests, locked);
    }
    return requests.empty() ? PickRandomUnlockedCake() : RandomEntry(requests);
}

int cCakeRequestManager::PickLockedCake()
{
    ICakeRequestContext& context = *m_Context;
    const int highest = context.GetHighestMergeItemLevel();
    if (m_CurrentData.m_bOnlyOneLockedRequest)
    {
        // With a limit of 5, an open request for the locked tier and 3 customers served give a
        // random unlocked tier instead; from 5 served on, the locked tier may be asked for again.
        const int open = Count(m_CurrentRequests, highest + 1);
        const int served = context.GetCustomersServedSinceMaxRequest();
        if (open >= 1 && served < m_CurrentData.m_iCustomersServedWhileRequestingAboveMaxTier)
        {
            return PickRandomUnlockedCake();
        }
    }
    context.MaxCakeRequested();
    // Highest 7 with top 20 gives 8, highest 20 with top 20 gives 20, and a top of -1 gives 0.
    const int top = context.GetMaxLevel();
    // At the top tier the top tier itself; an empty tier table asks for tier 0.
    return highest < top ? highest + 1 : std::max(top, 0);
}

int cCakeRequestManager::PickUniqueRequest(const std::vector<int>& availableItems)
{
    if (availableItems.empty())
    {
        return PickAnyCake();
    }
    // Here unique means not yet requested, not free of repeats: {2, 2, 5} with an open request for
    // 5 leaves {2, 2}. When all the tiers are already requested the full list is used, so owned
    // cakes are still preferred.
    std::vector<int> unique = availableItems;
    std::erase_if(unique, [this](int tier) { return Count(m_CurrentRequests, tier) > 0; });
    return RandomEntry(unique.empty() ? availableItems : unique);
}

int cCakeRequestManager::PickHighestCakeOwned()
{
    // Ruling out two empty lists first means the -1 below is never returned.
    if (m_AvailableCakes.empty() && m_InUseCakes.empty())
    {
        return PickAnyCake();
    }
    int highest = -1;
    for (const int tier : m_AvailableCakes)
    {
        highest = std::max(highest, tier);
    }
    for (const int tier : m_InUseCakes)
    {
        highest = std::max(highest, tier);
    }
    return highest;
}

int cCakeRequestManager::PickAnyCake()
{
    // PickUniqueRequest only comes back here for an empty list, so this never loops.
    return m_AvailableCakes.empty() ? PickRandomUnlockedCake() : PickUniqueRequest(m_AvailableCakes);
}

int cCakeRequestManager::PickRandomUnlockedCake()
{
    const int highest = m_Context->GetHighestMergeItemLevel();
    // The upper bound is exclusive, hence the + 1: lowest tier 2 and highest 6 draw from 2 to 6.
    return m_Context->RandomRange(m_iMinDropLevel, highest + 1);
}

int cCakeRequestManager::PickQB() const
{
    return std::max(0, m_Context->GetQuickBuyLevel());
}

int cCakeRequestManager::PickLowerThanQB() const
{
    // Quick-buy tier 5 gives 4; quick-buy tier 0 stays at 0.
    return std::max(0, m_Context->GetQuickBuyLevel() - 1);
}

int cCakeRequestManager::DuplicateCheck(int selection)
{
    // With a limit of 2 and requests {4, 4}, a 4 is replaced by the highest owned tier, say 6. If
    // that is 4 too, the highest merged tier is taken, and if that is also 4 the result is 3. Tier
    // 0 has nothing below it and becomes 1. The replacement is not counted in turn.
    if (Count(m_CurrentRequests, selection) < m_CurrentData.m_iDupiicateMax)
    {
        return selection;
    }
    const int highestOwned = PickHighestCakeOwned();
    if (highestOwned != selection)
    {
        return highestOwned;
    }
    const int highestMerged = m_Context->GetHighestMergeItemLevel();
    if (selection != highestMerged)
    {
        return highestMerged;
    }
    return selection <= 0 ? selection + 1 : selection - 1;
}
