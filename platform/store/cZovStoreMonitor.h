#pragma once
// Base of the objects that must connect to the store once its data is available. A monitor that
// uses the local store connection (the saved store record) connects when the save data has loaded;
// any other connects when the platform store is ready. Either way it connects once: a second load
// of the save data does not connect it again. A monitor stops listening when it goes, so an event
// raised after it has been destroyed never reaches it.

class cZovStoreMonitor
{
public:
    // useLocalStoreConnection picks the event the monitor waits for. (A constructor cannot ask the
    // derived class, so the choice is handed in.)
    explicit cZovStoreMonitor(bool useLocalStoreConnection);
    virtual ~cZovStoreMonitor();
    cZovStoreMonitor(const cZovStoreMonitor&) = delete;
    cZovStoreMonitor& operator=(const cZovStoreMonitor&) = delete;

    // Whether the monitor connects through the saved store record.
    virtual bool UseLocalStoreConnection() const { return m_bUseLocalStoreConnection; }
    virtual void SetUseLocalStoreConnection(bool use) { m_bUseLocalStoreConnection = use; }
    // Runs once, when the store's data is available.
    virtual void ConnectToStore() = 0;

    // The store's data is available: connects the first time.
    void onStoreInitialized();
    // True when connected; otherwise logs "ZovStore not initialized" and answers false.
    bool CheckStoreConnection() const;
    bool IsConnected() const { return connectedToStore; }

protected:
    bool connectedToStore = false;

private:
    bool m_bUseLocalStoreConnection;
};
