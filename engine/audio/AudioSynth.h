#pragma once
// A small synthesiser, so the game makes its own sounds: notes of simple wave shapes with a pitch
// sweep and an envelope (linear attack, optional exponential decay, linear release), mixed into
// one mono clip. The same description always gives the same samples (the noise is seeded).
//
// JSON form: {"sampleRate": 44100, "gain": 1.0,
//             "notes": [{"wave": "sine"|"square"|"triangle"|"saw"|"noise", "start": 0,
//                        "duration": 0.1, "frequency": 440, "endFrequency": 880, "volume": 0.5,
//                        "attack": 0.005, "decay": 0, "release": 0.05}]}
// Every field but "duration" has the default shown ("endFrequency" defaults to "frequency", "decay"
// 0 means none). At most MAX_NOTES notes and MAX_SECONDS seconds.

#include "engine/audio/AudioClip.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioSynth
{
public:
    static constexpr int MAX_NOTES = 256;
    static constexpr float MAX_SECONDS = 30.0f;
    static constexpr int DEFAULT_RATE = 44100;

    enum class eWave
    {
        SINE,
        SQUARE,
        TRIANGLE,
        SAW,
        NOISE,
    };

    struct Note
    {
        eWave m_Wave = eWave::SINE;
        float m_fStart = 0.0f;    // seconds into the clip
        float m_fDuration = 0.1f; // seconds, release included
        float m_fFrequency = 440.0f;
        float m_fEndFrequency = 0.0f; // 0: no sweep
        float m_fVolume = 0.5f;
        float m_fAttack = 0.005f;
        float m_fDecay = 0.0f; // seconds for the level to fall to about a third; 0: none
        float m_fRelease = 0.05f;
    };

    // Mixes notes into a clip (hard-limited to full scale); the mixing waits until the samples are
    // first asked for.
    static std::shared_ptr<AudioClip> Render(std::string name, std::span<const Note> notes,
                                             int sampleRate = DEFAULT_RATE, float gain = 1.0f);
    // One note; several notes struck together; a burst of noise.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds,
                                           eWave wave = eWave::SINE, float volume = 0.5f);
    static std::shared_ptr<AudioClip> Chord(std::string name, std::span<const float> frequencies,
                                            float seconds, eWave wave = eWave::SINE, float volume = 0.3f);
    static std::shared_ptr<AudioClip> NoiseBurst(std::string name, float seconds, float volume = 0.4f);

    // Reads the JSON form; none, with an error line, when it is malformed.
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& json, std::string name);

private:
    static std::vector<std::int16_t> Mix(std::span<const Note> notes, std::size_t frames, int sampleRate,
                                         float gain);
};
