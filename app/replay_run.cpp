/*
 * Ties one run of the game to either a recorder or a player. Record and Play create the object and
 * route random reseeds through it; MakeClock then builds a tick clock whose source reports to the
 * recorder or reads from the player. In windowed playback that source also calls Pace, which
 * sleeps until the frame's recorded time, and changes of speed, skip or pause drop the pacing
 * anchor so that it is taken afresh. The clock's source holds raw pointers into this object, so
 * the run has to outlive the clock it hands out.
 */
#include "app/replay_run.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/launch_options.hpp"
#include "app/replay_clock.hpp"
#include "app/replay_controls.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/file_text.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/replay/replay_library.hpp"
#include "game/replay/replay_watch.hpp"
#include "game/util/random_helper.hpp"

namespace app {

engine::Expected<game::ReplayFile> ReplayRun::Load(const std::filesystem::path& file, const std::string& build) {
    std::string error;
    const std::optional<std::string> bytes = engine::ReadFileText(file, &error);
    if (!bytes) {
        return engine::Failure{error};
    }
    engine::Expected<game::ReplayFile> decoded = game::ReplayFile::Decode(*bytes);
    if (!decoded) {
        return decoded;
    }
    if (const engine::Expected<void> same = decoded->CheckBuild(build); !same) {
        return engine::Failure{same.error()};
    }
    return decoded;
}

void ReplayRun::ApplyLaunch(const game::ReplayFile& file, LaunchOptions& options) {
    options.mode = file.mode;
    options.car = file.car;
    options.seed = file.seed;
    options.autopilot = file.autopilot;
    options.districtTour = file.districtTour;
    // A negative race stands for no race; Record writes -1 for it.
    options.race = file.race >= 0 ? std::optional<int>(file.race) : std::nullopt;
}

std::unique_ptr<engine::PrefsStore> ReplayRun::PlaybackStore(const game::ReplayFile& file) {
    std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::OpenInMemory();
    for (const game::ReplayPref& pref : file.prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&pref.value)) {
            store->SetInt(pref.key, *i);
        } else if (const auto* f = std::get_if<float>(&pref.value)) {
            store->SetFloat(pref.key, *f);
        } else {
            store->SetString(pref.key, std::get<std::string>(pref.value));
        }
    }
    return store;
}

std::vector<game::ReplayPref> ReplayRun::Snapshot(const engine::PrefsStore& store) {
    std::vector<game::ReplayPref> prefs;
    for (engine::PrefsStore::Entry& entry : store.Entries()) {
        // Entries over a limit are left out whole, not cut short, so a playback store will not
        // hold them either.
        if (entry.key.size() > game::ReplayFile::kMaxShortText || prefs.size() >= game::ReplayFile::kMaxPrefs) {
            continue;
        }
        game::ReplayPref pref{std::move(entry.key), {}};
        if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
            pref.value = *i;
        } else if (const auto* f = std::get_if<float>(&entry.value)) {
            pref.value = *f;
        } else {
            std::string& text = std::get<std::string>(entry.value);
            if (text.size() > game::ReplayFile::kMaxPrefText) {
                continue;
            }
            pref.value = std::move(text);
        }
        prefs.push_back(std::move(pref));
    }
    return prefs;
}

std::unique_ptr<ReplayRun> ReplayRun::Record(const LaunchOptions& options, const std::string& build,
                                             const engine::PrefsStore& store) {
    game::ReplayFile header;
    header.build = build;
    header.mode = options.mode;
    header.car = options.car;
    header.autopilot = options.autopilot;
    header.districtTour = options.districtTour;
    header.race = options.race.value_or(-1);
    header.seed = options.seed.value_or(0);
    header.prefs = Snapshot(store);
    std::unique_ptr<ReplayRun> run(new ReplayRun());
    run->recorder_ = std::make_unique<ReplayRecorder>(std::move(header));
    ReplayRecorder* recorder = run->recorder_.get();
    // The filter keeps a raw pointer to the recorder, so it has to be removed before the recorder
    // goes; Finish and the destructor both do that.
    game::RandomHelper::SetSeedFilter([recorder](int drawn) { return recorder->Reseeded(drawn); });
    return run;
}

