#include "engine/audio/sound_library_messages.hpp"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// ALSA's error handler type (alsa/error.h), declared here so that building needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

constexpr std::size_t kFirstMessageBytes = 512;

std::atomic<int> messageCount{0};
// Written once, by the first message, before `firstReady` is set.
char firstMessage[kFirstMessageBytes] = {};
std::atomic<bool> firstReady{false};

// Runs on whichever thread ALSA reports from; touches only the atomics and the buffer the first
// call owns.
void CountAlsaMessage(const char* file, int line, const char* function, int /*err*/, const char* fmt, ...) {
    if (messageCount.fetch_add(1, std::memory_order_relaxed) != 0) {
        return;
    }
    const int head = std::snprintf(firstMessage, kFirstMessageBytes, "ALSA lib %s:%d:(%s) ", file != nullptr ? file : "?",
                                   line, function != nullptr ? function : "?");
    if (head > 0 && static_cast<std::size_t>(head) < kFirstMessageBytes && fmt != nullptr) {
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(firstMessage + head, kFirstMessageBytes - static_cast<std::size_t>(head), fmt, args);
        va_end(args);
    }
    firstReady.store(true, std::memory_order_release);
}

}  // namespace

void SoundLibraryMessages::Quiet() {
    static const bool installed = [] {
        // 0 = no OpenAL Soft log lines; read when OpenAL Soft first initialises.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // OpenAL Soft loads the same libasound.so.2, so the handler set here is the one it reaches.
        // The library stays loaded for the rest of the run, as the handler must.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) {
            return false;
        }
        auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler != nullptr && setHandler(&CountAlsaMessage) == 0;
    }();
    (void)installed;
}

int SoundLibraryMessages::Count() { return messageCount.load(std::memory_order_relaxed); }

std::string SoundLibraryMessages::First() {
    return firstReady.load(std::memory_order_acquire) ? std::string(firstMessage) : std::string();
}

}  // namespace engine
