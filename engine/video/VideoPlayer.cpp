#include "engine/video/VideoPlayer.h"

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>

namespace
{
// Slack on the frame clock so that a time of exactly k / rate, summed from float frame steps,
// shows frame k rather than waiting a step for a rounding error.
constexpr double FRAME_EPSILON = 1e-6;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

VideoPlayer::VideoPlayer() : m_Decoder(std::make_unique<VideoDecoder>()) {}

// The texture is let go in OnDestroy: at this point the renderer may already be gone.
VideoPlayer::~VideoPlayer() = default;

std::string VideoPlayer::PathOfUrl(const std::string& address)
{
    constexpr std::string_view FILE_SCHEME = "file://";
    if (!address.starts_with(FILE_SCHEME))
    {
        return address.find("://") == std::string::npos ? address : std::string();
    }
    std::string_view rest = std::string_view(address).substr(FILE_SCHEME.size());
    if (rest.starts_with("localhost/"))
    {
        rest.remove_prefix(std::string_view("localhost").size());
    }
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        const int hi = rest[i] == '%' && i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigit(rest[i + 2]) : -1;
        if (lo >= 0)
        {
            path += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        else
        {
            path += rest[i];
        }
    }
    return path;
}

bool VideoPlayer::IsPrepared() const
{
    return m_Decoder->IsOpen();
}

int VideoPlayer::Width() const
{
    return m_Decoder->Info().m_iWidth;
}

int VideoPlayer::Height() const
{
    return m_Decoder->Info().m_iHeight;
}

double VideoPlayer::FrameRate() const
{
    return m_Decoder->Info().m_dFrameRate;
}

std::uint32_t VideoPlayer::TextureId() const
{
    return m_bTextureShown && m_eState != eState::STOPPED ? m_Texture : 0;
}

void VideoPlayer::Play()
{
    if (url.empty())
    {
        Fail("no address is set");
        return;
    }
    if (url != m_sOpenUrl || !m_Decoder->IsOpen())
    {
        if (Open())
        {
            m_eState = eState::PLAYING;
        }
        return;
    }
    switch (m_eState)
    {
    case eState::PLAYING:
        // Asked from the end-of-video listener: the video plays again from its start.
        m_bReplayAsked = m_bInLoopPoint;
        return;
    case eState::PAUSED:
        m_eState = eState::PLAYING;
        return;
    case eState::STOPPED:
    case eState::ENDED:
        if (Restart())
        {
            m_eState = eState::PLAYING;
        }
        return;
    }
}

void VideoPlayer::Pause()
{
    if (m_eState == eState::PLAYING)
    {
        m_eState = eState::PAUSED;
    }
}

void VideoPlayer::Stop()
{
    m_eState = eState::STOPPED;
    m_iFrame = 0;
    m_iLoops = 0;
    m_iPassFrames = 0;
    m_dPassTime = 0.0;
    m_bClockStarted = false;
    m_bFrameWaiting = false;
    m_bTextureShown = false;
    ++m_uGeneration;
}

bool VideoPlayer::Open()
{
    const std::string path = PathOfUrl(url);
    if (path.empty())
    {
        Fail("only local files can be played");
        return false;
    }
    IRenderer& renderer = Render::Current();
    if (!m_Decoder->Open(path, renderer.KeepsDrawing()))
    {
        Fail(m_Decoder->Error());
        return false;
    }
    m_sOpenUrl = url;
    m_sError.clear();
    const VideoDecoder::sInfo& info = m_Decoder->Info();
    if (m_Decoder->Decodes() && (m_TextureOwner != &renderer || m_iTextureWidth != info.m_iWidth ||
                                 m_iTextureHeight != info.m_iHeight))
    {
        ReleaseTexture();
        m_Texture = renderer.CreateTexture(info.m_iWidth, info.m_iHeight);
        m_TextureOwner = &renderer;
        m_iTextureWidth = info.m_iWidth;
        m_iTextureHeight = info.m_iHeight;
    }
    Log::Info("Video player: {} is {}x{} at {:.3g} frames a second{}", url, info.m_iWidth, info.m_iHeight,
              info.m_dFrameRate, m_Decoder->Decodes() ? "" : " (frames counted, not drawn)");
    Stop();
    return true;
}

bool VideoPlayer::Restart()
{
    if (!m_Decoder->Rewind())
    {
        Fail(m_Decoder->Error());
        return false;
    }
    Stop();
    return true;
}

void VideoPlayer::Fail(const std::string& reason)
{
    Log::Warning("Video player: cannot play \"{}\": {}", url, reason);
    m_sError = reason;
    m_Decoder->Close();
    m_sOpenUrl.clear();
    Stop();
    if (errorReceived)
    {
        errorReceived(*this, reason);
    }
}

void VideoPlayer::Update()
{
    if (m_eState != eState::PLAYING)
    {
        return;
    }
    // The clock of a pass starts with its first frame.
    if (m_bClockStarted)
    {
        m_dPassTime += Time::DeltaTime();
    }
    m_bClockStarted = true;

    const double rate = m_Decoder->Info().m_dFrameRate;
    const std::uint32_t generation = m_uGeneration;
    int shown = 0;
    while (m_eState == eState::PLAYING && generation == m_uGeneration)
    {
        const double due = std::floor(m_dPassTime * rate + FRAME_EPSILON);
        if (static_cast<double>(m_iPassFrames) > due)
        {
            break;
        }
        if (shown == MAX_FRAMES_PER_STEP)
        {
            // Far behind (a long stall): the clock waits at the frame now shown.
            m_dPassTime = std::max(0.0, static_cast<double>(m_iPassFrames - 1) / rate);
            break;
        }
        const VideoDecoder::eRead read = m_Decoder->Next();
        if (read == VideoDecoder::eRead::FAILED)
        {
            Fail(m_Decoder->Error());
            return;
        }
        if (read == VideoDecoder::eRead::FRAME)
        {
            ++m_iPassFrames;
            ++m_iFrame;
            ++shown;
            m_bFrameWaiting = m_Decoder->Decodes();
            continue;
        }
        if (m_iPassFrames == 0)
        {
            Fail("it has no frames");
            return;
        }
        if (!ReachEnd())
        {
            break;
        }
    }
    if (m_bFrameWaiting && generation == m_uGeneration)
    {
        Upload();
    }
}

bool VideoPlayer::ReachEnd()
{
    // The next pass keeps the time beyond this one's end, so loops keep the video's own pace.
    const double rate = m_Decoder->Info().m_dFrameRate;
    m_dPassTime = std::max(0.0, m_dPassTime - static_cast<double>(m_iPassFrames) / rate);
    m_iPassFrames = 0;
    ++m_iLoops;

    // Whether this end wraps is settled before the listener runs, as the video has reached its end
    // looping or not: a listener that switches looping off makes the next pass the last one.
    const bool wraps = isLooping;
    const std::uint32_t generation = m_uGeneration;
    m_bInLoopPoint = true;
    m_bReplayAsked = false;
    if (loopPointReached)
    {
        loopPointReached(*this);
    }
    m_bInLoopPoint = false;
    if (generation != m_uGeneration)
    {
        return false; // the listener stopped it or started another video
    }
    if (m_bReplayAsked)
    {
        m_bReplayAsked = false;
        if (Restart())
        {
            m_eState = eState::PLAYING;
        }
        return false;
    }
    if (!wraps)
    {
        m_eState = eState::ENDED;
        return false;
    }
    if (!m_Decoder->Rewind())
    {
        Fail(m_Decoder->Error());
        return false;
    }
    return true;
}

void VideoPlayer::Upload()
{
    m_bFrameWaiting = false;
    IRenderer& renderer = Render::Current();
    if (m_TextureOwner != &renderer)
    {
        // The renderer changed since the video opened (a window came up): the old id means nothing
        // to the new one, and the old renderer may be gone, so the id is only forgotten.
        m_Texture = renderer.CreateTexture(m_iTextureWidth, m_iTextureHeight);
        m_TextureOwner = &renderer;
        m_bTextureShown = false;
    }
    if (m_Texture == 0 || !m_Decoder->ToRgba(m_Pixels))
    {
        return;
    }
    if (renderer.UpdateTexture(m_Texture, m_Pixels, m_iTextureWidth * 4))
    {
        m_bTextureShown = true;
    }
}

void VideoPlayer::ReleaseTexture()
{
    if (m_Texture != 0 && m_TextureOwner == &Render::Current())
    {
        m_TextureOwner->DestroyTexture(m_Texture);
    }
    m_Texture = 0;
    m_TextureOwner = nullptr;
    m_iTextureWidth = 0;
    m_iTextureHeight = 0;
    m_bTextureShown = false;
}

void VideoPlayer::OnDestroy()
{
    Stop();
    ReleaseTexture();
    m_Decoder->Close();
}
