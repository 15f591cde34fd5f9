#include "app/game_host.hpp"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/car_choice.hpp"
#include "app/content_location.hpp"
#include "app/frame_times.hpp"
#include "app/district_watch.hpp"
#include "app/session_probe.hpp"
#include "app/session_report.hpp"
#include "content/car_templates.hpp"
#include "app/build_identity.hpp"
#include "app/replay_run.hpp"
#include "game/replay/replay_library.hpp"
#include "game/replay/replay_watch.hpp"
#include "content/content_check.hpp"
#include "content/content_registry.hpp"
#include "content/launch_car.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_controls_system.hpp"
#include "engine/math/random.hpp"
#include "engine/navigation/nav_crowd_system.hpp"
#include "engine/navigation/nav_mesh_builder.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/platform/window.hpp"
#include "engine/platform/window_system.hpp"
#include "engine/prefs/data_folder_lock.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/online/photon_manager.hpp"
#include "game/ai/pedestrian.hpp"
#include "game/gameplay/gameplay.hpp"

namespace app {
namespace {

// A signal handler may portably do little more than write an object of this type, so the handler
// only sets the flag and RunFrames polls it between frames.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) { stopSignal = 1; }

// What one run did, for --report and --bench.
struct RunSummary {
    std::uint64_t frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    int seed = 0;
    bool paused = false;
    SessionProbe probe;
    FrameTimes frameTimes;
    DistrictWatch districts;
    double longestFrameMs = 0.0;
    // Pedestrians walking the city when the frames stopped.
    int pedestrians = 0;
    /// The name the run's recording was saved under, empty when none was.
    std::string savedReplay;
};

// Active pedestrians (walking or pausing between walks) in every loaded scene.
int CountPedestrians() {
    int count = 0;
    for (const game::Pedestrian* walker : engine::GameObject::FindObjectsOfType<game::Pedestrian>()) {
        count += walker->isActiveAndEnabled() ? 1 : 0;
    }
    return count;
}

// The mask keeps the low 31 bits of the microsecond count, so the seed fits a 32-bit int and is
// never negative.
int SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(now).count() & 0x7fffffff);
}

// " (see <log>)" when the log file is open, so the pointer never leads to a file that is not there.
std::string SeeTheLog() {
    return engine::Log::FileOpen() ? " (see " + engine::Log::FilePath() + ")" : std::string();
}

bool OpenSaves(const std::filesystem::path& folder) {
    engine::PrefsStore::Opening opening = engine::PrefsStore::TryOpen(folder / engine::PrefsStore::kFileName);
    if (opening.failure == engine::PrefsStore::Failure::NewerVersion) {
        std::cerr << "sirenline: the saves in " << folder.string()
                  << " come from a newer version of sirenline; this version cannot use them and leaves them "
                     "unchanged. Run the newer version, or choose another folder with --data-dir\n";
        return false;
    }
    if (!opening.store) {
        std::cerr << "sirenline: cannot open the save store in " << folder.string() << " (" << opening.detail
                  << ")" << SeeTheLog() << "; nothing in it was changed. Choose another folder with --data-dir\n";
        return false;
    }
    engine::PlayerPrefs::Use(std::move(opening.store));
    return true;
}

std::unique_ptr<engine::Window> OpenWindow(const LaunchOptions& options) {
    if (options.headless) {
        return std::make_unique<engine::NullWindow>();
    }
    std::string error;
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = options.vsync;
    auto window = engine::OpenSdlWindow(windowOptions, &error);
    if (!window) {
        std::cerr << "sirenline: " << error << ".\n"
                  << "Without a display, run headless, for example: "
                     "./play --headless --mode thief --autopilot --seconds 10\n";
        return nullptr;
    }
    window->SetFrameCapture(!options.screenshot.empty());
    return window;
}

