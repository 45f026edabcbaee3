/*
 * Runs the registration functions of the dump's sections one after another. The ones defined here
 * pass AddSection a name and a callback that fills a shared output object, so registering reads no
 * game state.
 */
#include "app/dump/DumpSections.h"
#include "app/HeadlessDump.h"

namespace HeadlessDump
{
// Every section of the dump, in the order its keys appear.
void RegisterGameSections()
{
    // Moving a call moves that section's keys. A new section needs its declaration in the header
    // and a call in this list.
    RegisterCoreSection();
    RegisterSaveDataSection();
    RegisterStoreSection();
    RegisterCurrencySection();
    RegisterPlatformSection();
    RegisterPresentationSection();
    RegisterInterfaceSection();
    RegisterRemoteSection();
    RegisterPickupSection();
    RegisterXPSection();
    RegisterUpgradesSection();
    RegisterPopupsSection();
    RegisterCameraSection();
    RegisterFloorSection();
    RegisterBoardSection();
    RegisterRequestSection();
    RegisterHudSection();
    RegisterShopSection();
    RegisterPromptsSection();
    RegisterMissionsSection();
    RegisterTutorialSection();
    RegisterAdvertsSection();
    RegisterConsentSection();
    RegisterAlertsSection();
    RegisterAnalyticsSection();
    RegisterWheelSection();
    RegisterBalloonSection();
    RegisterChefSection();
    RegisterBadgesSection();
    RegisterGameServicesSection();
    RegisterCrossPromoSection();
    RegisterDevToolsSection();
}
} // namespace HeadlessDump