namespace {

// Forwards every hook of a system but its Render while `skipping` says so.
class GatedSystem : public engine::RuntimeSystem {
public:
    // Both references are borrowed: the wrapped system and the run have to outlive the gate.
    GatedSystem(engine::RuntimeSystem& inner, const ReplayRun& run) : inner_(inner), run_(run) {}
    void PollInput() override { inner_.PollInput(); }
    void PhysicsStep(float dt) override { inner_.PhysicsStep(dt); }
    void Render() override {
        // Only drawing is left out. Input, physics and end-of-frame work still run, because the
        // skipped frames must bring the simulation to the state the recording had at the start
        // point.
        if (!run_.Skipping()) {
            inner_.Render();
        }
    }
    void EndFrame() override { inner_.EndFrame(); }

private:
    engine::RuntimeSystem& inner_;
    const ReplayRun& run_;
};

}  // namespace

engine::RuntimeSystem& ReplayRun::Drawn(engine::RuntimeSystem& system) {
    // A recording, or a playback with no start offset, gets its system back unwrapped.
    if (!player_ || from_ <= 0.0) {
        return system;
    }
    // Each gate is its own allocation, so references returned earlier stay valid when the vector
    // grows.
    gates_.push_back(std::make_unique<GatedSystem>(system, *this));
    return *gates_.back();
}

bool ReplayRun::Skipping() const { return player_ && clock_ != nullptr && clock_->Now() < from_; }

std::unique_ptr<ReplayRun> ReplayRun::Play(game::ReplayFile file, bool windowed, double fromSeconds) {
    std::unique_ptr<ReplayRun> run(new ReplayRun());
    // An infinite start would keep Skipping true for good, so a non-finite value plays from the
    // beginning.
    run->from_ = std::isfinite(fromSeconds) ? std::max(0.0, fromSeconds) : 0.0;
    // Has to be read before the file is moved into the player below.
    run->tickSeconds_ = file.tickSeconds;
    run->windowed_ = windowed;
    run->player_ = std::make_unique<ReplayPlayer>(std::move(file));
    ReplayPlayer* player = run->player_.get();
    game::RandomHelper::SetSeedFilter([player](int drawn) { return player->Reseed(drawn); });
    return run;
}

// The destructor body runs before the members are destroyed, so the filter is gone before the
// recorder or player it points to.
ReplayRun::~ReplayRun() { game::RandomHelper::SetSeedFilter({}); }

void ReplayRun::Pace(double due) {
    // Frames before the start point are not waited for, which lets a skip run as fast as the
    // machine allows.
    if (due < from_) {
        return;
    }
    const double wall = inner_->Now();
    if (!anchored_) {
        // Paced from the moment a skip ended or the speed changed.
        anchored_ = true;
        wallAnchor_ = wall;
        dueAnchor_ = due;
        return;
    }
    // Recorded time since the anchor, scaled by the speed, gives the wall time to aim for.
    // Anchored at wall 10 s and recorded 4 s with speed 2, a frame due at 5 s is aimed at wall
    // 10.5 s; at wall 10.3 s the wait is 0.2 s.
    const double wait = wallAnchor_ + (due - dueAnchor_) / speed_ - wall;
    // A lag of up to half a second matches neither branch: the frame goes out at once and the
    // following ones make up the time.
    if (wait > 0.0 && wait < 2.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    } else if (wait < -0.5) {
        // Far behind (a slow machine): catch up from here instead of racing.
        anchored_ = false;
    }
}

void ReplayRun::SetSpeed(double speed) {
    // The lower bound also keeps the division in Pace away from zero. The anchor is dropped
    // because the new speed would otherwise be applied to the time already played since it was
    // set.
    speed_ = std::clamp(speed, 0.05, 4.0);
    anchored_ = false;
}

void ReplayRun::SkipAhead(double seconds) {
    if (clock_ != nullptr) {
        // The later target wins, so a new skip never shortens a running one: at 10 s played with a
        // target of 30 s, skipping 5 s leaves 30 s.
        from_ = std::max(from_, clock_->Now() + seconds);
        anchored_ = false;
    }
}

double ReplayRun::PlayedSeconds() const { return clock_ != nullptr ? clock_->Now() : 0.0; }

void ReplayRun::SetPaused(bool paused) {
    paused_ = paused;
    // The wall clock runs on during a pause; with the old anchor the playback would see itself as
    // late by that whole time.
    anchored_ = false;
}

void ReplayRun::SetIdleSystems(std::vector<engine::RuntimeSystem*> systems) { idleSystems_ = std::move(systems); }

engine::RuntimeSystem* ReplayRun::Controls() { return controls_.get(); }