// Sends the game to the background for one second of game clock and brings it back, as a
// phone would when the player switches apps; headless runs use it to test save-on-pause.
class PauseSimulation {
public:
    explicit PauseSimulation(std::optional<double> at) : at_(at) {}
    // Switches at most once per call, so at least one frame runs paused even if the clock jumps
    // past both moments. With at_ = 5, the first call at or after 5 s pauses and a later call at
    // or after 6 s resumes; done_ then prevents a second round.
    void Update(double now, RunSummary& summary) {
        if (!at_) {
            return;
        }
        if (!paused_ && !done_ && now >= *at_) {
            engine::Application::SetPaused(true);
            paused_ = true;
            summary.paused = true;
        } else if (paused_ && now >= *at_ + 1.0) {
            engine::Application::SetPaused(false);
            paused_ = false;
            done_ = true;
        }
    }

private:
    std::optional<double> at_;
    bool paused_ = false;
    bool done_ = false;
};

void RunFrames(engine::Runtime& runtime, const LaunchOptions& options, RunSummary& summary, ReplayRun* replay) {
    PauseSimulation pause(options.headless ? options.simulatePause : std::nullopt);
    const double limit = options.seconds.value_or(options.bench ? 60.0 : -1.0);
    const auto wallStart = std::chrono::steady_clock::now();
    auto lastFrameEnd = wallStart;
    bool sessionReady = false;
    const double clockStart = runtime.clock().Now();
    // A room runs on the wall clock: a headless player keeps pace with the others instead of
    // running its virtual clock ahead of them.
    const bool realTime = options.headless && !options.bench && options.mode == "multiplayer";
    bool roomPortShown = false;
    while (!engine::Application::QuitRequested()) {
        const double elapsed = runtime.clock().Now() - clockStart;
        if ((limit >= 0.0 && elapsed >= limit) || (replay != nullptr && replay->Finished())) {
            break;
        }
        if (game::ReplayWatch::Pending()) {
            if (replay != nullptr && replay->Playing()) {
                // Already watching: the replay goes on.
                (void)game::ReplayWatch::Take();
                (void)game::ReplayWatch::TakeFile();
            } else {
                engine::LogInfo("run: the player asked to watch the replay; the session ends here");
                break;
            }
        }
        if (stopSignal != 0) {
            engine::LogInfo("run: stop signal received");
            engine::Application::Quit();
            break;
        }
        pause.Update(elapsed, summary);
        if (replay != nullptr && replay->Paused()) {
            replay->Idle();
            continue;
        }
        runtime.Frame();
        // The window presents at the end of the frame, so this is the time between presents.
        const auto frameEnd = std::chrono::steady_clock::now();
        const double frameMs = std::chrono::duration<double, std::milli>(frameEnd - lastFrameEnd).count();
        summary.frameTimes.Add(frameMs);
        summary.longestFrameMs = std::max(summary.longestFrameMs, frameMs);
        lastFrameEnd = frameEnd;
        if (realTime) {
            const double ahead = (runtime.clock().Now() - clockStart) -
                                 std::chrono::duration<double>(frameEnd - wallStart).count();
            if (ahead > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
            }
        }
        summary.probe.Sample(engine::Time::deltaTime);
        if (!roomPortShown && summary.probe.embeddedRoomPort() != 0) {
            // On stderr: stdout carries only the --report line.
            roomPortShown = true;
            std::cerr << "sirenline: multiplayer room server on UDP port " << summary.probe.embeddedRoomPort()
                      << "; another game joins with --mode multiplayer --server HOST:"
                      << summary.probe.embeddedRoomPort() << "\n";
        }
        summary.districts.Sample(frameMs);
        if (!sessionReady && summary.probe.sessionReady()) {
            // The start-up cost up to the session's first playable frame, for the log.
            sessionReady = true;
            engine::LogInfo("run: first frame of the {} session with its city, {:.0f} ms into the run",
                            summary.probe.sessionMode(),
                            std::chrono::duration<double, std::milli>(frameEnd - wallStart).count());
        }
    }
    engine::LogInfo("run: frame times p50 {:.2f} ms, p99 {:.2f} ms over {} frames{}",
                    summary.frameTimes.Percentile(0.5), summary.frameTimes.Percentile(0.99),
                    summary.frameTimes.count(), options.headless ? " (headless: frame loop passes)" : "");
    summary.pedestrians = CountPedestrians();
    summary.frames = runtime.FramesRun();
    summary.simulatedSeconds = runtime.clock().Now() - clockStart;
    summary.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
}

