#pragma once

#include <memory>

#include "engine/audio/audio_clip.hpp"

namespace engine {

/// The game's sounds, synthesised in code (mono, float): no sound files ship with the game.
class ClipSynth {
public:
    /// Sample rate of the synthesised clips, Hz.
    static constexpr int kFrequency = 44100;

    /// The sounds on offer.
    enum class Sound {
        /// 1 s seamless engine loop: a 60 Hz firing rumble with harmonics; raise the source's
        /// pitch with engine speed.
        EngineLoop,
        /// 2 s seamless two-tone siren loop: 960 Hz and 770 Hz, half a second each, square-ish.
        Siren,
        /// 0.35 s coin chime: two bell tones (B5 then E6) with a fast decay.
        CoinChime,
        /// 0.6 s credits jingle: a rising arpeggio of short plucks.
        Credits,
        /// 1.2 s unlock fanfare: a major triad fanfare ending on a held chord.
        UnlockFanfare,
        /// 40 ms interface click.
        Click
    };

    /// A fresh clip of `sound`.
    static std::shared_ptr<AudioClip> Make(Sound sound);
    /// The shared clip of `sound`, made on first use.
    static std::shared_ptr<AudioClip> Get(Sound sound);
    /// Makes every shared clip now (start-up), so that no frame pays for it later.
    static void SynthesizeAll();
};

}  // namespace engine
