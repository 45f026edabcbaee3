/*
 * Runs a whole-number account whose saved balance lives in the store record. The figure it reports
 * is the sum of three parts: the last balance heard from the store, what was collected on screen,
 * and what was handed over but not yet confirmed. Deposits and draws are passed to the store
 * record, and its balance event comes back through OnCurrencyBalanceChanged, which replaces the
 * first part and clears the third. ConnectToStore has to run before that event is heard.
 */
#include "core/currency/cCurrencyDealer.h"

#include "core/Main.h"
#include "core/savedata/Saturating.h"
#include "core/savedata/cSaveDataComponent_ZovStore.h"
#include "engine/Log.h"

#include <utility>

namespace
{
std::int32_t Add(std::int32_t a, std::int32_t b)
{
    return Saturating::Add(a, b);
}

// The difference a - b, held at the int32 limits.
std::int32_t Subtract(std::int32_t a, std::int32_t b)
{
    // Widened before the sign is turned, because -2147483648 has no positive counterpart in 32
    // bits.
    return Saturating::Add(a, -static_cast<std::int64_t>(b));
}

// The store save component, or null (with a log line) when the scene has none.
cSaveDataComponent_ZovStore* Store(const char* operation)
{
    if (Main::SaveDataComponentZovStore == nullptr)
    {
        Log::Error("{}: there is no store save data to hold the gems", operation);
    }
    return Main::SaveDataComponentZovStore;
}
} // namespace

cCurrencyDealer::cCurrencyDealer(std::string currency)
    : cZovStoreMonitor(true), currencyID(std::move(currency))
{
}

cCurrencyDealer::~cCurrencyDealer()
{
    // The event is static and outlives this object, so a listener left in it would be called on a
    // destroyed account.
    cSaveDataComponent_ZovStore::OnCurrencyBalanceChanged.RemoveAll(this);
}

void cCurrencyDealer::ConnectToStore()
{
    // Listening starts before the balance is read and topped up, so a change caused by the top-up
    // is heard.
    cSaveDataComponent_ZovStore::OnCurrencyBalanceChanged.Add(this,
                                                              &cCurrencyDealer::OnCurrencyBalanceChanged);
    if (const cSaveDataComponent_ZovStore* store = Store("ConnectToStore"))
    {
        persistedAmount = store->GetCurrency(currencyID);
    }
    // No report from the top-up itself: the next line reports, and observers would otherwise hear
    // the opening balance twice.
    ProvideStartingAmount(false);
    Notify(EventType::OPENING_BALANCE);
}

std::int32_t cCurrencyDealer::BalanceToReport() const
{
    return Add(Add(persistedAmount, collectedAmount), collectionDeposit);
}

void cCurrencyDealer::SetStartingAmount(std::int32_t amount)
{
    if (amount == startingAmount)
    {
        return;
    }
    // Kept even while disconnected; ConnectToStore grants it later.
    startingAmount = amount;
    if (connectedToStore)
    {
        ProvideStartingAmount(true);
    }
}

void cCurrencyDealer::DepositReward(std::int32_t amount, const std::string& /*reason*/)
{
    if (cSaveDataComponent_ZovStore* store = Store("DepositReward"))
    {
        store->AddCurrency(currencyID, amount);
    }
}

bool cCurrencyDealer::Draw(std::int32_t amount, const std::string& reason, bool showStore)
{
    if (amount < 0)
    {
        // A negative price would hand gems out; a bad price table must not do that.
        Log::Error("Draw of {} {} for \"{}\" refused: a price cannot be negative", amount, currencyID,
                   reason);
        return false;
    }
    if (BalanceToReport() < amount)
    {
        if (showStore)
        {
            RequestGemStore(reason);
        }
        return false;
    }
    cSaveDataComponent_ZovStore* store = Store("Draw");
    if (store == nullptr)
    {
        return false;
    }
    // The amount is 0 or more here, so the negation cannot overflow. persistedAmount is left alone
    // and follows with the store's balance event.
    store->AddCurrency(currencyID, -amount);
    return true;
}

