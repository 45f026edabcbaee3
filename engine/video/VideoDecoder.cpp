/*
 * Forwards calls to a backend made by a module on the first Open. Until then it answers for
 * itself: not open, not decoding, default info, FAILED from Next. Close keeps the backend, so
 * later Opens reuse it.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/ProgramModule.h"

namespace
{
constexpr const char* MODULE = "cakeshop_video";

using MakeBackend = VideoDecoder::IBackend*();
} // namespace

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, bool decode)
{
    if (m_Backend == nullptr)
    {
        MakeBackend* make = ProgramModule::Function<MakeBackend>(MODULE, "cakeshop_MakeVideoDecoder");
        // m_Backend stays null here, so the next Open asks for the module again.
        if (make == nullptr)
        {
            m_sError = "the video decoder (module " + std::string(MODULE) + ") cannot be loaded";
            return false;
        }
        m_Backend.reset(make());
    }
    return m_Backend->Open(path, decode);
}

void VideoDecoder::Close()
{
    if (m_Backend != nullptr)
    {
        m_Backend->Close();
    }
}

bool VideoDecoder::IsOpen() const
{
    return m_Backend != nullptr && m_Backend->IsOpen();
}

bool VideoDecoder::Decodes() const
{
    return m_Backend != nullptr && m_Backend->Decodes();
}

const VideoDecoder::sInfo& VideoDecoder::Info() const
{
    return m_Backend != nullptr ? m_Backend->Info() : m_NoInfo;
}

const std::string& VideoDecoder::Error() const
{
    // Once a backend exists, only its own error is reported; a message left in m_sError by an
    // earlier failed load no longer shows.
    return m_Backend != nullptr ? m_Backend->Error() : m_sError;
}

VideoDecoder::eRead VideoDecoder::Next()
{
    if (m_Backend == nullptr)
    {
        // A reason left by a failed load is kept, as it says more than this general one.
        if (m_sError.empty())
        {
            m_sError = "no video is open";
        }
        return eRead::FAILED;
    }
    return m_Backend->Next();
}

bool VideoDecoder::Rewind()
{
    return m_Backend != nullptr && m_Backend->Rewind();
}

bool VideoDecoder::ToRgba(std::vector<std::uint8_t>& pixels)
{
    return m_Backend != nullptr && m_Backend->ToRgba(pixels);
}
