#pragma once
// A clean world for the platform layer's tests: a temporary data folder, the device stand-ins
// running headless without an advert library, and every static of the platform classes back to a
// new process's state.

#include "core/Main.h"
#include "core/remotedata/PlintharMain.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "native/NativeServices.h"
#include "platform/app/cDeepLinkManager.h"
#include "platform/app/cUIBackButtonManager.h"
#include "platform/runtime/PlintharManager.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace PlatformTest
{
using Plinthar::Base::Runtime::PlintharManager;

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sOldPersistent = Paths::Persistent();
        m_sOldReadOnly = Paths::ReadOnly();
        Paths::SetPersistent(m_Folder.Path());
        Clean();
        NativeServices::Options options;
        options.m_bHeadless = true;
        options.m_sAdLibrary.clear();
        NativeServices::Start(options);
    }

    void TearDown() override
    {
        World::Reset();
        NativeServices::Stop();
        Clean();
        Paths::SetPersistent(m_sOldPersistent);
        Paths::SetReadOnly(m_sOldReadOnly);
    }

    static void Clean()
    {
        World::Reset();
        Time::Reset();
        Input::Reset();
        Settings::Clear();
        Main::Reset();
        PlintharMain::ResetForTests();
        PlintharManager::ResetForTests();
        cUIBackButtonManager::ResetEvents();
        cDeepLinkManager::ResetEvents();
    }

    // Loads a scene made by the builder (its components wake when it starts, as in the game).
    static Scene* Load(std::function<void(Scene&)> builder)
    {
        World::Get().RegisterScene("PlatformTest", std::move(builder));
        return World::Get().LoadScene("PlatformTest");
    }

    static void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
        {
            World::Get().Frame(dt);
        }
    }

    TempFolder m_Folder;
    std::string m_sOldPersistent;
    std::string m_sOldReadOnly;
};
} // namespace PlatformTest