SessionReport MakeReport(const LaunchOptions& options, const RunSummary& summary) {
    SessionReport report;
    if (!options.mode.empty()) {
        report.mode = options.mode;
    } else if (!summary.probe.sessionMode().empty()) {
        report.mode = summary.probe.sessionMode();
    } else {
        report.mode = options.garage ? "garage" : options.car.empty() ? "menu" : "test_ground";
    }
    report.seed = summary.seed;
    report.simSeconds = summary.simulatedSeconds;
    report.wallSeconds = summary.wallSeconds;
    report.frames = summary.frames;
    summary.probe.Fill(report);
    report.peakRssMb = SessionReport::PeakRssMegabytes();
    report.frameMsP50 = summary.frameTimes.Percentile(0.5);
    report.frameMsP99 = summary.frameTimes.Percentile(0.99);
    report.frameMsMax = summary.longestFrameMs;
    report.streamingFrameMsMax = summary.districts.streamingFrameMsMax();
    report.districtsLoaded = summary.districts.loadsCompleted();
    report.pedestrians = summary.pedestrians;
    if (summary.districts.streamingFrames() > 0) {
        engine::LogInfo("run: {} frames streamed districts, the longest {:.2f} ms; the longest load took {:.0f} ms",
                        summary.districts.streamingFrames(), summary.districts.streamingFrameMsMax(),
                        summary.districts.loadMsMax());
    }
    return report;
}

// The speed figures; on stderr when stdout carries the JSON report.
void PrintBench(const SessionReport& report, bool toStderr) {
    // Guards against division by zero. As an example, 60 simulated seconds in 0.5 wall seconds
    // give a speed of 120.
    const double speed = report.wallSeconds > 0.0 ? report.simSeconds / report.wallSeconds : 0.0;
    std::fprintf(toStderr ? stderr : stdout,
                 "bench: %.1f simulated s in %.3f wall s, %llu frames: %.1f simulated seconds per wall second, "
                 "%.1f car-seconds per wall second (%d cars at the end), peak RSS %.1f MiB\n",
                 report.simSeconds, report.wallSeconds, static_cast<unsigned long long>(report.frames), speed,
                 report.carSecondsPerWallSecond, report.cars, report.peakRssMb);
}

// The catalogue's spelling of --car in `car`; an exit status when the name cannot be used.
std::optional<int> CheckCar(const LaunchOptions& options, const std::filesystem::path& contentData,
                            std::string& car) {
    if (options.car.empty()) {
        return std::nullopt;
    }
    std::string error;
    const auto cars = ReadCatalogueCars(contentData / "game_settings.json", error);
    if (!cars) {
        std::cerr << "sirenline: " << error << "\n";
        return 1;
    }
    const CarChoice choice = ChooseCar(*cars, options.car, options.mode);
    if (!choice.error.empty()) {
        std::cerr << "sirenline: " << choice.error << "\n";
        return 2;
    }
    car = choice.name;
    return std::nullopt;
}

