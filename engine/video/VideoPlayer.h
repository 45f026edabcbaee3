#pragma once
// The video player component: plays one video file from a file address, looping or not, on game
// time. In the window each shown frame is uploaded into a texture that an image can draw; headless
// the frames are only counted. loopPointReached is raised each time playback reaches the end of the
// video, looping or not; a player that is not looping stops there.
//
// Frames follow the scaled frame time at the video's own frame rate: the first frame shows in the
// first frame step after Play, frame k is due k / rate seconds later, and the end of the video is
// reached one frame's time after its last frame. A frame step that falls far behind drops frames
// rather than decoding a whole backlog.
//
// Whether frames are decoded is decided when a video is opened: when the current renderer draws
// (Render::Current().KeepsDrawing()), they are decoded and uploaded to a streaming texture the
// renderer keeps; otherwise the player only walks the file's frames, so headless runs see the same
// frames, loop points and failures without the cost of decoding.
//
// The loopPointReached listener may change what plays: call Stop, or set url and call Play to start
// another video; what it does stands, and a Play there with the same address plays the video again
// from its start. Whether an end wraps around is settled by isLooping as it was when the end came,
// so a listener that switches looping off lets the pass already begun play to its end, and the
// player stops at the next end (after raising loopPointReached again). A file that is missing, not a video,
// corrupt or larger than VideoDecoder::MAX_PIXELS is logged and not played: IsPlaying is false and Error()
// says why.

#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IRenderer;
class VideoDecoder;

class VideoPlayer : public Component
{
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // The file address of the video ("file:///..." or a plain path). A new address takes effect at
    // the next Play.
    std::string url;
    bool isLooping = false;
    std::function<void(VideoPlayer&)> loopPointReached;
    // Raised with the reason when a video cannot be opened or breaks off while playing.
    std::function<void(VideoPlayer&, const std::string&)> errorReceived;

    // Starts the video at url from its start, resumes it after Pause, and does nothing while it
    // plays. Opens the file first when the address is new; a file that cannot play is logged.
    void Play();
    // Holds the current frame; Play resumes from it.
    void Pause();
    // Ends playback: the next Play starts from the first frame, and the counts go back to 0.
    void Stop();
    bool IsPlaying() const { return m_eState == eState::PLAYING; }
    bool IsPaused() const { return m_eState == eState::PAUSED; }
    // A video is open: its size and frame rate are known.
    bool IsPrepared() const;
    // Why the last video could not play (empty when it could).
    const std::string& Error() const { return m_sError; }
    // The open video's frame size and frame rate (0 when none is open).
    int Width() const;
    int Height() const;
    double FrameRate() const;

    // Frames shown since the last Play from a stop, and how many times the end was reached.
    std::int64_t FrameIndex() const { return m_iFrame; }
    std::int32_t LoopCount() const { return m_iLoops; }
    // The current frame's texture in the renderer (0 while none is shown or headless).
    std::uint32_t TextureId() const;

    void Update() override;
    void OnDestroy() override;

    // The most frames one frame step shows; time beyond them is dropped.
    static constexpr int MAX_FRAMES_PER_STEP = 16;

    // The file path of an address: "file://" taken off and %XX escapes undone; other schemes give
    // an empty path.
    static std::string PathOfUrl(const std::string& address);

private:
    enum class eState
    {
        STOPPED,
        PLAYING,
        PAUSED,
        ENDED, // a pass ended without looping; Play starts again
    };

    // Opens url and goes back to the start; false (logged) when it cannot play.
    bool Open();
    // Back to the first frame of the open video, counts at 0; false (logged) when it cannot.
    bool Restart();
    void Fail(const std::string& reason);
    // The end of a pass: counts it and raises loopPointReached; true when the next pass follows in
    // this frame step.
    bool ReachEnd();
    void Upload();
    void ReleaseTexture();

    std::unique_ptr<VideoDecoder> m_Decoder;
    std::string m_sOpenUrl;
    std::string m_sError;
    eState m_eState = eState::STOPPED;
    std::int64_t m_iFrame = 0;
    std::int32_t m_iLoops = 0;
    // Frames shown in this pass, and the pass's time since its first frame.
    std::int64_t m_iPassFrames = 0;
    double m_dPassTime = 0.0;
    bool m_bClockStarted = false;
    // Bumped by every start, stop and new video, so that a step can tell that a listener changed
    // what plays.
    std::uint32_t m_uGeneration = 0;
    bool m_bInLoopPoint = false;
    bool m_bReplayAsked = false;
    bool m_bFrameWaiting = false; // a decoded frame is not yet uploaded

    IRenderer* m_TextureOwner = nullptr;
    std::uint32_t m_Texture = 0;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    bool m_bTextureShown = false;
    std::vector<std::uint8_t> m_Pixels;
};
