#pragma once
// The whole-number gems account (Main.Gems, currency id "Gems"). The balance itself lives in the
// store save record; the account is how the game spends and grants gems, tells its observers the
// balance and tops the balance up to the starting amount.
//
// Rules:
// - Until the save data has loaded the account is disconnected: it reports nothing and works on a
//   balance of 0 (plus anything collected). It connects once, for good.
// - The reported balance is the saved balance + gems collected on screen + gems handed to the store
//   whose confirmation has not come back yet; the store's balance event resets the last two, so a
//   deposit never makes a label jump twice. Sums stop at the int32 limits instead of wrapping.
// - Every player is given the starting amount once; raising it later grants only the difference.
// - Draw never spends more than the reported balance; a negative price is refused.

#include "core/cEvent.h"
#include "platform/store/cZovStoreMonitor.h"

#include <cstdint>
#include <functional>
#include <string>

class cCurrencyDealer : public cZovStoreMonitor
{
public:
    enum class EventType : std::int32_t
    {
        OPENING_BALANCE = 0, // first report after connecting, or a starting top-up
        UPDATED_BALANCE = 1, // the balance changed
    };

    // A listener of balance reports.
    using Observer = std::function<void(EventType, std::int32_t)>;

    explicit cCurrencyDealer(std::string currency);
    ~cCurrencyDealer() override;

    bool UseLocalStoreConnection() const override { return true; }
    // The account always uses the saved store record; the write is ignored.
    void SetUseLocalStoreConnection(bool /*use*/) override {}
    // Listens to the store's balance, reads it, tops up the starting amount and reports the
    // opening balance.
    void ConnectToStore() override;
    // persistedAmount + collectedAmount + collectionDeposit.
    virtual std::int32_t BalanceToReport() const;

    const std::string& CurrencyID() const { return currencyID; }
    std::int32_t StartingAmount() const { return startingAmount; }
    // A new starting amount; when connected the top-up runs at once, with a report.
    void SetStartingAmount(std::int32_t amount);
    std::int32_t PersistedBalance() const { return persistedAmount; }

    // Adds the amount to the saved balance (the reason is for the caller's records only).
    void DepositReward(std::int32_t amount, const std::string& reason);
    // Spends the amount when the reported balance covers it (true); otherwise nothing is spent and,
    // with showStore, the gem store is asked for (false).
    bool Draw(std::int32_t amount, const std::string& reason, bool showStore);
    // Deposits the difference when the reported balance is below the amount (true); else false.
    bool EnsureHaveMinBalance(std::int32_t amount);

    // Adds an observer; when connected it hears the opening balance at once.
    template <class T> void Subscribe(T* owner, void (T::*method)(EventType, std::int32_t))
    {
        if (connectedToStore)
        {
            (owner->*method)(EventType::OPENING_BALANCE, BalanceToReport());
        }
        observers.Add(owner, method);
    }
    template <class T> void Unsubscribe(T* owner, void (T::*method)(EventType, std::int32_t))
    {
        observers.Remove(owner, method);
    }
    // The same for a callable, known by its owner and a tag.
    void Subscribe(const void* owner, int tag, Observer observer);
    void Unsubscribe(const void* owner, int tag) { observers.Remove(owner, tag); }

    // Gems collected on screen and not yet deposited; observers hear the new balance.
    void Collect(std::int32_t amount);
    // Hands what was collected to the saved balance.
    void DepositCollected(const std::string& reason);
    // Adds to the saved balance at once; the store announces it after the delay (game seconds).
    void DepositRewardDelayed(std::int32_t amount, const std::string& reason, float delay);

    // How often a price could not be paid and the gem store was asked for (each request is counted
    // and logged).
    int GemStoreRequests() const { return m_iGemStoreRequests; }

private:
    // The store's balance event: follows the saved balance of this currency.
    void OnCurrencyBalanceChanged(const std::string& currency, std::int32_t balance, std::int32_t amount);
    // Grants what is still owed of the starting amount; with report, observers hear the balance.
    void ProvideStartingAmount(bool report);
    void Notify(EventType type);
    void RequestGemStore(const std::string& reason);

    std::string currencyID;
    std::int32_t startingAmount = 0;
    std::int32_t persistedAmount = 0;
    std::int32_t collectedAmount = 0;
    std::int32_t collectionDeposit = 0;
    cEvent<EventType, std::int32_t> observers;
    int m_iGemStoreRequests = 0;
};
