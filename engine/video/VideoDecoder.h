#pragma once
// Reads one local video file frame by frame with FFmpeg's libraries (libavformat, libavcodec,
// libswscale). Only this class sees their types. Files come from downloads, so nothing in them is
// trusted: only local files are read (no network or other protocols a container could point to),
// only the common video containers are accepted, and a video larger than MAX_WIDTH × MAX_HEIGHT
// (or MAX_PIXELS in all) is refused before a frame is decoded.
//
// A decoder opened without decoding only walks the video's packets, one per frame: it counts
// frames and finds the end at almost no cost (headless runs, where nothing is drawn).
//
// The decoding itself lives in the module libcakeshop_video.so (FfmpegVideoDecoder), loaded with the
// first Open, so that a run that plays no video never maps FFmpeg's libraries; where the module cannot
// be loaded, Open fails with the reason in Error().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VideoDecoder
{
public:
    static constexpr int MAX_WIDTH = 1920;
    static constexpr int MAX_HEIGHT = 1920;
    static constexpr std::int64_t MAX_PIXELS = 1920 * 1080;
    // Frame rates outside this range are taken as a broken header.
    static constexpr double MIN_FRAME_RATE = 0.5;
    static constexpr double MAX_FRAME_RATE = 240.0;

    struct sInfo
    {
        int m_iWidth = 0;
        int m_iHeight = 0;
        double m_dFrameRate = 0.0;
        // Frames the header announces (0 when it does not say).
        std::int64_t m_iAnnouncedFrames = 0;
    };

    enum class eRead
    {
        FRAME,  // the next frame was read
        END,    // the video has no more frames
        FAILED, // the file broke off or is corrupt (Error() says why)
    };

    // What the module implements: the calls below, one for one.
    class IBackend
    {
    public:
        virtual ~IBackend() = default;
        virtual bool Open(const std::string& path, bool decode) = 0;
        virtual void Close() = 0;
        virtual bool IsOpen() const = 0;
        virtual bool Decodes() const = 0;
        virtual const sInfo& Info() const = 0;
        virtual const std::string& Error() const = 0;
        virtual eRead Next() = 0;
        virtual bool Rewind() = 0;
        virtual bool ToRgba(std::vector<std::uint8_t>& pixels) = 0;
    };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens a file; false with Error() set when it cannot be played. With decode false, frames are
    // only counted and ToRgba has nothing to give.
    bool Open(const std::string& path, bool decode);
    void Close();
    bool IsOpen() const;
    bool Decodes() const;
    const sInfo& Info() const;
    // Why the last Open, Next or Rewind failed (empty when nothing failed).
    const std::string& Error() const;

    // Moves on to the next frame.
    eRead Next();
    // Back to the first frame; false with Error() set when the file cannot be read again.
    bool Rewind();
    // Converts the frame last read to RGBA, m_iWidth × 4 bytes a row; false when no decoded frame
    // is at hand.
    bool ToRgba(std::vector<std::uint8_t>& pixels);

private:
    std::unique_ptr<IBackend> m_Backend; // made by the module on the first Open
    sInfo m_NoInfo;
    std::string m_sError; // why the module could not be had
};
