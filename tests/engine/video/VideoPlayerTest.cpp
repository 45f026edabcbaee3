#include "engine/video/VideoPlayer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/video/VideoDecoder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestVideos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr float STEP = 1.0f / 60.0f;

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// A player on a scene object, run by the real frame loop. The parameter says whether the current
// renderer draws: true decodes every frame into a texture, false only counts frames as a headless
// run does; both must show the same frames and loop points.
class VideoPlayerTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!TestVideos::HaveFfmpeg())
        {
            GTEST_SKIP() << "the ffmpeg tool is not installed, so no test video can be made";
        }
        World::Reset();
        Time::Reset();
        Render::SetCurrent(&m_Renderer);
        m_Scene = World::Get().CreateScene("Video");
        m_Player = m_Scene->CreateObject("Player")->AddComponent<VideoPlayer>();
    }

    void TearDown() override
    {
        World::Reset();
        Render::SetCurrent(nullptr);
    }

    bool Decodes() const { return GetParam(); }

    // A video made once per test under the temporary folder.
    std::string Video(const std::string& name, const std::string& source, double seconds,
                      const std::string& extra = "")
    {
        const std::string path = m_Folder.File(name);
        if (!std::filesystem::exists(path))
        {
            EXPECT_TRUE(TestVideos::Make(path, source, seconds, extra)) << "ffmpeg could not make " << name;
        }
        return path;
    }
    std::string TenFrames() { return Video("ten.mp4", "testsrc=size=64x48:rate=10", 1.0); }

    static void Step(float dt = STEP) { World::Get().Frame(dt); }
    // Steps until the condition holds, at most the given seconds of frames; true when it held.
    template <class F> static bool StepUntil(F done, float seconds = 5.0f)
    {
        for (float t = 0.0f; t < seconds; t += STEP)
        {
            if (done())
            {
                return true;
            }
            Step();
        }
        return done();
    }

    HeadlessRenderer m_Renderer{GetParam()};
    TempFolder m_Folder;
    Scene* m_Scene = nullptr;
    VideoPlayer* m_Player = nullptr;
};

INSTANTIATE_TEST_SUITE_P(DecodedAndCounted, VideoPlayerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Decoded" : "Counted"; });

TEST_P(VideoPlayerTest, ShowsEveryFrameAtTheVideosRateAndRaisesTheLoopPointOncePerPass)
{
    m_Player->url = "file://" + TenFrames();
    m_Player->isLooping = true;
    std::vector<std::int64_t> framesAtLoop;
    std::vector<std::int64_t> stepsAtLoop;
    std::int64_t steps = 0;
    m_Player->loopPointReached = [&](VideoPlayer& p)
    {
        framesAtLoop.push_back(p.FrameIndex());
        stepsAtLoop.push_back(steps);
    };
    m_Player->Play();
    ASSERT_TRUE(m_Player->IsPlaying()) << m_Player->Error();
    EXPECT_EQ(m_Player->Width(), 64);
    EXPECT_EQ(m_Player->Height(), 48);
    EXPECT_DOUBLE_EQ(m_Player->FrameRate(), 10.0);

    Step();
    ++steps;
    EXPECT_EQ(m_Player->FrameIndex(), 1); // the first frame shows in the first step
    ASSERT_TRUE(StepUntil(
        [&]
        {
            ++steps;
            return m_Player->LoopCount() == 3;
        }));
    // Each pass shows the ten frames, and ends one second (60 steps) after the last one began.
    EXPECT_EQ(framesAtLoop, (std::vector<std::int64_t>{10, 20, 30}));
    ASSERT_EQ(stepsAtLoop.size(), 3u);
    EXPECT_NEAR(static_cast<double>(stepsAtLoop[0]), 61.0, 1.0);
    EXPECT_NEAR(static_cast<double>(stepsAtLoop[1] - stepsAtLoop[0]), 60.0, 1.0);
    EXPECT_NEAR(static_cast<double>(stepsAtLoop[2] - stepsAtLoop[1]), 60.0, 1.0);
    EXPECT_TRUE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->FrameIndex(), 31); // the next pass's first frame
    if (Decodes())
    {
        EXPECT_NE(m_Player->TextureId(), 0u);
    }
    else
    {
        EXPECT_EQ(m_Player->TextureId(), 0u);
        EXPECT_EQ(m_Renderer.TextureCount(), 0u);
    }
}

TEST_P(VideoPlayerTest, WithoutLoopingStopsAtTheEndAndPlayStartsAgain)
{
    m_Player->url = TenFrames();
    int loops = 0;
    m_Player->loopPointReached = [&](VideoPlayer&) { ++loops; };
    m_Player->Play();
    ASSERT_TRUE(StepUntil([&] { return !m_Player->IsPlaying(); }));
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(m_Player->LoopCount(), 1);
    EXPECT_EQ(m_Player->FrameIndex(), 10);
    for (int i = 0; i < 120; ++i)
    {
        Step();
    }
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(m_Player->FrameIndex(), 10);

    m_Player->Play();
    EXPECT_TRUE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->FrameIndex(), 0);
    ASSERT_TRUE(StepUntil([&] { return !m_Player->IsPlaying(); }));
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(m_Player->FrameIndex(), 10);
    EXPECT_EQ(m_Player->LoopCount(), 1);
}

