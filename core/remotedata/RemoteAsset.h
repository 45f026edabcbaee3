#pragma once
// A tuning object that downloaded JSON may overwrite (an XP table, a tier table, ...), as the remote
// asset data set sees it: a name and an overwrite step. The object itself stays with its owner.
//
// Rules of MakeRemoteAsset's overwrite, so that remote data can never leave a table broken:
// - the JSON is read onto a copy of the object in overwrite mode (engine/Json.h): only the keys the
//   object's Visit names change; unknown keys and values of the wrong type are logged and skipped;
//   fixed-size arrays keep their size;
// - the copy is then checked with the owner's check (non-empty tables, positive steps, counts within
//   their sizes, ...); any problem refuses the whole overwrite with a log line and the object keeps
//   every old value; otherwise the copy replaces the object and onApplied runs.

#include "engine/Json.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct RemoteAsset
{
    // Who registered it (RemoveRemoteAsset finds the registration by it).
    const void* m_pOwner = nullptr;
    // The object's name; its asset file is this without "(Clone)", followed by ".json".
    std::string m_sName;
    // Overwrites the object from an asset file's JSON; false when refused (the object unchanged).
    std::function<bool(const nlohmann::ordered_json& json)> m_Overwrite;
};

// The registration of a record with Visit. check returns one text per broken invariant (T is
// taken from the object, so check may be any callable).
template <class T>
RemoteAsset MakeRemoteAsset(const void* owner, std::string name, T& object,
                            std::type_identity_t<std::function<std::vector<std::string>(const T&)>> check,
                            std::function<void()> onApplied = {})
{
    RemoteAsset asset;
    asset.m_pOwner = owner;
    asset.m_sName = std::move(name);
    asset.m_Overwrite = [&object, check = std::move(check), onApplied = std::move(onApplied),
                         label = asset.m_sName](const nlohmann::ordered_json& json)
    {
        if (!json.is_object())
        {
            Log::Error("Remote asset {}: the data is not a JSON object; the built-in values stay", label);
            return false;
        }
        T copy = object;
        Json::Warnings warnings;
        Json::Read(json, copy, warnings, Json::eMode::OVERWRITE);
        for (const Json::Warning& warning : warnings)
        {
            Log::Warning("Remote asset {}: {} (skipped)", label, warning.ToString());
        }
        if (check)
        {
            const std::vector<std::string> problems = check(copy);
            if (!problems.empty())
            {
                for (const std::string& problem : problems)
                {
                    Log::Error("Remote asset {}: {}", label, problem);
                }
                Log::Error("Remote asset {} refused; the previous values stay", label);
                return false;
            }
        }
        object = std::move(copy);
        if (onApplied)
        {
            onApplied();
        }
        return true;
    };
    return asset;
}
