#include "engine/video/VideoPlayer.h"

void VideoPlayer::Play()
{
    m_bPlaying = !url.empty();
}

void VideoPlayer::Pause()
{
    m_bPlaying = false;
}

void VideoPlayer::Stop()
{
    m_bPlaying = false;
    m_iFrame = 0;
    m_iLoops = 0;
}

void VideoPlayer::Update()
{
    if (m_bPlaying)
    {
        ++m_iFrame;
    }
}
