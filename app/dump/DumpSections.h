#pragma once
// The dump's sections: each part of the game writes its keys in a file of its own here.

namespace HeadlessDump
{
void RegisterCoreSection();
// savedataVersion, player.
void RegisterSaveDataSection();
// gems, gemStoreRequests, stats, achievements.
void RegisterStoreSection();
// currencies, pendingOffline.
void RegisterCurrencySection();
// app (identifier, buildNumber, version), settings, deepLinkTag.
void RegisterPlatformSection();
// quality, frameRate, audio (musicOn, soundsOn, music).
void RegisterPresentationSection();
// scene, loading, pages (active pages in draw order with their transition state), popup.
void RegisterInterfaceSection();
// remote (manager state, roots, version limits, per set its CRC and source, assets, tweakables).
void RegisterRemoteSection();
// floorLikes, pickups.
void RegisterPickupSection();
// xp (level, xp, progress).
void RegisterXPSection();
// rewardPopup, levelUpPopup, newTierPopup, settingsPage, versionLine.
void RegisterPopupsSection();
// camera (position, size, rect, gliding, earningSlots), safeArea (insets, banner, borders).
void RegisterCameraSection();
// tables (active, state, tier), customers (state, seat, requestedTier, mood), waiter, income (text, value).
void RegisterFloorSection();
// board (16 slots: state, tier, table, box), queue, highestTier, owned.
void RegisterBoardSection();
// premium (state, countdown), cakeRequests (current, available, inUse, lacking, minDropLevel, bubbles).
void RegisterRequestSection();
// hud (the texts the main view and the top bar show: balances, income, multiplier, XP, buttons).
void RegisterHudSection();
// multiplier (value and each share), bonusIncome (active, super, time left), boosts, shop (open,
// tab, cards with their button and price, the offer, the quick-buy card).
void RegisterShopSection();
// notifications (permission, pending and what waits), rateMe (answer, runs, last request).
void RegisterPromptsSection();
// missions (standard and daily: type, level, progress, target, state; next reset), delayedRewards.
void RegisterMissionsSection();
// tutorial (active type, stage index and continue type, awaited button, next, completed list,
// finger type and screen points, idleHint).
void RegisterTutorialSection();
// adverts (active, attempt and location, fallback, lastReward, pending per currency, banner, audioPaused).
void RegisterAdvertsSection();
// consent (status, decided, zone, the privacy page, the services it holds back).
void RegisterConsentSection();
// alerts (showing, last kind, every alert shown with its answer, in order).
void RegisterAlertsSection();
// analytics (consent, events sent and dropped, last event, play time).
void RegisterAnalyticsSection();
// wheel (spinsLeft, spinsUsed, nextFreeSpin, lastPrize, state).
void RegisterWheelSection();
// devtools: the developer pages shown, the frame-rate toolbar and the advert test pages' reports.
void RegisterDevToolsSection();
// balloon (state, waitLeft, loopsLeft).
void RegisterBalloonSection();
// badges (each registered badge: type, shown, free), badgeCheckPending.
void RegisterBadgesSection();
// upgrades (levels: id, type, level, state, timeLeft; decor per type: owned level, object shown;
// effects per category; progress; reachedIndex; swap).
void RegisterUpgradesSection();
// gameServices (agent, signedIn, players, lastAchievementReport, leaderboardScore).
void RegisterGameServicesSection();
// crossPromo (catalogue, available videos, disabled, showing, video, loop, location).
void RegisterCrossPromoSection();
// chef (shown, text, tapToContinue, state).
void RegisterChefSection();
} // namespace HeadlessDump
