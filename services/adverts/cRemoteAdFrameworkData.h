#pragma once
// The advert library's remote data: the data set "ads" (saved as "ads001.dat"), fetched, saved and
// checked by the remote data manager like every set, handed to the library unread on this
// component's first frame and every time the manager has processed a new copy. The component sits
// on the remote data manager's object, because that manager asks only the components of its own
// object for further sets.
//
// What the library receives is the set's current text: the last good download, else the saved
// copy, else the embedded copy made from data/remote/ads.json. A download that fails its CRC or does
// not parse as JSON never replaces it (the remote data manager logs it and keeps the old copy). The
// text is handed over as it stands; one that is not a JSON object is pointed out in a log line, and
// values the library cannot use are the library's to refuse (the simulated library keeps its own).
//
// Main thread only.

#include "core/cEvent.h"
#include "core/remotedata/IAdditionalRemoteDataSourceProvider.h"
#include "engine/Component.h"

#include <string>
#include <vector>

class cRemoteData;

class cRemoteAdFrameworkData : public Component, public IAdditionalRemoteDataSourceProvider
{
public:
    static constexpr const char* RemoteDataName = "ads";
    static constexpr const char* SaveAsFileName = "ads001.dat";

    // Handlers may rewrite the text before the library receives it (nothing in the game subscribes).
    static inline cEvent<std::string&> OnNewData;

    // The component on the remote data manager's object, or none.
    static cRemoteAdFrameworkData* Instance() { return ms_Instance; }

    // The plain source of the embedded copy, in the read-only data folder.
    static constexpr const char* SOURCE_FILE = "remote/ads.json";

    // The data check of `--validate-data`: SOURCE_FILE is a JSON object; its "adsim" settings, when
    // present, are an object whose location lists are arrays of texts, whose reward values are whole
    // numbers and whose currencies are texts; every rewarded-video location of the game is listed,
    // and a currency given for one of them is the game's own.
    static void ValidateDataFile(std::vector<std::string>& problems);

    void AddRemoteDataSources(const SourceAdditionDelegate& add) override;
    // Hands the set's text (after OnNewData's handlers) to the library; nothing without a set.
    void UpdateWithNewData();

    // Texts handed to the library this run (the headless dump and tests read it).
    int Pushes() const { return m_iPushes; }
    const cRemoteData* RemoteData() const { return _remoteData; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    inline static cRemoteAdFrameworkData* ms_Instance = nullptr;

    void OnRemoteDataProcessed(cRemoteData* set, const std::string& name);

    cRemoteData* _remoteData = nullptr;
    int m_iPushes = 0;
};
