#include "engine/video/VideoDecoder.h"

#include <fmt/format.h>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <mutex>
#include <system_error>

namespace
{
// The containers a promotional video comes in. Anything else (playlists, image sequences, raw
// streams) is refused, since those can name further files or guess their way into odd decoders.
constexpr const char* ACCEPTED_FORMATS = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi";
// A frame that needs more packets than this to appear means the stream is broken (a normal
// decoder holds back a few frames at most).
constexpr int MAX_PACKETS_PER_FRAME = 512;

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

void QuietLibraryLog()
{
    // The libraries write their own lines to standard error, past the game's log, and repeat them
    // on every pass over a damaged file; the reason a file is refused reaches the log through the
    // player instead.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}
} // namespace

// The decoder itself, built into the module libcakeshop_video.so with FFmpeg's libraries; the
// program's VideoDecoder hands every call to it.
class FfmpegVideoDecoder final : public VideoDecoder::IBackend
{
public:
    using eRead = VideoDecoder::eRead;
    using sInfo = VideoDecoder::sInfo;
    static constexpr int MAX_WIDTH = VideoDecoder::MAX_WIDTH;
    static constexpr int MAX_HEIGHT = VideoDecoder::MAX_HEIGHT;
    static constexpr std::int64_t MAX_PIXELS = VideoDecoder::MAX_PIXELS;
    static constexpr double MIN_FRAME_RATE = VideoDecoder::MIN_FRAME_RATE;
    static constexpr double MAX_FRAME_RATE = VideoDecoder::MAX_FRAME_RATE;

    FfmpegVideoDecoder();
    ~FfmpegVideoDecoder() override;

    bool Open(const std::string& path, bool decode) override;
    void Close() override;
    bool IsOpen() const override;
    bool Decodes() const override { return m_bDecode; }
    const sInfo& Info() const override { return m_Info; }
    const std::string& Error() const override { return m_sError; }
    eRead Next() override;
    bool Rewind() override;
    bool ToRgba(std::vector<std::uint8_t>& pixels) override;

private:
    struct sState;

    bool Fail(std::string reason);

    std::unique_ptr<sState> m_State;
    std::string m_sPath;
    bool m_bDecode = false;
    sInfo m_Info;
    std::string m_sError;
};

struct FfmpegVideoDecoder::sState
{
    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Frame = nullptr;
    SwsContext* m_Scale = nullptr;
    int m_iStream = -1;
    bool m_bDraining = false;   // the file is read to its end; the decoder hands out what it holds
    bool m_bFrameReady = false; // m_Frame holds the frame last read

