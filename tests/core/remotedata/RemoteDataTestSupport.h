#pragma once
// Shared set-up of the remote data tests: a fresh persistent and read-only folder, empty
// preferences and settings, and helpers that write embedded fallbacks and saved copies.

#include "core/remotedata/PlintharMain.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/cRemoteData.h"
#include "core/remotedata/cRemoteDataManager.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

class RemoteDataFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A proxy from the environment must not carry test traffic anywhere.
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        {
            ::unsetenv(name);
        }
    }

    void SetUp() override
    {
        Files::MakeFolders(m_Folder.File("readonly"));
        Paths::SetReadOnly(m_Folder.File("readonly"));
        Prefs::DeleteAll();
    }

    void TearDown() override
    {
        Http::CancelAll();
        StaticState::Reset();
    }

    void WriteFallback(const std::string& saveName, const std::string& text)
    {
        ASSERT_TRUE(RemoteDataFile::WriteEncryptedText(
            Paths::Join(Paths::ReadOnly(), "/" + std::string(cRemoteData::EMBEDDED_PREFIX) + saveName),
            text));
    }

    void WriteSavedCopy(const std::string& saveName, const std::string& text)
    {
        ASSERT_TRUE(Files::WriteAtomic(m_Folder.File(saveName), cRemoteData::EncodeLengthPrefixed(text)));
    }

    // Runs frames (HTTP results and the manager's update) until done() or a generous safety limit.
    static bool Pump(const std::function<bool()>& done, cRemoteDataManager* manager = nullptr)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > limit)
            {
                return false;
            }
            Http::Poll();
            if (manager != nullptr)
            {
                manager->Update(0.016f);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    TempFolder m_Folder;
    StaticState m_Statics{m_Folder.Path()};
};
