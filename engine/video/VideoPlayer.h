#pragma once
// The video player component: plays one video file from a file address, looping or not, on game
// time. In the window each shown frame is uploaded into a texture that an image can draw; headless
// the frames are only counted. loopPointReached is raised each time playback reaches the end of the
// video, looping or not; a player that is not looping stops there.

#include "engine/Component.h"

#include <cstdint>
#include <functional>
#include <string>

class VideoPlayer : public Component
{
public:
    // The file address of the video ("file:///..." or a plain path).
    std::string url;
    bool isLooping = false;
    std::function<void(VideoPlayer&)> loopPointReached;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return m_bPlaying; }
    // Frames shown since the last Play from a stop, and how many times the end was reached.
    std::int64_t FrameIndex() const { return m_iFrame; }
    std::int32_t LoopCount() const { return m_iLoops; }
    // The current frame's texture in the renderer (0 while none is shown or headless).
    std::uint32_t TextureId() const { return m_TextureId; }

    void Update() override;

private:
    bool m_bPlaying = false;
    std::int64_t m_iFrame = 0;
    std::int32_t m_iLoops = 0;
    std::uint32_t m_TextureId = 0;
};
