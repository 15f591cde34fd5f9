#pragma once

#include <string>

namespace engine {

/// Keeps the sound libraries' own complaints off the terminal. Without a sound card, opening the
/// default output makes ALSA print some eight "ALSA lib ..." lines and OpenAL Soft an "AL lib: (EE)"
/// line on stderr before the audio layer falls back to silence; the player can do nothing about
/// them. ALSA's lines are counted instead (the first one kept for the log), and OpenAL Soft's log
/// level is set to none unless ALSOFT_LOGLEVEL is already set (set it to 3 to see them again).
class SoundLibraryMessages {
public:
    /// Installs the quieting, once per process; call on the main thread before the first OpenAL
    /// call. Without libasound.so.2 only the OpenAL Soft setting applies.
    static void Quiet();
    /// ALSA messages caught since `Quiet` (any thread may add to it).
    static int Count();
    /// The first ALSA message caught, as ALSA would have printed it; empty when none was.
    static std::string First();
};

}  // namespace engine
