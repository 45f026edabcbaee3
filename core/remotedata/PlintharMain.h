#pragma once
// The base library's identities and service outlets:
// - the installation identifier: a GUID kept in "/zouid.txt" in the persistent folder, made once
//   per installation and kept for its life;
// - the game id: 32 bytes derived from the application identifier (a public name), as Base64; it
//   is the key of every encrypted file. Because it can be derived by anyone who knows the
//   identifier, both the identifier ("app.identifier") and the key itself ("crypto.key_base64",
//   Base64 of 32 bytes) are settings. Changing either makes files written before unreadable;
//   the readers say so in the log;
// - three outlets through which the platform services meet their single consumer.
// Main thread only.

#include "core/utils/Outlet.h"

#include <string>
#include <string_view>

// The consumers belong to the platform and analytics services that connect to the outlets.
class IAppInstanceIdConsumer;
class IRemoteConfigConsumer;
class IAppLinkConsumer;

class PlintharMain
{
public:
    static constexpr std::string_view APP_IDENTIFIER_SETTING = "app.identifier";
    static constexpr std::string_view DEFAULT_APP_IDENTIFIER = "com.trevalk.cakeshop";
    static constexpr std::string_view KEY_SETTING = "crypto.key_base64";
    static constexpr std::string_view IDENTIFIER_FILE = "/zouid.txt";

    static inline Outlet<IAppInstanceIdConsumer> AppInstanceIdOutlet;
    static inline Outlet<IRemoteConfigConsumer> RemoteConfigOutlet;
    static inline Outlet<IAppLinkConsumer> AppLinkOutlet;

    // The application identifier (the package name): the setting "app.identifier", or
    // "com.trevalk.cakeshop".
    static std::string GetApplicationIdentifier();

    // The installation identifier, a lower-case hyphenated GUID. Never fails: a missing, empty or
    // bad file is replaced (atomically) by a new identifier, once; when the file cannot be read or
    // written, the identifier made for it lasts for the rest of the run.
    static std::string GetUniqueIdentifier();

    // The game id (Base64 of the 32-byte file key), built on first use and then kept: from the
    // setting "crypto.key_base64" when it holds 32 bytes of Base64, else from the application identifier.
    static const std::string& GetUniqueGameID();
    // Derives the game id from the given identifier and keeps it.
    static void SetUniqueGameIDFor(std::string_view bundleIdentifier);
    // The game id of an identifier: its ASCII bytes' CRC-32 seeds MT19937, and byte i of the key
    // is the low 8 bits of the i-th output shifted right by 5.
    static std::string ComputeGameID(std::string_view bundleIdentifier);

    // Forgets the kept game id, the identifier made this run and the outlets' consumers (tests,
    // or a restart in the same process).
    static void ResetForTests();

private:
    static inline std::string _uniqueGameID;
};
