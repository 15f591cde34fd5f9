/*
 * Provokes an ALSA error by opening a device that doesn't exist, and checks that the message is
 * counted and kept while nothing reaches stderr. The test is skipped where the ALSA library can't
 * be loaded.
 */
#include "engine/audio/sound_library_messages.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.hpp"

namespace engine {
namespace {

// snd_pcm_open from alsa/pcm.h, called through dlsym so the test needs no ALSA headers.
using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);

TEST(SoundLibraryMessagesTest, AlsaComplaintsAreCountedNotPrinted) {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        GTEST_SKIP() << "no libasound.so.2 on this machine";
    }
    auto open = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(open, nullptr);
    SoundLibraryMessages::Quiet();
    // Compared as a difference, since the count may already be above zero in this process.
    const int before = SoundLibraryMessages::Count();

    TempDir dir;
    const std::string errFile = (dir / "stderr.txt").string();
    const int saved = dup(STDERR_FILENO);
    const int capture = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Redirects the descriptor itself, which also catches output a C library writes without going
    // through the C++ streams.
    dup2(capture, STDERR_FILENO);
    void* pcm = nullptr;
    const int status = open(&pcm, "sirenline_no_such_device", 0, 0);
    // Restored before the expectations, so the capture file holds only what the open call printed.
    dup2(saved, STDERR_FILENO);
    close(capture);
    close(saved);

    EXPECT_LT(status, 0);
    EXPECT_GT(SoundLibraryMessages::Count(), before);
    EXPECT_NE(SoundLibraryMessages::First().find("ALSA lib "), std::string::npos) << SoundLibraryMessages::First();
    std::ifstream in(errFile);
    std::ostringstream printed;
    printed << in.rdbuf();
    EXPECT_EQ(printed.str(), "");
    // OpenAL Soft's own lines are off unless the user asked for them.
    ASSERT_NE(std::getenv("ALSOFT_LOGLEVEL"), nullptr);
}

}  // namespace
}  // namespace engine
