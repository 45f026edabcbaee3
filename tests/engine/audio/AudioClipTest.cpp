/*
 * Checks that audio clips are made correctly from WAV bytes, from synthesiser settings and from a
 * deferred maker function. The helpers assemble WAV files in memory, so a test can choose format,
 * channels, rate, width and raw bytes, then compare the decoded 16-bit samples exactly. Refused
 * input must give a null clip and also log its reason, which a Log::Capture opened before the call
 * picks up. The last test counts how often a deferred clip's maker runs.
 */
#include "engine/audio/AudioClip.h"
#include "engine/Log.h"
#include "engine/audio/AudioSynth.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Low byte first, as WAV stores its numbers: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Shifts by 0, 8, 16 and 24 bits to write the low byte first, so 16 becomes 10 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}

void PutTag(std::vector<std::uint8_t>& b, const char* tag)
{
    // Copies exactly four characters without the ending zero, so a tag must have at least four;
    // "fmt " needs its space.
    b.insert(b.end(), tag, tag + 4);
}

// A WAV file with the given format fields and raw sample bytes.
std::vector<std::uint8_t> Wav(std::uint16_t format, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data, bool extraChunk = false)
{
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0); // patched below
    PutTag(b, "WAVE");
    if (extraChunk)
    {
        PutTag(b, "LIST");
        // The size says 3 but four bytes follow. A reader that skips only 3 would look for the
        // next chunk one byte too early and miss "fmt ".
        Put32(b, 3); // odd size: padded to 4
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    PutTag(b, "fmt ");
    // The size of the six fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(b, 16);
    Put16(b, format);
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz mono at 16 bits gives 44100 and 2.
    Put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, static_cast<std::uint16_t>(bits));
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out the tag and the size field itself. With 2 data bytes and no extra
    // chunk the file has 46 bytes, so 38 is stored. memcpy uses the machine's byte order, so this
    // relies on a little-endian host.
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}
} // namespace

TEST(AudioClipTest, ReadsTheCommonWavFormats)
{
    // 16-bit mono: two samples, 0x1234 and -2.
    auto clip = AudioClip::FromWav(Wav(1, 1, 22050, 16, {0x34, 0x12, 0xFE, 0xFF}, true), "a");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_iSampleRate, 22050);
    // FE FF reads as 0xFFFE, which is -2 as a signed 16-bit value.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{0x1234, -2}));

    // 8-bit unsigned stereo: one frame.
    clip = AudioClip::FromWav(Wav(1, 2, 8000, 8, {0x80, 0xFF}), "b");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_iChannels, 2);
    // Unsigned 8-bit sound is silent at 128, so 0x80 gives 0 and 0xFF gives (255 - 128) * 256 =
    // 32512.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{0, 127 * 256}));

    // 24-bit keeps the top 16 bits.
    clip = AudioClip::FromWav(Wav(1, 1, 48000, 24, {0x99, 0x34, 0x12}), "c");
    ASSERT_NE(clip, nullptr);
    // The bytes form 0x123499 with the low byte first; dropping the low 8 bits leaves 0x1234.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{0x1234}));

    // 32-bit float: 0.5 and a value past full scale (clamped).
    std::vector<std::uint8_t> floats(8);
    const float values[2] = {0.5f, 3.0f};
    std::memcpy(floats.data(), values, 8);
    clip = AudioClip::FromWav(Wav(3, 1, 44100, 32, floats), "d");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{16384, 32767}));

    // A data chunk that claims more than the file holds keeps what is there.
    auto cut = Wav(1, 1, 44100, 16, {1, 0, 2, 0, 3});
    clip = AudioClip::FromWav(cut, "e");
    ASSERT_NE(clip, nullptr);
    // Five bytes hold two whole 16-bit samples; the odd byte left over makes no sample.
    EXPECT_EQ(clip->Samples().size(), 2u);
    // 16000 bytes are 8000 mono samples, one second at 8000 Hz.
    EXPECT_NEAR(AudioClip::FromWav(Wav(1, 1, 8000, 16, std::vector<std::uint8_t>(16000)), "f")->Length(),
                1.0f, 1e-6f);
}

