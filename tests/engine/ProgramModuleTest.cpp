#include "engine/ProgramModule.h"
#include "engine/http/HttpTransfer.h"
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The modules built beside the program load on demand and give their entry points; a module or an
// entry point that is not there answers null (asked again, still null), never a crash.
TEST(ProgramModuleTest, FindsTheEntryPointsOfTheModulesBuiltBesideTheProgram)
{
    EXPECT_NE(ProgramModule::Function<Http::TransferFunction>(Http::TRANSFER_MODULE, Http::TRANSFER_ENTRY),
              nullptr);
    using MakeDecoder = VideoDecoder::IBackend*();
    MakeDecoder* make = ProgramModule::Function<MakeDecoder>("cakeshop_video", "cakeshop_MakeVideoDecoder");
    ASSERT_NE(make, nullptr);
    std::unique_ptr<VideoDecoder::IBackend> decoder(make());
    EXPECT_FALSE(decoder->Open("/nonexistent/video.mp4", false));
    EXPECT_FALSE(decoder->Error().empty());

    EXPECT_EQ(ProgramModule::Entry("cakeshop_video", "no_such_entry"), nullptr);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(ProgramModule::Entry("cakeshop_no_such_module", "cakeshop_MakeVideoDecoder"), nullptr);
    }
}

// A decoder whose calls come before any file is opened answers as a closed one.
TEST(ProgramModuleTest, AVideoDecoderBeforeItsFirstOpenIsClosed)
{
    VideoDecoder decoder;
    EXPECT_FALSE(decoder.IsOpen());
    EXPECT_FALSE(decoder.Decodes());
    EXPECT_EQ(decoder.Info().m_iWidth, 0);
    EXPECT_EQ(decoder.Next(), VideoDecoder::eRead::FAILED);
    EXPECT_FALSE(decoder.Error().empty());
    EXPECT_FALSE(decoder.Rewind());
    std::vector<std::uint8_t> pixels;
    EXPECT_FALSE(decoder.ToRgba(pixels));
}
} // namespace