    sState() = default;
    sState(const sState&) = delete;
    sState& operator=(const sState&) = delete;
    ~sState()
    {
        sws_freeContext(m_Scale);
        av_frame_free(&m_Frame);
        av_packet_free(&m_Packet);
        avcodec_free_context(&m_Codec);
        avformat_close_input(&m_Format);
    }
};

FfmpegVideoDecoder::FfmpegVideoDecoder() = default;
FfmpegVideoDecoder::~FfmpegVideoDecoder() = default;

bool FfmpegVideoDecoder::Fail(std::string reason)
{
    m_sError = std::move(reason);
    m_State.reset();
    m_Info = {};
    return false;
}

bool FfmpegVideoDecoder::IsOpen() const
{
    return m_State != nullptr;
}

void FfmpegVideoDecoder::Close()
{
    m_State.reset();
    m_Info = {};
}

bool FfmpegVideoDecoder::Open(const std::string& path, bool decode)
{
    Close();
    QuietLibraryLog();
    m_sError.clear();
    m_sPath = path;
    m_bDecode = decode;

    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
    {
        return Fail("there is no such file");
    }
    if (!std::filesystem::is_regular_file(status))
    {
        return Fail("it is not a file");
    }
    if (std::filesystem::file_size(path, ec) == 0 || ec)
    {
        return Fail("the file is empty");
    }

    auto state = std::make_unique<sState>();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", ACCEPTED_FORMATS, 0);
    // "file:" in front keeps a colon in the name from being read as another protocol.
    const std::string address = "file:" + path;
    int err = avformat_open_input(&state->m_Format, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (err < 0)
    {
        return Fail(fmt::format("it is not a video file ({})", AvError(err)));
    }
    err = avformat_find_stream_info(state->m_Format, nullptr);
    if (err < 0)
    {
        return Fail(fmt::format("its streams cannot be read ({})", AvError(err)));
    }

    AVStream* stream = nullptr;
    for (unsigned i = 0; i < state->m_Format->nb_streams; ++i)
    {
        AVStream* s = state->m_Format->streams[i];
        const bool video = s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
        if (stream == nullptr && video && (s->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0)
        {
            stream = s;
            state->m_iStream = static_cast<int>(i);
        }
        else
        {
            s->discard = AVDISCARD_ALL; // sound and other streams are never read
        }
    }
    if (stream == nullptr)
    {
        return Fail("it has no video stream");
    }

    const int width = stream->codecpar->width;
    const int height = stream->codecpar->height;
    if (width <= 0 || height <= 0)
    {
        return Fail("its frames have no size");
    }
    if (width > MAX_WIDTH || height > MAX_HEIGHT ||
        static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) > MAX_PIXELS)
    {
        return Fail(fmt::format("its frames of {}x{} are larger than the {} pixels allowed", width, height,
                                MAX_PIXELS));
    }
    const double frameRate = av_q2d(av_guess_frame_rate(state->m_Format, stream, nullptr));
    if (!(frameRate >= MIN_FRAME_RATE && frameRate <= MAX_FRAME_RATE))
    {
        return Fail(fmt::format("it has no usable frame rate ({})", frameRate));
    }

    if (decode)
    {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (codec == nullptr)
        {
            return Fail(
                fmt::format("its codec {} cannot be decoded", avcodec_get_name(stream->codecpar->codec_id)));
        }
        state->m_Codec = avcodec_alloc_context3(codec);
        state->m_Frame = av_frame_alloc();
        if (state->m_Codec == nullptr || state->m_Frame == nullptr)
        {
            return Fail("out of memory");
        }
        err = avcodec_parameters_to_context(state->m_Codec, stream->codecpar);
        if (err >= 0)
        {
            // One thread: frames are decoded on the game's thread as they fall due, and a stream
            // that claims a bigger size than its header said is stopped by the decoder itself.
            state->m_Codec->thread_count = 1;
            state->m_Codec->max_pixels = MAX_PIXELS;
            err = avcodec_open2(state->m_Codec, codec, nullptr);
        }
        if (err < 0)
        {
            return Fail(fmt::format("its decoder cannot start ({})", AvError(err)));
        }
    }
    state->m_Packet = av_packet_alloc();
    if (state->m_Packet == nullptr)
    {
        return Fail("out of memory");
    }

    m_Info = sInfo{width, height, frameRate, stream->nb_frames > 0 ? stream->nb_frames : 0};
    m_State = std::move(state);
    return true;
}

FfmpegVideoDecoder::eRead FfmpegVideoDecoder::Next()
{
    if (m_State == nullptr)
    {
        if (m_sError.empty())
        {
            m_sError = "no video is open";
        }
        return eRead::FAILED;
    }
    sState& s = *m_State;
    s.m_bFrameReady = false;
    for (int packets = 0; packets <= MAX_PACKETS_PER_FRAME; ++packets)
    {
        if (m_bDecode)
        {
            const int got = avcodec_receive_frame(s.m_Codec, s.m_Frame);
            if (got == 0)
            {
                if (s.m_Frame->width != m_Info.m_iWidth || s.m_Frame->height != m_Info.m_iHeight)
                {
                    Fail(fmt::format("a frame of {}x{} breaks its size of {}x{}", s.m_Frame->width,
                                     s.m_Frame->height, m_Info.m_iWidth, m_Info.m_iHeight));
                    return eRead::FAILED;
                }
                s.m_bFrameReady = true;
                return eRead::FRAME;
            }
            if (got == AVERROR_EOF)
            {
                return eRead::END;
            }
            if (got != AVERROR(EAGAIN))
            {
                Fail(fmt::format("a frame cannot be decoded ({})", AvError(got)));
                return eRead::FAILED;
            }
            if (s.m_bDraining)
            {
                return eRead::END;
            }
        }

        const int read = av_read_frame(s.m_Format, s.m_Packet);
        if (read == AVERROR_EOF)
        {
            if (!m_bDecode)
            {
                return eRead::END;
            }
            // Asks the decoder for the frames it still holds back.
            avcodec_send_packet(s.m_Codec, nullptr);
            s.m_bDraining = true;
            continue;
        }
        if (read < 0)
        {
            Fail(fmt::format("the file cannot be read on ({})", AvError(read)));
            return eRead::FAILED;
        }
        const bool ours = s.m_Packet->stream_index == s.m_iStream;
        if (ours && !m_bDecode)
        {
            av_packet_unref(s.m_Packet);
            return eRead::FRAME;
        }
        int sent = 0;
        if (ours)
        {
            sent = avcodec_send_packet(s.m_Codec, s.m_Packet);
        }
        av_packet_unref(s.m_Packet);
        if (sent < 0 && sent != AVERROR(EAGAIN))
        {
            Fail(fmt::format("the video data is corrupt ({})", AvError(sent)));
            return eRead::FAILED;
        }
    }
    Fail(fmt::format("no frame came out of {} packets", MAX_PACKETS_PER_FRAME));
    return eRead::FAILED;
}

bool FfmpegVideoDecoder::Rewind()
{
    if (m_State == nullptr)
    {
        return false;
    }
    sState& s = *m_State;
    const AVStream* stream = s.m_Format->streams[s.m_iStream];
    const std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (av_seek_frame(s.m_Format, s.m_iStream, start, AVSEEK_FLAG_BACKWARD) < 0)
    {
        // A file that cannot seek is read again from its start.
        const std::string path = m_sPath;
        return Open(path, m_bDecode);
    }
    if (s.m_Codec != nullptr)
    {
        avcodec_flush_buffers(s.m_Codec);
    }
    s.m_bDraining = false;
    s.m_bFrameReady = false;
    return true;
}

bool FfmpegVideoDecoder::ToRgba(std::vector<std::uint8_t>& pixels)
{
    if (m_State == nullptr || !m_bDecode || !m_State->m_bFrameReady)
    {
        return false;
    }
    sState& s = *m_State;
    const int w = m_Info.m_iWidth;
    const int h = m_Info.m_iHeight;
    s.m_Scale = sws_getCachedContext(s.m_Scale, w, h, static_cast<AVPixelFormat>(s.m_Frame->format), w, h,
                                     AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (s.m_Scale == nullptr)
    {
        m_sError = "its frames cannot be converted to RGBA";
        return false;
    }
    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(s.m_Scale, s.m_Frame->data, s.m_Frame->linesize, 0, h, planes, strides);
    return true;
}

// The module's entry point: a new decoder, owned (and deleted) by the caller.
extern "C" __attribute__((visibility("default"))) VideoDecoder::IBackend* cakeshop_MakeVideoDecoder()
{
    return new FfmpegVideoDecoder();
}