// Builds the runtime, runs the frames and reports; returns the exit status.
int RunSession(const LaunchOptions& options, engine::Window& window, const content::ContentOptions& request,
               RunSummary& summary, ReplayRun* replay) {
    std::unique_ptr<engine::Clock> clock;
    if (replay != nullptr) {
        clock = replay->MakeClock(options.headless, options.varyingSteps);
    } else if (options.headless) {
        clock = std::make_unique<engine::VirtualClock>();
    } else {
        clock = std::make_unique<engine::WallClock>();
    }
    engine::Runtime runtime(std::move(clock));
    std::unique_ptr<engine::Renderer> renderer;
    if (options.headless) {
        renderer = std::make_unique<engine::NullRenderer>();
    } else {
        renderer = std::make_unique<engine::GlRenderer>();
    }
    engine::WindowSystem windowSystem(window);
    engine::InputSystem inputSystem;
    engine::TouchControlsSystem touchControlsSystem;
    engine::UiSystem uiSystem;
    // The content's layers and their collision matrix are set before the physics world exists:
    // a change afterwards makes the world file its colliders again, in another order, which
    // would change the outcome of a seeded run.
    content::DefineContentLayers();
    engine::PhysicsSystem physicsSystem;
    engine::NavCrowdSystem crowdSystem;
    engine::RenderSystem renderSystem(*renderer);
    engine::AudioSystem audioSystem;
    // Events first; then the overlay is built before the renderer draws it over every camera:
    // the on-screen controls' plates, then the UI above them (the button faces are the game
    // canvas's first children, so they sit on their plates, and the instruments and full-screen
    // panels cover both); the window presents at the end of the frame. Physics
    // steps in the fixed steps; walkers move with the crowd at the start of the frame. A
    // bench draws nothing: headless frames go to the null renderer anyway, and drawing
    // changes nothing in the simulation.
    std::vector<engine::RuntimeSystem*> systems{&windowSystem, &inputSystem, &touchControlsSystem, &physicsSystem,
                                                &crowdSystem};
    if (!options.bench) {
        systems.push_back(replay != nullptr ? &replay->Drawn(uiSystem) : &uiSystem);
        systems.push_back(replay != nullptr ? &replay->Drawn(renderSystem) : &renderSystem);
    } else {
        // Nothing fills an overlay that nobody draws.
        engine::Renderer::SetCurrent(nullptr);
        // A bench measures one core, so a bake on a fresh data folder stays on this thread.
        engine::NavMeshBuilder::SetDefaultThreadCount(1);
    }
    systems.push_back(&audioSystem);
    if (replay != nullptr) {
        // Last, so it reads the inputs after every writer and writes them after every reader of the devices.
        systems.push_back(&replay->system());
        if (engine::RuntimeSystem* controls = replay->Controls()) {
            systems.push_back(controls);
            replay->SetIdleSystems({&windowSystem, &inputSystem});
        }
    }
    for (engine::RuntimeSystem* system : systems) {
        runtime.AddSystem(system);
    }

    content::ContentOptions contentOptions = request;
    // The seed in use, drawn or given, so the reported seed replays the run.
    contentOptions.seed = summary.seed;
    content::RegisterContent(contentOptions);
    engine::SceneManager::LoadScene(content::kStartSceneName);

    int status = 0;
    RunFrames(runtime, options, summary, replay);
    if (replay != nullptr) {
        if (const std::string divergence = replay->Divergence(); !divergence.empty()) {
            std::cerr << "sirenline: the replay stopped matching its recording (" << divergence << ")\n";
            status = 1;
        }
        summary.savedReplay = replay->Finish(engine::Application::PersistentDataPath());
    }

    if (!options.screenshot.empty() && !window.SaveScreenshot(options.screenshot)) {
        std::cerr << "sirenline: no screenshot written to " << options.screenshot
                  << SeeTheLog() << "\n";
        status = 1;
    }
    const SessionReport report = MakeReport(options, summary);
    SessionProbe::LogCars();
    if (options.report == "json") {
        std::cout << report.ToJson() << "\n" << std::flush;
    }
    if (options.bench) {
        PrintBench(report, options.report == "json");
    }
    runtime.Shutdown();
    for (engine::RuntimeSystem* system : systems) {
        runtime.RemoveSystem(system);
    }
    content::LaunchCar::RestoreSaved();
    // Shutting down ran the session's last save; a headless caller has no screen to read the
    // warning from, so it learns of the lost progress from the status.
    if (options.headless && game::Gameplay::LastSaveFailed()) {
        std::cerr << "sirenline: the session's progress could not be saved (see the log)\n";
        status = 1;
    }
    return status;
}