TEST(AudioClipTest, RefusesWhatItCannotPlay)
{
    // Input to refuse, paired with the words its log message must contain, so a refusal for the
    // wrong reason also fails.
    struct Case
    {
        std::vector<std::uint8_t> m_Bytes;
        const char* m_sReason;
    };
    // A valid header and nothing after it: the size 4 covers just the "WAVE" tag.
    std::vector<std::uint8_t> noFormat = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const Case cases[] = {
        {{}, "no RIFF/WAVE header"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "no RIFF/WAVE header"},
        {noFormat, "no format chunk"},
        {Wav(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0}), "mono and stereo"},
        {Wav(2, 1, 44100, 16, {0, 0}), "unsupported sample format"},
        {Wav(1, 1, 44100, 12, {0, 0}), "unsupported sample format"},
        {Wav(1, 1, 100, 16, {0, 0}), "unsupported sample rate"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so a message from an earlier one cannot satisfy this check.
        Log::Capture log;
        EXPECT_EQ(AudioClip::FromWav(c.m_Bytes, "bad"), nullptr) << c.m_sReason;
        EXPECT_TRUE(log.Contains(c.m_sReason)) << c.m_sReason;
    }
    Log::Capture log;
    EXPECT_EQ(AudioClip::Load("/nonexistent/sound.wav"), nullptr);
    EXPECT_TRUE(log.Contains("could not be read"));
}

TEST(AudioClipTest, SynthesisedSoundsHaveTheirLengthAndRepeatExactly)
{
    auto tone = AudioSynth::Tone("t", 440.0f, 0.25f);
    ASSERT_NE(tone, nullptr);
    EXPECT_NEAR(tone->Length(), 0.25f, 1e-4f);
    EXPECT_EQ(tone->m_iChannels, 1);
    std::int16_t peak = 0;
    for (std::int16_t s : tone->Samples())
    {
        // std::abs works in int, hence the cast back to 16 bits. Taking the absolute value lets
        // negative half waves count too.
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
    }
    EXPECT_GT(peak, 10000); // volume 0.5 of full scale
    EXPECT_LT(peak, 17000);
    EXPECT_EQ(tone->Samples().back(), 0); // released to silence, no click at the end

    // Two separate calls must give equal samples, so the noise cannot depend on state carried over
    // from the first.
    EXPECT_EQ(AudioSynth::NoiseBurst("n", 0.1f)->Samples(), AudioSynth::NoiseBurst("n", 0.1f)->Samples());
    const float triad[] = {261.6f, 329.6f, 392.0f};
    EXPECT_NEAR(AudioSynth::Chord("c", triad, 0.5f)->Length(), 0.5f, 1e-4f);

    auto described = AudioSynth::FromJson(nlohmann::json::parse(R"({"notes": [
        {"wave": "square", "duration": 0.1, "frequency": 660, "volume": 0.3},
        {"wave": "triangle", "start": 0.1, "duration": 0.2, "frequency": 880, "endFrequency": 440}]})"),
                                          "merge");
    ASSERT_NE(described, nullptr);
    // The clip lasts until its latest note ends: 0.1 + 0.2 = 0.3 s, not the first note's 0.1 s.
    EXPECT_NEAR(described->Length(), 0.3f, 1e-4f);
    EXPECT_EQ(described->m_sName, "merge");

    // Each entry breaks one thing: notes missing, notes empty, a negative duration, an unknown
    // wave, a duration or frequency out of range, and text in place of a number. The last must
    // also end in null and a log line, not in a JSON type exception reaching the caller.
    const char* bad[] = {R"({})",
                         R"({"notes": []})",
                         R"({"notes": [{"duration": -1}]})",
                         R"({"notes": [{"duration": 0.1, "wave": "organ"}]})",
                         R"({"notes": [{"duration": 100}]})",
                         R"({"notes": [{"duration": 0.1, "frequency": 90000}]})",
                         R"({"notes": [{"duration": "long"}]})"};
    for (const char* text : bad)
    {
        Log::Capture log;
        EXPECT_EQ(AudioSynth::FromJson(nlohmann::json::parse(text), "x"), nullptr) << text;
        EXPECT_TRUE(log.Contains("bad synthesiser description")) << text;
    }
}

// A synthesised clip knows its length at once and makes its samples only when they are first asked
// for, once, padded with silence or cut to that length whatever its maker gives.
TEST(AudioClipTest, DeferredSamplesAreMadeOnceWhenFirstAsked)
{
    struct Case
    {
        std::vector<std::int16_t> m_Made;
        std::vector<std::int16_t> m_Expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{1, 2}, {1, 2, 0, 0}},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        {{}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Counts the maker's runs. It is captured by reference and declared before the clip, so it
        // outlives it.
        int calls = 0;
        auto clip = AudioClip::Deferred("d", 8000, 4,
                                        [&calls, &c]
                                        {
                                            ++calls;
                                            return c.m_Made;
                                        });
        EXPECT_EQ(clip->FrameCount(), 4u);
        EXPECT_NEAR(clip->Length(), 4.0f / 8000.0f, 1e-9f);
        // Still zero after FrameCount and Length, so both were answered without making samples.
        // This check must stay ahead of the first Samples call.
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(clip->Samples(), c.m_Expected);
        // Asked again on purpose: the result is the same and the count below stays at 1.
        EXPECT_EQ(clip->Samples(), c.m_Expected);
        EXPECT_EQ(calls, 1);
    }
}