bool cCurrencyDealer::EnsureHaveMinBalance(std::int32_t amount)
{
    const std::int32_t balance = BalanceToReport();
    if (balance >= amount)
    {
        return false;
    }
    // With a balance of 30 and a minimum of 50 this deposits 20.
    DepositReward(Subtract(amount, balance), "EnsureHaveMinBalance");
    return true;
}

void cCurrencyDealer::Subscribe(const void* owner, int tag, Observer observer)
{
    if (connectedToStore)
    {
        // Called before the observer is moved into the list, since the parameter may be empty
        // afterwards.
        observer(EventType::OPENING_BALANCE, BalanceToReport());
    }
    observers.Add(owner, tag, std::move(observer));
}

void cCurrencyDealer::Collect(std::int32_t amount)
{
    if (amount == 0)
    {
        return;
    }
    collectedAmount = Add(collectedAmount, amount);
    if (connectedToStore)
    {
        Notify(EventType::UPDATED_BALANCE);
    }
}

void cCurrencyDealer::DepositCollected(const std::string& /*reason*/)
{
    if (collectedAmount == 0)
    {
        return;
    }
    const std::int32_t collected = collectedAmount;
    // The amount moves from one part of the sum to another before the store is told, so an event
    // raised inside AddCurrency finds the sum unchanged. With 100 saved and 5 collected, 105 is
    // reported before the move, after it, and once the event brings 105 and clears the deposit.
    collectionDeposit = Add(collectionDeposit, collected);
    collectedAmount = 0;
    if (cSaveDataComponent_ZovStore* store = Store("DepositCollected"))
    {
        store->AddCurrency(currencyID, collected);
    }
}

void cCurrencyDealer::DepositRewardDelayed(std::int32_t amount, const std::string& /*reason*/, float delay)
{
    if (cSaveDataComponent_ZovStore* store = Store("DepositRewardDelayed"))
    {
        // Nothing goes into collectionDeposit, so the reported balance waits for the store's
        // event.
        store->AddCurrencyDelayed(currencyID, amount, delay);
    }
}

void cCurrencyDealer::OnCurrencyBalanceChanged(const std::string& currency, std::int32_t balance,
                                               std::int32_t /*amount*/)
{
    if (currency != currencyID)
    {
        return;
    }
    // Taken before the parts change: observers are told only when the sum differs, so a confirmed
    // deposit stays silent.
    const std::int32_t reported = BalanceToReport();
    persistedAmount = balance;
    collectionDeposit = 0;
    if (BalanceToReport() != reported)
    {
        Notify(EventType::UPDATED_BALANCE);
    }
}

void cCurrencyDealer::ProvideStartingAmount(bool report)
{
    if (startingAmount <= 0)
    {
        return;
    }
    cSaveDataComponent_ZovStore* store = Store("ProvideStartingAmount");
    if (store == nullptr)
    {
        return;
    }
    // What was already granted is kept in the same store under its own id, such as
    // "Gems_starting". A balance event with that id is ignored by OnCurrencyBalanceChanged.
    const std::string grantedKey = currencyID + "_starting";
    const std::int32_t granted = store->GetCurrency(grantedKey);
    // Lowering the starting amount takes nothing back.
    if (granted >= startingAmount)
    {
        return;
    }
    // With 20 granted and a starting amount raised to 50, 30 is owed.
    const std::int32_t owed = Subtract(startingAmount, granted);
    collectionDeposit = Add(collectionDeposit, owed);
    store->AddCurrency(currencyID, owed);
    store->AddCurrency(grantedKey, owed);
    if (report)
    {
        Notify(EventType::OPENING_BALANCE);
    }
}

void cCurrencyDealer::Notify(EventType type)
{
    observers.Raise(type, BalanceToReport());
}

void cCurrencyDealer::RequestGemStore(const std::string& reason)
{
    ++m_iGemStoreRequests;
    Log::Info("Not enough {} for \"{}\": the gem store is asked for", currencyID, reason);
}