// Reads --replay and makes `options` launch what it recorded; the exit status when it cannot play.
std::optional<int> LoadPlayback(LaunchOptions& options, const std::string& build,
                                std::optional<game::ReplayFile>& playback) {
    if (options.replay.empty()) {
        return std::nullopt;
    }
    engine::Expected<game::ReplayFile> loaded = ReplayRun::Load(options.replay, build);
    if (!loaded) {
        std::cerr << "sirenline: cannot play the replay " << options.replay << ": " << loaded.error() << "\n";
        return 2;
    }
    ReplayRun::ApplyLaunch(*loaded, options);
    playback = std::move(*loaded);
    return std::nullopt;
}

// Opens the saves: the player's (and a recording of the session started into a mode), or a
// playback's own. False when the player's saves cannot be opened (said on stderr).
bool OpenStoreAndReplay(const LaunchOptions& options, const std::string& build, const std::filesystem::path& dataDir,
                        int seed, std::optional<game::ReplayFile>& playback, std::unique_ptr<ReplayRun>& replay) {
    if (playback) {
        // The recording's own saves, in memory: a replay changes nothing of the player's.
        engine::PlayerPrefs::Use(ReplayRun::PlaybackStore(*playback));
        replay = ReplayRun::Play(std::move(*playback), !options.headless, options.replayFrom.value_or(0.0));
        return true;
    }
    if (!OpenSaves(dataDir)) {
        return false;
    }
    // A multiplayer session depends on its peers, which no recording of this game holds.
    if (!options.mode.empty() && options.mode != "multiplayer" && !options.simulatePause) {
        LaunchOptions recorded = options;
        recorded.seed = seed;
        replay = ReplayRun::Record(recorded, build, engine::PlayerPrefs::Store());
    }
    return true;
}

// Replaces this process with the replay of the session it just recorded, from `from` seconds.
int WatchReplay(const LaunchOptions& options, const std::filesystem::path& file, double from) {
    std::vector<std::string> words{"/proc/self/exe", "--replay", file.string(), "--replay-from",
                                   std::to_string(from), "--data-dir", engine::Application::PersistentDataPath()};
    if (!options.contentDir.empty()) {
        words.insert(words.end(), {"--content-dir", options.contentDir});
    }
    if (options.fullscreen) {
        words.emplace_back("--fullscreen");
    }
    if (!options.screenshot.empty()) {
        words.insert(words.end(), {"--screenshot", options.screenshot});
    }
    words.insert(words.end(), {"--resolution", std::to_string(options.width) + "x" + std::to_string(options.height)});
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::cerr << "sirenline: cannot open the replay " << file.string() << ": " << std::strerror(errno) << "\n";
    return 1;
}

}  // namespace

