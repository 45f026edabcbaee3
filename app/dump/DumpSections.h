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
} // namespace HeadlessDump
