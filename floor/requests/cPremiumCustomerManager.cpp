/*
 * Drives the VIP's visit frame by frame. Start settles what the player record says about an
 * earlier visit; Update then hands the frame time to Step, which counts down in IDLE and watches
 * for the right cake in ACTIVE. In the two waiting states Step changes nothing: the visit moves on
 * through calls from outside, such as ActivateCustomer and SetCustomerReady. m_CurrentSlot and
 * m_bFulfilled describe the running visit in memory, while its table number, tier and countdown go
 * to the player record. The record and the tables are reached through m_Context, which is never
 * null.
 */
#include "floor/requests/cPremiumCustomerManager.h"

#include "core/Main.h"
#include "core/savedata/cSaveDataPlayer.h"
#include "engine/EnumNames.h"
#include "engine/Time.h"

#include <stdexcept>
#include <string>

namespace
{
// A new state needs a row here and also a case in SetState, which throws for a value it has no
// case for.
constexpr EnumName<cPremiumCustomerManager::eState> STATE_NAMES[] = {
    {cPremiumCustomerManager::eState::IDLE, "IDLE"},
    {cPremiumCustomerManager::eState::WAITING_FOR_CHARACTER, "WAITING_FOR_CHARACTER"},
    {cPremiumCustomerManager::eState::WAITING_FOR_SLOT, "WAITING_FOR_SLOT"},
    {cPremiumCustomerManager::eState::ACTIVE, "ACTIVE"},
};
} // namespace

const char* cPremiumCustomerManager::StateName(eState state)
{
    return EnumNames::Name(STATE_NAMES, state);
}

namespace
{
// What the manager reads before it is given the game's context: no record, nothing unlocked, no
// table; the cycle then stays idle.
class cNeutralContext : public IPremiumCustomerContext
{
public:
    cSaveDataPlayer* Player() override { return nullptr; }
    int PremiumCustomersServed() const override { return 0; }
    void CountPremiumCustomerServed() override {}
    bool IsUpgradesUnlocked() const override { return false; }
    cSlot* GetRandomActiveEmptySlotWithSeat() override { return nullptr; }
    bool ActivatePremiumCustomer(cSlot& /*table*/, bool /*skipIntro*/) override { return false; }
    int TableIndex(const cSlot& /*table*/) const override { return -1; }
    int TierOnTable(const cSlot& /*table*/) const override { return -1; }
    void OnCustomerFulfilled(cSlot& /*table*/) override {}
    // The manager asks for this only once it holds a player record, so with this context the value
    // is not used.
    int GetPremiumCustomerWalkInTime() const override { return 1; }
};
} // namespace

cPremiumCustomerManager::cPremiumCustomerManager() : m_Context(std::make_unique<cNeutralContext>()) {}

cPremiumCustomerManager::~cPremiumCustomerManager() = default;

void cPremiumCustomerManager::SetContext(std::unique_ptr<IPremiumCustomerContext> context)
{
    // An empty pointer leaves the present context in place; the other methods rely on that and use
    // m_Context without a check.
    if (context)
    {
        m_Context = std::move(context);
    }
}

void cPremiumCustomerManager::Awake()
{
    Main::PremiumCustomerManager = this;
}

void cPremiumCustomerManager::Start()
{
    FirstFrame();
}

void cPremiumCustomerManager::Update()
{
    Step(Time::DeltaTime());
}

void cPremiumCustomerManager::OnDestroy()
{
    // Another manager may have registered itself in the meantime; its entry must stay.
    if (Main::PremiumCustomerManager == this)
    {
        Main::PremiumCustomerManager = nullptr;
    }
}

void cPremiumCustomerManager::FirstFrame()
{
    cSaveDataPlayer* player = m_Context->Player();
    if (player == nullptr)
    {
        return;
    }
    // The unlock test comes first, so the countdown does not run down while the upgrades are
    // locked.
    if (m_Context->IsUpgradesUnlocked() && player->DecreaseVIPCustomerWalkInTime(Time::DeltaTime()) <= 0.0f)
    {
        // A visit that a restart interrupted: the VIP walks in again at a freshly chosen table.
        SetState(eState::WAITING_FOR_CHARACTER);
    }
    else
    {
        player->SetVIPCustomerLevel(-1);
        player->SetVIPCustomerSlotID(-1);
    }
    if (m_Context->PremiumCustomersServed() <= 0)
    {
        // Until the first VIP has been served, each launch starts the countdown again.
        player->SetVIPCustomerWalkInTime(static_cast<float>(m_Context->GetPremiumCustomerWalkInTime()));
    }
}

