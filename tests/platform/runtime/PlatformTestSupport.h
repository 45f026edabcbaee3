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
#include "tests/support/GameFixture.h"
#include "tests/support/StaticState.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace PlatformTest
{
using Plinthar::Base::Runtime::PlintharManager;

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override { StartHeadlessStandIns(); }

    void TearDown() override
    {
        World::Reset();
        NativeServices::Stop();
        StaticState::Reset();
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
    StaticState m_Statics{m_Folder.Path()};
};
} // namespace PlatformTest