TEST_P(VideoPlayerTest, PauseHoldsTheFrameAndStopResets)
{
    m_Player->url = TenFrames();
    m_Player->isLooping = true;
    m_Player->Play();
    ASSERT_TRUE(StepUntil([&] { return m_Player->FrameIndex() == 4; }));
    const std::uint32_t texture = m_Player->TextureId();
    const std::vector<std::uint8_t> picture =
        Decodes() ? *m_Renderer.TexturePixels(texture) : std::vector<std::uint8_t>{};

    m_Player->Pause();
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_TRUE(m_Player->IsPaused());
    for (int i = 0; i < 180; ++i)
    {
        Step();
    }
    EXPECT_EQ(m_Player->FrameIndex(), 4);
    EXPECT_EQ(m_Player->LoopCount(), 0);
    EXPECT_EQ(m_Player->TextureId(), texture);
    if (Decodes())
    {
        EXPECT_NE(texture, 0u);
        EXPECT_EQ(*m_Renderer.TexturePixels(texture), picture);
    }

    // Play resumes from the held frame: the next one follows within a frame's time.
    m_Player->Play();
    for (int i = 0; i < 7; ++i)
    {
        Step();
    }
    EXPECT_EQ(m_Player->FrameIndex(), 5);
    if (Decodes())
    {
        EXPECT_NE(*m_Renderer.TexturePixels(texture), picture); // the test pattern moves
    }

    m_Player->Stop();
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->FrameIndex(), 0);
    EXPECT_EQ(m_Player->LoopCount(), 0);
    EXPECT_EQ(m_Player->TextureId(), 0u);
    Step();
    EXPECT_EQ(m_Player->FrameIndex(), 0);
    m_Player->Play();
    Step();
    EXPECT_EQ(m_Player->FrameIndex(), 1);
    if (Decodes())
    {
        EXPECT_EQ(m_Player->TextureId(), texture); // the same texture is filled again
    }
}

TEST_P(VideoPlayerTest, ALongStallDropsFramesInsteadOfCatchingUp)
{
    m_Player->url = Video("fast.mp4", "testsrc=size=32x24:rate=120", 1.0);
    m_Player->Play();
    Step();
    ASSERT_EQ(m_Player->FrameIndex(), 1);
    Step(Time::MAX_DELTA_TIME); // 40 frames fall due at once
    EXPECT_EQ(m_Player->FrameIndex(), 1 + VideoPlayer::MAX_FRAMES_PER_STEP);
    // The clock waits at the frame shown: the next one comes a frame's time later, not all at once.
    Step(1.0f / 120.0f);
    EXPECT_EQ(m_Player->FrameIndex(), 2 + VideoPlayer::MAX_FRAMES_PER_STEP);
    EXPECT_TRUE(m_Player->IsPlaying());
}

// What the cross-promotion player does at a loop point: count plays down, switch looping off for
// the last one, then start the next video from inside the listener.
TEST_P(VideoPlayerTest, TheLoopPointListenerDecidesWhatPlaysNext)
{
    const std::string first = TenFrames();
    const std::string second = Video("small.mp4", "testsrc=size=32x32:rate=20", 0.5);
    int loopsLeft = 3;
    std::vector<std::string> ends;
    m_Player->loopPointReached = [&](VideoPlayer& p)
    {
        ends.push_back(p.url);
        --loopsLeft;
        if (loopsLeft == 1)
        {
            p.isLooping = false;
        }
        else if (loopsLeft == 0)
        {
            p.url = second;
            p.isLooping = true;
            p.Play();
        }
    };
    m_Player->url = first;
    m_Player->isLooping = true;
    m_Player->Play();
    ASSERT_TRUE(StepUntil([&] { return ends.size() == 4; }, 6.0f));
    EXPECT_EQ(ends, (std::vector<std::string>{first, first, first, second}));
    EXPECT_TRUE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->Width(), 32);
    EXPECT_EQ(m_Player->LoopCount(), 1);
    EXPECT_EQ(m_Player->FrameIndex(), 11); // ten frames a pass, then the next pass's first

    // A Play with the same address from the listener plays the video again from its start, even
    // with looping off; a Stop there stands.
    m_Player->isLooping = false;
    int replays = 0;
    m_Player->loopPointReached = [&](VideoPlayer& p)
    {
        if (++replays < 3)
        {
            p.Play();
        }
        else
        {
            p.Stop();
        }
    };
    ASSERT_TRUE(StepUntil([&] { return !m_Player->IsPlaying(); }, 3.0f));
    EXPECT_EQ(replays, 3);
    EXPECT_EQ(m_Player->LoopCount(), 0);
    EXPECT_EQ(m_Player->FrameIndex(), 0);
}

