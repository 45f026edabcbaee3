/*
 * Keeps one process-wide list of named checks and runs them in turn, each adding its messages to
 * the same list of problems. RegisterGameChecks fills the list and Run walks it in the order of
 * registration, so registration has to come first: with nothing registered, Run returns an empty
 * list just as it does when no check complains. The list has no lock, which ties registering and
 * running to one thread at a time.
 */
#include "app/DataValidation.h"

#include "core/cGameplayConfiguration.h"
#include "core/currency/cCurrencyManager.h"
#include "core/remotedata/cRemoteDataConfig.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "features/chef/cChefLook.h"
#include "features/missions/MissionsScene.h"
#include "features/shop/ShopScene.h"
#include "features/spinner/SpinnerScene.h"
#include "features/tutorial/cFTUEDataFile.h"
#include "features/upgrades/UpgradesScene.h"
#include "features/xp/ProgressionScene.h"
#include "floor/board/cMergeItemDataTable.h"
#include "floor/pickups/cPickupSettings.h"
#include "floor/requests/RequestScene.h"
#include "floor/tables/ShopFloorScene.h"
#include "interface/audio/cAudioTables.h"
#include "interface/camera/cCameraManager.h"
#include "interface/levelmap/cLevelMapData.h"
#include "interface/pages/cPageTemplates.h"
#include "interface/presentation/cSafeAreaLayout.h"
#include "interface/screens/ScreenData.h"
#include "interface/screens/cTopBarScreen.h"
#include "platform/prompts/cUserNotificationManager.h"
#include "platform/runtime/PlintharManager.h"
#include "services/adverts/cRemoteAdFrameworkData.h"
#include "services/crosspromo/CrossPromoScene.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace DataValidation
{
namespace
{
// The list is a local static, built at the first call, so even a Register made while other static
// objects are being set up finds it constructed.
std::vector<std::pair<std::string, Check>>& Checks()
{
    static std::vector<std::pair<std::string, Check>> checks;
    return checks;
}
} // namespace

void CheckJsonFiles(std::vector<std::string>& problems)
{
    std::error_code ec;
    const std::string root = Paths::ReadOnly();
    // The error_code form answers false for a missing path and for a plain file alike instead of
    // throwing, so both end in the one message below.
    if (!std::filesystem::is_directory(root, ec))
    {
        problems.push_back(root + ": the data folder is missing");
        return;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
    {
        // The extension must match exactly: "a.json" is read, while "a.json.bak" has the extension
        // ".bak" and is passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
        {
            continue;
        }
        const auto text = Files::ReadText(entry.path().string(), Json::MAX_TEXT_BYTES);
        if (!text)
        {
            // A bad file costs one message and the walk goes on, so a single run can list several
            // bad files.
            problems.push_back(entry.path().string() + ": cannot be read (or larger than " +
                               std::to_string(Json::MAX_TEXT_BYTES) + " bytes)");
            continue;
        }
        nlohmann::json parsed;
        std::string error;
        // The parsed value is dropped afterwards. Only whether the text parses counts here; what
        // the keys mean is left to the other checks.
        if (!Json::Parse(*text, parsed, error))
        {
            problems.push_back(entry.path().string() + ": " + error);
        }
    }
}

void Register(const std::string& name, Check check)
{
    // A name already in the list gets its function swapped in place and keeps its position, so
    // registering the game's checks twice does not run them twice.
    for (auto& [existing, fn] : Checks())
    {
        if (existing == name)
        {
            fn = std::move(check);
            return;
        }
    }
    Checks().emplace_back(name, std::move(check));
}

std::vector<std::string> Run()
{
    std::vector<std::string> problems;
    // A check must not call Register from inside this loop: emplace_back may move the vector's
    // storage and leave the loop's references dangling.
    for (auto& [name, check] : Checks())
    {
        check(problems);
    }
    return problems;
}

void RegisterGameChecks()
{
    Register("json", CheckJsonFiles);
    Register("gameplay", cGameplayConfiguration::ValidateDataFile);
    Register("currency", cCurrencyManager::ValidateDataFile);
    Register("camera", cCameraManager::ValidateDataFile);
    Register("safeArea", cSafeAreaLayout::ValidatePageData);
    Register("build", Plinthar::Base::Runtime::PlintharManager::ValidateDataFile);
    // cAudioTables::Validate hands back its problems instead of appending to a list, so this
    // lambda fits it to the Check signature.
    Register("audio",
             [](std::vector<std::string>& problems)
             {
                 for (std::string& problem : cAudioTables::Validate())
                 {
                     problems.push_back(std::move(problem));
                 }
             });
    Register("pages", cPageTemplates::ValidateDataFiles);
    Register("requests", ValidateRequestDataFiles);
    Register("remote", cRemoteDataConfig::ValidateDataFile);
    Register("ads", cRemoteAdFrameworkData::ValidateDataFile);
    Register("board", cMergeItemDataTable::ValidateDataFile); // the tier table
    Register("xp", ValidateProgressionData);
    Register("missions", ValidateMissionsData);
    Register("tutorial", ValidateTutorialData); // the tutorials' stages and follow-ons
    Register("screens", ScreenData::Validate);
    Register("pickups", cPickupSettings::ValidateDataFile);
    Register("notifications", cUserNotificationManager::ValidateDataFile);
    Register("prompts", cNotificationVariables::ValidateDataFile);
    Register("shop", ValidateShopFloorData);
    Register("store", ValidateShopData);       // the in-game shop's boosts and offers
    Register("wheel", ValidateWheelData);      // the prize wheel and the balloon's flight
    Register("upgrades", ValidateUpgradeData); // the decor upgrade table and its decor
    Register("levelMap", cLevelMapData::ValidateDataFile);
    Register("crossPromo", ValidateCrossPromoData); // the embedded CRC list and catalogue, "xpro", the panel
    Register("chef", cChefLook::ValidateDataFile);  // the chef's bubble sizes and gradient colours
    Register("hud",
             cTopBarScreen::ValidateData); // the top bar's blocker pages, its controller, the HUD's texts
}
} // namespace DataValidation