void ReplayRun::Idle() {
    // The idle systems poll first, so that the controls polled after them act on the current
    // events and keys.
    for (engine::RuntimeSystem* system : idleSystems_) {
        system->PollInput();
    }
    if (controls_) {
        controls_->PollInput();
    }
    for (engine::RuntimeSystem* system : idleSystems_) {
        system->EndFrame();
    }
    // Keeps the paused loop from spinning; it makes for roughly 60 passes a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

std::unique_ptr<engine::Clock> ReplayRun::MakeClock(bool headless, bool varying) {
    if (player_) {
        ReplayPlayer* player = player_.get();
        if (!windowed_) {
            auto clock = std::make_unique<TickClock>(tickSeconds_, [player] { return player->NextTicks(); });
            // The caller owns the clock and this is only a view of it, so Skipping, SkipAhead and
            // PlayedSeconds may be called only while that clock lives.
            clock_ = clock.get();
            return clock;
        }
        // A window shows the recording at its own pace: each frame waits for its recorded time.
        inner_ = std::make_unique<engine::WallClock>();
        // The real source needs a pointer to the clock itself, so the clock is first made with a
        // source of 0 ticks and given the real one below.
        auto clock = std::make_unique<TickClock>(tickSeconds_, [] { return 0; });
        clock_ = clock.get();
        controls_ = std::make_unique<ReplayControls>(*this);
        TickClock* self = clock.get();
        clock->SetSource([this, player, self] {
            const std::int32_t ticks = player->NextTicks();
            // The total does not yet include this frame's ticks, so they are added to get the
            // recorded time at its end: with 1/240 s ticks, 480 played and 4 to come, the frame is
            // due at 484/240, about 2.02 s.
            Pace(static_cast<double>(self->totalTicks() + ticks) * tickSeconds_);
            return ticks;
        });
        return clock;
    }
    ReplayRecorder* recorder = recorder_.get();
    std::unique_ptr<TickClock> clock;
    if (headless && !varying) {
        tickSeconds_ = engine::VirtualClock::kDefaultFrameStep;
        // Each frame lasts exactly one tick here, and the tick is the virtual clock's default
        // step.
        clock = std::make_unique<TickClock>(tickSeconds_, [recorder] {
            recorder->FrameTicks(1);
            return 1;
        });
    } else if (headless) {
        tickSeconds_ = kWindowTick;
        clock = std::make_unique<TickClock>(
            tickSeconds_, [recorder, next = TickClock::Varying(static_cast<std::uint32_t>(
                                          recorder->file().seed))]() mutable {
                const std::int32_t ticks = next();
                recorder->FrameTicks(ticks);
                return ticks;
            });
    } else {
        tickSeconds_ = kWindowTick;
        inner_ = std::make_unique<engine::WallClock>();
        clock = std::make_unique<TickClock>(tickSeconds_, [] { return 0; });
        // Following takes the clock it will drive, so that clock has to exist before its source
        // does.
        TickClock::TickSource follow = TickClock::Following(*inner_, tickSeconds_, *clock);
        clock->SetSource([recorder, follow] {
            const std::int32_t ticks = follow();
            recorder->FrameTicks(ticks);
            return ticks;
        });
    }
    return clock;
}

engine::RuntimeSystem& ReplayRun::system() {
    if (player_) {
        return *player_;
    }
    return *recorder_;
}

bool ReplayRun::Finished() const { return player_ && player_->Finished(); }

std::string ReplayRun::Divergence() const { return player_ ? player_->divergence() : std::string(); }

std::string ReplayRun::Finish(const std::filesystem::path& dataFolder) {
    // Removed before anything else, for a playback too, so reseeds drawn after this point no
    // longer reach the recorder or player.
    game::RandomHelper::SetSeedFilter({});
    if (!recorder_ || finished_) {
        return {};
    }
    // Set before saving, so a second call returns an empty name even when the first one failed.
    finished_ = true;
    game::ReplayFile file = recorder_->file();
    // The header was filled before MakeClock chose the tick length, so it is put in only now.
    file.tickSeconds = tickSeconds_;
    const game::ReplayLibrary library(dataFolder);
    engine::Expected<std::string> saved = library.Save(file);
    if (!saved) {
        engine::LogWarn("replay: the session's recording was not saved: {}", saved.error());
        return {};
    }
    if (game::ReplayWatch::TakeKeep()) {
        // A failed Keep costs only the keeping: the recording is already saved, and its first name
        // is the one returned.
        if (engine::Expected<std::string> kept = library.Keep(*saved); kept) {
            saved = std::move(kept);
        } else {
            engine::LogWarn("replay: the session's recording could not be kept: {}", kept.error());
        }
    }
    engine::LogInfo("replay: saved {} ({} frames, {:.1f} s, {} bytes)", saved.value(), file.frames.size(),
                    file.Seconds(), file.Encode().size());
    return saved.value();
}

}  // namespace app