TEST_P(VideoPlayerTest, AFileThatCannotPlayIsLoggedAndNeverCrashes)
{
    const std::string good = Video("good.mp4", "testsrc=size=64x48:rate=10", 1.0);
    const std::string faststart =
        Video("front.mp4", "testsrc=size=64x48:rate=10", 2.0, "-movflags +faststart");
    const std::vector<char> bytes = ReadBytes(good);
    const std::vector<char> frontBytes = ReadBytes(faststart);
    ASSERT_GT(bytes.size(), 200u);

    WriteBytes(m_Folder.File("empty.mp4"), {});
    WriteBytes(m_Folder.File("half.mp4"), std::vector<char>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    std::vector<char> noise(20000);
    std::mt19937 random(7);
    for (char& c : noise)
    {
        c = static_cast<char>(random() & 0xFF);
    }
    WriteBytes(m_Folder.File("noise.mp4"), noise);
    // A good header whose frame data is overwritten with noise.
    std::vector<char> scrambled = frontBytes;
    for (std::size_t i = scrambled.size() / 2; i < scrambled.size(); ++i)
    {
        scrambled[i] = static_cast<char>(random() & 0xFF);
    }
    WriteBytes(m_Folder.File("scrambled.mp4"), scrambled);
    WriteBytes(m_Folder.File("front-cut.mp4"),
               std::vector<char>(frontBytes.begin(), frontBytes.begin() + frontBytes.size() * 2 / 3));
    WriteBytes(m_Folder.File("playlist.m3u8"),
               {'#', 'E', 'X', 'T', 'M', '3', 'U', '\n', 'g', 'o', 'o', 'd', '.', 'm', 'p', '4', '\n'});
    std::filesystem::create_directory(m_Folder.File("folder.mp4"));
    const std::string huge = Video("huge.mp4", "color=c=blue:size=2000x1200:rate=5", 0.4);

    struct Case
    {
        std::string m_sName;
        std::string m_sUrl;
        bool m_bOpens; // the header is sound: playback starts and may break off later
    };
    const std::vector<Case> cases = {
        {"missing file", m_Folder.File("missing.mp4"), false},
        {"empty file", m_Folder.File("empty.mp4"), false},
        {"truncated file", m_Folder.File("half.mp4"), false},
        {"random bytes", m_Folder.File("noise.mp4"), false},
        {"a folder", m_Folder.File("folder.mp4"), false},
        {"a playlist naming another file", m_Folder.File("playlist.m3u8"), false},
        {"frames larger than allowed", huge, false},
        {"no address", "", false},
        {"a web address", "https://example.invalid/video.mp4", false},
        {"frame data overwritten", m_Folder.File("scrambled.mp4"), true},
        {"frame data cut short", m_Folder.File("front-cut.mp4"), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sName);
        Log::Capture log;
        m_Player->Stop();
        m_Player->url = c.m_sUrl;
        m_Player->isLooping = true;
        m_Player->Play();
        if (!c.m_bOpens)
        {
            EXPECT_FALSE(m_Player->IsPlaying());
            EXPECT_FALSE(m_Player->IsPrepared());
            EXPECT_FALSE(m_Player->Error().empty());
            EXPECT_TRUE(log.Contains("Video player: cannot play")) << c.m_sName;
        }
        for (int i = 0; i < 150; ++i)
        {
            Step();
        }
        // Broken data either plays what it can and keeps looping, or stops with a log line.
        if (!m_Player->IsPlaying())
        {
            EXPECT_TRUE(log.Contains("Video player: cannot play"));
            EXPECT_EQ(m_Player->TextureId(), 0u);
        }
    }
    // The player is still sound after all of that.
    Log::Capture log;
    m_Player->url = good;
    m_Player->Play();
    EXPECT_TRUE(m_Player->IsPlaying()) << m_Player->Error();
    EXPECT_TRUE(m_Player->Error().empty());
    EXPECT_FALSE(log.Contains("cannot play"));
}

TEST(VideoPlayerUrlTest, FileAddressesBecomePaths)
{
    struct Case
    {
        std::string m_sUrl;
        std::string m_sPath;
    };
    const std::vector<Case> cases = {
        {"/data/_crossPromo_a.mp4", "/data/_crossPromo_a.mp4"},
        {"file:///data/a.mp4", "/data/a.mp4"},
        {"file://localhost/data/a.mp4", "/data/a.mp4"},
        {"file:///my%20games/a%2Bb.mp4", "/my games/a+b.mp4"},
        {"file:///bad%zzescape%", "/bad%zzescape%"},
        {"https://example.invalid/a.mp4", ""},
        {"relative/a.mp4", "relative/a.mp4"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VideoPlayer::PathOfUrl(c.m_sUrl), c.m_sPath) << c.m_sUrl;
    }
}
