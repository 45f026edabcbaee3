/*
 * Builds the two request objects at scene setup and gathers the data problems of both request
 * files into one list.
 */
#include "floor/requests/RequestScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "floor/requests/cCakeRequestGameContext.h"
#include "floor/requests/cCakeRequestManager.h"
#include "floor/requests/cMergeItemRequestSettings.h"
#include "floor/requests/cPremiumCustomerGameContext.h"
#include "floor/requests/cPremiumCustomerManager.h"

#include <memory>

void AddCakeRequests(Scene& scene)
{
    auto* chooser = scene.CreateObject("CakeRequestManager")->AddComponent<cCakeRequestManager>();
    // The context moves into the chooser, so nothing here may use it afterwards.
    chooser->SetContext(std::make_unique<cCakeRequestGameContext>());
    chooser->LoadDataFile();
    auto* premium = scene.CreateObject("PremiumCustomerManager")->AddComponent<cPremiumCustomerManager>();
    premium->SetContext(std::make_unique<cPremiumCustomerGameContext>());
}

void ValidateRequestDataFiles(std::vector<std::string>& problems)
{
    // Both checks add to the caller's list, and the second runs whatever the first found.
    cCakeRequestTable::ValidateDataFile(problems);
    cMergeItemRequestSettings::ValidateDataFile(problems);
}