int RunGame(const LaunchOptions& given) {
    LaunchOptions options = given;
    // Content and a named car are checked before anything is opened, so a refusal changes nothing.
    const ContentLocation content = ContentLocation::Find(ContentLocation::ForThisProcess(options.contentDir));
    if (!content.error.empty()) {
        std::cerr << "sirenline: " << content.error << "\n";
        return 1;
    }
    if (const std::optional<std::string> problems = content::CheckContent(content.folder / "data")) {
        std::cerr << "sirenline: the content in " << content.folder.string() << " cannot be used:\n"
                  << *problems << "\n";
        return 1;
    }
    // A replay launches what it recorded; one that cannot play is refused before anything opens.
    std::optional<game::ReplayFile> playback;
    const std::string build = BuildIdentity(content.folder / "data");
    if (const std::optional<int> refused = LoadPlayback(options, build, playback)) {
        return *refused;
    }
    content::ContentOptions request;
    request.dataDir = content.folder / "data";
    request.navigationDirs = content.navigation;
    request.mode = options.mode;
    request.autopilot = options.autopilot;
    request.districtTour = options.districtTour;
    request.race = options.race;
    request.raceLevel = options.raceLevel;
    request.challengeTour = options.dev && options.autopilot && options.mode == "challenge" && !options.race;
    request.garage = options.garage;
    // Multiplayer: the dedicated room server named, or one inside the game.
    game::PhotonManager::server.host = options.serverHost;
    if (!options.serverHost.empty()) {
        game::PhotonManager::server.port = static_cast<std::uint16_t>(options.serverPort);
    }
    request.pedestrians = options.pedestrians;
    request.developmentTools = options.dev || engine::Application::IsDevelopmentBuild();
    request.adPreview = options.adPreview;
    if (const std::optional<int> refused = CheckCar(options, request.dataDir, request.car)) {
        return *refused;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    engine::Application::SetHeadless(options.headless);

    std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::PrefsStore::DefaultFolder() : std::filesystem::path(options.dataDir);
    // Absolute, so the saves, caches and log stay where the command was typed whatever changes
    // the working folder later.
    std::error_code ec;
    if (std::filesystem::path full = std::filesystem::absolute(dataDir, ec); !ec) {
        dataDir = std::move(full);
    }
    std::filesystem::create_directories(dataDir, ec);
    // One game per data folder, or two sessions overwrite each other's totals. Kept to the very end,
    // when the store closes.
    engine::DataFolderLock::Attempt folderLock = engine::DataFolderLock::Acquire(dataDir);
    if (!folderLock.lock) {
        std::cerr << "sirenline: " << folderLock.detail << (folderLock.inUse ? "; close it or" : ";")
                  << " choose another folder with --data-dir\n";
        return 1;
    }
    folderLock.lock->HoldUntilExit();
    engine::Application::SetPersistentDataPath(dataDir.string());
    // A bench measures one thread: its few lines are written through instead of by a flusher thread.
    engine::Log::OpenFile((dataDir / "sirenline.log").string(),
                          options.bench ? engine::Log::FileFlush::EveryLine : engine::Log::FileFlush::Background);
    engine::LogInfo("start: sirenline {} data {} content {} headless {}", engine::Application::Version(),
                    dataDir.string(), content.folder.string(), options.headless);
    for (const std::filesystem::path& folder : content.navigation) {
        engine::LogInfo("start: navigation meshes shipped with the game in {}", folder.string());
    }

    RunSummary summary;
    summary.seed = options.seed.value_or(SeedFromClock());
    engine::Random::InitState(summary.seed);

    std::unique_ptr<ReplayRun> replay;
    if (!OpenStoreAndReplay(options, build, dataDir, summary.seed, playback, replay)) {
        return 1;
    }
    std::unique_ptr<engine::Window> window = OpenWindow(options);
    if (!window) {
        return 1;
    }
    const int status = RunSession(options, *window, request, summary, replay.get());
    if (const std::optional<double> from = game::ReplayWatch::Take(); from && !summary.savedReplay.empty()) {
        window.reset();
        engine::Log::Flush();
        return WatchReplay(options, dataDir / "replays" / summary.savedReplay, *from);
    }
    if (const std::string name = game::ReplayWatch::TakeFile(); !name.empty()) {
        // A replay chosen on the menu's replays screen, by its library name.
        const engine::Expected<std::filesystem::path> path = game::ReplayLibrary(dataDir).Path(name);
        if (path) {
            window.reset();
            engine::Log::Flush();
            return WatchReplay(options, *path, 0.0);
        }
        engine::LogWarn("run: cannot watch the replay {}: {}", name, path.error());
    }
    engine::LogInfo("end: {} frames, {:.2f} s simulated", summary.frames, summary.simulatedSeconds);
    engine::Log::Flush();
    return status;
}

}  // namespace app