void cPremiumCustomerManager::Step(float deltaTime)
{
    cSaveDataPlayer* player = m_Context->Player();
    if (player == nullptr)
    {
        return;
    }
    if (m_State == eState::IDLE)
    {
        if (m_Context->IsUpgradesUnlocked() && player->DecreaseVIPCustomerWalkInTime(deltaTime) <= 0.0f)
        {
            SetState(eState::WAITING_FOR_CHARACTER);
        }
        return;
    }
    if (m_State != eState::ACTIVE || !IsCustomerFulfilled())
    {
        return;
    }
    // The table is told at most once per visit: the latch stays set until ACTIVE is entered again
    // or TimerFinished clears it.
    if (!m_bFulfilled)
    {
        m_bFulfilled = true;
        if (m_CurrentSlot != nullptr)
        {
            m_Context->OnCustomerFulfilled(*m_CurrentSlot);
        }
    }
    // Counting has its own flag, because a VIP whose cake was already there when it sat down
    // arrives here with m_bFulfilled set.
    if (!player->GetVIPCustomerSuccess())
    {
        player->SetVIPCustomerSuccess(true);
        m_Context->CountPremiumCustomerServed();
    }
}

bool cPremiumCustomerManager::ActivateCustomer(bool skipIntro)
{
    if (m_State != eState::WAITING_FOR_CHARACTER)
    {
        return false;
    }
    cSlot* table = m_Context->GetRandomActiveEmptySlotWithSeat();
    if (table == nullptr)
    {
        return false;
    }
    cSaveDataPlayer* player = m_Context->Player();
    if (player != nullptr)
    {
        // Saved before the table is asked, since a level below 0 would tell it to send the VIP
        // away.
        player->SetVIPCustomerLevel(0);
        player->SetVIPCustomerSlotID(m_Context->TableIndex(*table));
    }
    if (!m_Context->ActivatePremiumCustomer(*table, skipIntro))
    {
        // No VIP character came: nothing is on its way, so no table is kept for it.
        if (player != nullptr)
        {
            player->SetVIPCustomerLevel(-1);
            player->SetVIPCustomerSlotID(-1);
        }
        // The state is still WAITING_FOR_CHARACTER, so the next call tries again.
        return false;
    }
    m_CurrentSlot = table;
    SetState(eState::WAITING_FOR_SLOT);
    return true;
}

void cPremiumCustomerManager::SetCustomerReady()
{
    SetState(eState::ACTIVE);
}

void cPremiumCustomerManager::SetState(eState state)
{
    switch (state)
    {
    case eState::ACTIVE:
        m_State = state;
        // The order matters: IsCustomerFulfilled answers false unless m_State is already ACTIVE,
        // and with the old latch still set it would accept a cake of any tier.
        m_bFulfilled = false;
        m_bFulfilled = IsCustomerFulfilled();
        return;
    case eState::IDLE:
        m_State = state;
        if (cSaveDataPlayer* player = m_Context->Player())
        {
            player->SetVIPCustomerSuccess(false);
        }
        return;
    case eState::WAITING_FOR_CHARACTER:
    case eState::WAITING_FOR_SLOT:
        m_State = state;
        return;
    }
    // Reached only when no case matched; m_State keeps its old value.
    throw std::out_of_range("state: " + std::to_string(static_cast<std::int32_t>(state)));
}

bool cPremiumCustomerManager::IsCustomerFulfilled() const
{
    if (m_State != eState::ACTIVE || m_CurrentSlot == nullptr)
    {
        return false;
    }
    const int tier = m_Context->TierOnTable(*m_CurrentSlot);
    if (tier < 0)
    {
        return false;
    }
    // Once fulfilled, any cake on the table will do. With level 0, a tier 0 cake fulfils the VIP,
    // and a tier 1 cake in its place still counts; without the latch, 1 would not equal 0.
    if (m_bFulfilled)
    {
        return true;
    }
    const cSaveDataPlayer* player = m_Context->Player();
    return player != nullptr && tier == player->GetVIPCustomerLevel();
}

void cPremiumCustomerManager::TimerFinished()
{
    SetState(eState::IDLE);
    cSaveDataPlayer* player = m_Context->Player();
    if (player != nullptr)
    {
        // The level must be below 0 before ActivatePremiumCustomer is called below, as that makes
        // the same call send the VIP away.
        player->SetVIPCustomerSlotID(-1);
        player->SetVIPCustomerLevel(-1);
    }
    if (m_CurrentSlot != nullptr)
    {
        m_Context->ActivatePremiumCustomer(*m_CurrentSlot, false);
    }
    m_CurrentSlot = nullptr;
    m_bFulfilled = false;
    if (player != nullptr)
    {
        player->SetVIPCustomerWalkInTime(static_cast<float>(m_Context->GetPremiumCustomerWalkInTime()));
    }
}

void cPremiumCustomerManager::QueueCustomer()
{
    SetState(eState::WAITING_FOR_CHARACTER);
}

float cPremiumCustomerManager::GetCountdown() const
{
    const cSaveDataPlayer* player = m_Context->Player();
    return player != nullptr ? player->GetVIPCustomerWalkInTime() : 0.0f;
}
