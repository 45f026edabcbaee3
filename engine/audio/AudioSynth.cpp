/*
 * Turns short lists of notes into mono 16-bit clips. Tone, Chord, NoiseBurst and FromJson only
 * fill in notes; all of them end in Render, which works out the length and puts off the real work
 * by giving AudioClip a maker. When the samples are first asked for, that maker calls Mix, which
 * adds the notes up in floating point using Wave and Envelope and converts the sum at the end. The
 * noise seeds are fixed, so the same notes give the same samples.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/EnumNames.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Takes a phase from 0 up to 1 for one cycle and gives a value from -1 to 1. The triangle, for
// example, runs from -1 at 0 through 0 at 0.25 to 1 at 0.5 and back down. Noise ignores the phase
// and moves its generator on by one step per call.
float Wave(AudioSynth::eWave wave, float phase, std::uint32_t& noise)
{
    switch (wave)
    {
    case AudioSynth::eWave::SINE:
        return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case AudioSynth::eWave::SQUARE:
        return phase < 0.5f ? 1.0f : -1.0f;
    case AudioSynth::eWave::TRIANGLE:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case AudioSynth::eWave::SAW:
        return 2.0f * phase - 1.0f;
    case AudioSynth::eWave::NOISE:
        noise = noise * 1664525u + 1013904223u; // a fixed generator: the same sound every run
        // The upper 24 bits divided by 2^23 give 0 up to 2, so the result lies from -1 up to just
        // below 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

// Multiplies three parts: a straight rise over the attack, an exponential fall that reaches about
// 0.37 after the decay time, and a straight drop to 0 at the note's end. A time of 0 switches its
// part off.
float Envelope(const AudioSynth::Note& note, float t)
{
    float level = 1.0f;
    if (note.m_fAttack > 0.0f && t < note.m_fAttack)
    {
        level = t / note.m_fAttack;
    }
    if (note.m_fDecay > 0.0f)
    {
        level *= std::exp(-t / note.m_fDecay);
    }
    const float releaseStart = note.m_fDuration - note.m_fRelease;
    if (note.m_fRelease > 0.0f && t > releaseStart)
    {
        // With a duration of 1 and a release of 0.05, the level at 0.975 is halved. A release
        // longer than the note acts from its start, so 0.2 on a note of 0.1 begins at half level.
        level *= std::max(0.0f, (note.m_fDuration - t) / note.m_fRelease);
    }
    return level;
}

constexpr EnumName<AudioSynth::eWave> WAVE_NAMES[] = {
    {AudioSynth::eWave::SINE, "sine"},         {AudioSynth::eWave::SQUARE, "square"},
    {AudioSynth::eWave::TRIANGLE, "triangle"}, {AudioSynth::eWave::SAW, "saw"},
    {AudioSynth::eWave::NOISE, "noise"},
};

// Leaves the output untouched when the name is unknown.
bool ParseWave(const std::string& s, AudioSynth::eWave& out)
{
    const std::optional<AudioSynth::eWave> wave = EnumNames::Parse(WAVE_NAMES, s);
    if (wave)
    {
        out = *wave;
    }
    return wave.has_value();
}

bool Finite(float v)
{
    return std::isfinite(v);
}
} // namespace

std::shared_ptr<AudioClip> AudioSynth::Render(std::string name, std::span<const Note> notes, int sampleRate,
                                              float gain)
{
    // This range lies within the one AudioClip clamps to, so the clip keeps the very rate that Mix
    // is given; if they differed, the pitch would be off.
    sampleRate = std::clamp(sampleRate, 8000, 96000);
    float length = 0.0f;
    // The clip ends with its latest note: one from 0 to 0.5 and one from 0.25 to 1 give 1 second,
    // or 44100 frames at a rate of 44100. No notes give no frames.
    for (const Note& n : notes)
    {
        length = std::max(length, std::max(0.0f, n.m_fStart) + std::max(0.0f, n.m_fDuration));
    }
    length = std::min(length, MAX_SECONDS);
    const std::size_t frames = static_cast<std::size_t>(std::ceil(length * static_cast<float>(sampleRate)));
    // The maker runs after this call has returned, when the caller's notes may be gone (Tone
    // passes a local one), so it needs its own copy.
    std::vector<Note> score(notes.begin(), notes.end());
    return AudioClip::Deferred(std::move(name), sampleRate, frames,
                               [score = std::move(score), frames, sampleRate, gain]()
                               { return Mix(score, frames, sampleRate, gain); });
}

std::vector<std::int16_t> AudioSynth::Mix(std::span<const Note> notes, std::size_t frames, int sampleRate,
                                          float gain)
{
    // Summed as floats, so overlapping notes may go beyond 1 here without wrapping round.
    std::vector<float> mix(frames, 0.0f);
    const float dt = 1.0f / static_cast<float>(sampleRate);
    std::uint32_t seed = 12345u;
    for (const Note& n : notes)
    {
        const std::size_t first =
            static_cast<std::size_t>(std::max(0.0f, n.m_fStart) * static_cast<float>(sampleRate));
        const std::size_t count =
            static_cast<std::size_t>(std::max(0.0f, n.m_fDuration) * static_cast<float>(sampleRate));
        // An end frequency of 0 means no glide.
        const float endFrequency = n.m_fEndFrequency > 0.0f ? n.m_fEndFrequency : n.m_fFrequency;
        float phase = 0.0f;
        std::uint32_t noise = seed;
        // Moves on for every note, whatever its wave, so two noise notes do not start from the
        // same seed.
        seed = seed * 2654435761u + 1u;
        // The second condition keeps writes inside the buffer when the length was capped or
        // rounding would put a note past the end.
        for (std::size_t i = 0; i < count && first + i < frames; ++i)
        {
            const float t = static_cast<float>(i) * dt;
            const float progress = n.m_fDuration > 0.0f ? t / n.m_fDuration : 0.0f;
            // Glides in a straight line over the note: from 440 to 880, the halfway point is 660.
            const float frequency = n.m_fFrequency + (endFrequency - n.m_fFrequency) * progress;
            mix[first + i] += Wave(n.m_Wave, phase, noise) * Envelope(n, t) * n.m_fVolume;
            // The phase is added up step by step, so a changing frequency bends the wave without
            // jumps. Removing the whole part keeps it in the range Wave expects.
            phase += frequency * dt;
            phase -= std::floor(phase);
        }
    }
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        // Gain comes before the limit, so it can bring a loud mix back into range: a sum of 1.6 is
        // cut to 1, but with a gain of 0.5 it becomes 0.8 and is stored as 26214.
        const float v = std::clamp(mix[i] * gain, -1.0f, 1.0f);
        samples[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return samples;
}

std::shared_ptr<AudioClip> AudioSynth::Tone(std::string name, float frequency, float seconds, eWave wave,
                                            float volume)
{
    Note note;
    note.m_Wave = wave;
    note.m_fFrequency = frequency;
    note.m_fDuration = seconds;
    note.m_fVolume = volume;
    // The fade takes at most half the note, so a tone of 0.04 seconds fades over its last 0.02.
    note.m_fRelease = std::min(0.05f, seconds * 0.5f);
    return Render(std::move(name), std::span<const Note>(&note, 1));
}

// Each note gets the full volume and they are added together, so three at 0.4 can reach 1.2 and be
// cut off at 1.
std::shared_ptr<AudioClip> AudioSynth::Chord(std::string name, std::span<const float> frequencies,
                                             float seconds, eWave wave, float volume)
{
    std::vector<Note> notes;
    for (float f : frequencies)
    {
        Note note;
        note.m_Wave = wave;
        note.m_fFrequency = f;
        note.m_fDuration = seconds;
        note.m_fVolume = volume;
        note.m_fRelease = std::min(0.08f, seconds * 0.5f);
        notes.push_back(note);
    }
    return Render(std::move(name), notes);
}

// Sets no frequency, since noise does not use the phase. The decay is 0.3 of the length, so the
// burst has fallen to about 0.04 of its level by the end.
std::shared_ptr<AudioClip> AudioSynth::NoiseBurst(std::string name, float seconds, float volume)
{
    Note note;
    note.m_Wave = eWave::NOISE;
    note.m_fDuration = seconds;
    note.m_fVolume = volume;
    note.m_fAttack = 0.002f;
    note.m_fDecay = seconds * 0.3f;
    note.m_fRelease = std::min(0.02f, seconds * 0.5f);
    return Render(std::move(name), std::span<const Note>(&note, 1));
}

// One bad note refuses the whole description. A missing "duration" or "notes", or a value of the
// wrong type, makes the JSON library throw, and the handler below turns that into the same log
// line and null result.
std::shared_ptr<AudioClip> AudioSynth::FromJson(const nlohmann::json& json, std::string name)
{
    auto fail = [&name](const std::string& why) -> std::shared_ptr<AudioClip>
    {
        Log::Error("Sound '{}': bad synthesiser description: {}", name, why);
        return nullptr;
    };
    if (!json.is_object())
    {
        return fail("not a JSON object");
    }
    try
    {
        const int rate = json.value("sampleRate", DEFAULT_RATE);
        const float gain = json.value("gain", 1.0f);
        const auto& list = json.at("notes");
        if (!list.is_array() || list.empty() || list.size() > static_cast<std::size_t>(MAX_NOTES))
        {
            return fail("\"notes\" must be an array of 1 to " + std::to_string(MAX_NOTES) + " notes");
        }
        // Checks the same range Render clamps to, so a bad rate is reported here instead of being
        // changed silently.
        if (rate < 8000 || rate > 96000 || !Finite(gain))
        {
            return fail("bad \"sampleRate\" or \"gain\"");
        }
        std::vector<Note> notes;
        for (const auto& n : list)
        {
            Note note;
            if (!ParseWave(n.value("wave", std::string("sine")), note.m_Wave))
            {
                return fail("unknown wave");
            }
            note.m_fStart = n.value("start", 0.0f);
            note.m_fDuration = n.at("duration").get<float>();
            note.m_fFrequency = n.value("frequency", 440.0f);
            note.m_fEndFrequency = n.value("endFrequency", 0.0f);
            note.m_fVolume = n.value("volume", 0.5f);
            note.m_fAttack = n.value("attack", 0.005f);
            note.m_fDecay = n.value("decay", 0.0f);
            note.m_fRelease = n.value("release", 0.05f);
            const float values[] = {note.m_fStart,  note.m_fDuration, note.m_fFrequency, note.m_fEndFrequency,
                                    note.m_fVolume, note.m_fAttack,   note.m_fDecay,     note.m_fRelease};
            for (float v : values)
            {
                // A number too large for a float can arrive as infinity, and it would spoil the
                // length worked out in Render.
                if (!Finite(v) || v < 0.0f)
                {
                    return fail("note values must be numbers of at least 0");
                }
            }
            // Half the sample rate is the highest frequency the samples can carry: at 44100, a
            // note of 22050 passes and 22051 is refused.
            if (note.m_fStart + note.m_fDuration > MAX_SECONDS ||
                note.m_fFrequency > 0.5f * static_cast<float>(rate))
            {
                return fail("a note is too long or too high");
            }
            notes.push_back(note);
        }
        return Render(std::move(name), notes, rate, gain);
    }
    catch (const nlohmann::json::exception& e)
    {
        return fail(e.what());
    }
}
