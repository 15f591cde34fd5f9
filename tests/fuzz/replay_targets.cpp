#include "game/replay/replay_file.hpp"
#include "tests/fuzz/fuzz_target.hpp"

#include <string>
#include <vector>

namespace {

// A small recording with every part filled: prefs of each kind, runs of frames, events.
std::vector<std::string> ReplaySeeds() {
    game::ReplayFile file;
    file.build = "sirenline 0.1.0 (fuzz) content 0";
    file.mode = "thief";
    file.car = "Coupe";
    file.autopilot = true;
    file.seed = 42;
    file.prefs = {{"credits", std::int32_t{500}}, {"aid", 0.5f}, {"name", std::string("x\0y", 3)}};
    for (int i = 0; i < 40; ++i) {
        file.frames.push_back({1, i % 7 - 3, 127, 0, i > 30 ? 127 : 0, game::ReplayFrame::kCarPresent});
    }
    file.events = {{0, game::ReplayEvent::Kind::Reseed, -7}, {12, game::ReplayEvent::Kind::TimeScale, 0}};
    const std::string bytes = file.Encode();
    return {bytes, bytes.substr(0, bytes.size() / 2), game::ReplayFile{}.Encode(), "SLRP\x01", ""};
}

}  // namespace

// A replay file from the data folder: it is refused with a reason, or it decodes into values
// within their bounds whose encoding decodes to the same recording.
SIRENLINE_FUZZ_TARGET_SEEDED(ReplayFileDecode, ReplaySeeds) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::Expected<game::ReplayFile> file = game::ReplayFile::Decode(bytes);
    if (!file) {
        FUZZ_CHECK(!file.error().empty());
        return;
    }
    FUZZ_CHECK(file->frames.size() <= game::ReplayFile::kMaxFrames);
    FUZZ_CHECK(file->tickSeconds > 0.0 && file->tickSeconds <= 1.0);
    for (const game::ReplayFrame& frame : file->frames) {
        FUZZ_CHECK(frame.steer >= -127 && frame.steer <= 127 && frame.brake >= 0 && frame.ticks >= 0);
    }
    const engine::Expected<game::ReplayFile> again = game::ReplayFile::Decode(file->Encode());
    FUZZ_CHECK(again.has_value() && *again == *file);
}
