// VehicleAudio driving its engine and tyre-squeal sources on the null audio backend.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/object.hpp"
#include "engine/vehicle/vehicle_audio.hpp"
#include "tests/engine/vehicle/vehicle_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipSynth;
using engine::Vector3;
using engine::VehicleAudio;

// Adds a null-backend audio system to the vehicle world, so sources advance and report their state
// without a sound device.
class VehicleAudioTest : public VehicleWorld {
protected:
    void SetUp() override {
        VehicleWorld::SetUp();
        audio_ = std::make_unique<AudioSystem>(AudioSystem::Options{AudioSystem::Backend::Null});
        // The runtime is handed a raw pointer while the fixture keeps ownership.
        runtime().AddSystem(audio_.get());
    }

    void TearDown() override {
        // The system is unregistered before it is freed, as the runtime would otherwise be left
        // with a dangling pointer. The base fixture goes last because runtime() comes from it.
        runtime().RemoveSystem(audio_.get());
        audio_.reset();
        VehicleWorld::TearDown();
    }

    /// Runs up to `seconds` of frames with the car's inputs as they are, until its forward
    /// speed reaches `metresPerSecond`; true when it did.
    bool DriveUntilSpeed(const TestCar& car, float metresPerSecond, float seconds) {
        const int frames = static_cast<int>(seconds * kFps);
        return UpdateUntil(frames, [&] { return car.controller->speed() >= metresPerSecond; });
    }

    // Counts sources on the car object itself as well as on its children: configured ones sit on
    // the object, while those the behaviour makes are parented to it.
    static int AudioSourcesOn(const TestCar& car) {
        return static_cast<int>(car.object->GetComponentsInChildren<AudioSource>(true).size());
    }

    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(VehicleAudioTest, EngineLoopPlaysAndItsPitchRisesWithSpeedUnderThrottle) {
    TestCar car = MakeCar(engine::VehicleSetup::ClassB(), Vector3::zero);
    auto* audio = car.object->AddComponent<VehicleAudio>();
    Step(30);
    AudioSource* engine = audio->engineSource.Get();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->transform()->parent(), car.object->transform());
    EXPECT_EQ(engine->clip, ClipSynth::Get(ClipSynth::Sound::EngineLoop));
    EXPECT_TRUE(engine->loop);
    EXPECT_EQ(engine->spatialBlend, 1.0f);
    EXPECT_EQ(engine->state(), AudioSource::State::Playing);
    EXPECT_GT(engine->time(), 0.0f) << "the mixer advances the loop";
    // With no throttle and no speed, pitch and volume must sit at their lower settings; the idle
    // pitch is then the baseline for the climb checked below.
    EXPECT_NEAR(engine->pitch, audio->minEnginePitch, 1e-3f) << "idles at rest";
    EXPECT_NEAR(engine->volume, audio->idleVolume, 1e-3f);
    EXPECT_EQ(audio->tireSource->state(), AudioSource::State::Stopped) << "no squeal at rest";
    const float idlePitch = engine->pitch;

    car.controller->throttleInput = 1.0f;
    float lastPitch = engine->pitch;
    int lastGear = car.controller->gear();
    int pitchDrops = 0;
    // The predicate doubles as a per-frame check: it runs after each update, compares source and
    // behaviour, and ends the run at 25 m/s. Running out of the 20 seconds fails the test.
    ASSERT_TRUE(UpdateUntil(20 * kFps, [&] {
        EXPECT_FLOAT_EQ(engine->pitch, audio->enginePitch());
        EXPECT_EQ(audio->currentGear(), static_cast<float>(car.controller->gear()));
        // An upshift lowers the revs and so the pitch, which is legitimate. Only frames that share
        // a gear with the frame before are compared, and a dip below 1e-4 is ignored as rounding.
        if (car.controller->gear() == lastGear && engine->pitch < lastPitch - 1e-4f) ++pitchDrops;
        lastPitch = engine->pitch;
        lastGear = car.controller->gear();
        return car.controller->speed() >= 25.0f;
    }));
    EXPECT_EQ(pitchDrops, 0) << "within a gear the pitch only climbs under throttle";
    // Confirms that the run really included an upshift; without one the gear condition above would
    // never have been put to use.
    EXPECT_GT(car.controller->gear(), 1);
    EXPECT_GT(engine->pitch, idlePitch + 0.1f);
    EXPECT_NEAR(engine->volume, audio->fullThrottleVolume, 1e-3f);
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(VehicleAudioTest, SquealIsSilentRollingStraightLoudInAHandbrakeTurnAndDisablingStopsBoth) {
    TestCar car = MakeCar(engine::VehicleSetup::ClassB(), Vector3::zero);
    auto* audio = car.object->AddComponent<VehicleAudio>();
    car.controller->throttleInput = 0.7f;
    // The car needs real speed first, since the handbrake turn below must make the rear tyres
    // slide.
    ASSERT_TRUE(DriveUntilSpeed(car, 16.0f, 15.0f));
    car.controller->throttleInput = 0.0f;
    AudioSource* tires = audio->tireSource.Get();
    ASSERT_NE(tires, nullptr);
    // One second of coasting is checked frame by frame, so even a brief chirp would fail.
    for (int frame = 0; frame < kFps; ++frame) {
        Step();
        ASSERT_EQ(audio->tireVolume(), 0.0f) << "rolling straight, frame " << frame;
        ASSERT_FALSE(tires->isPlaying()) << "frame " << frame;
    }

    car.controller->steerInput = 1.0f;
    car.controller->handbrakeInput = 1.0f;
    float loudest = 0.0f;
    // The return value is ignored because `loudest` carries the outcome. Stopping at the first
    // frame above 0.3 also leaves the source sounding for the checks that follow.
    UpdateUntil(2 * kFps, [&] {
        loudest = std::max(loudest, tires->volume);
        return tires->volume > 0.3f;
    });
    EXPECT_GT(loudest, 0.3f) << "the sliding rear screeches";
    EXPECT_TRUE(tires->isPlaying());
    EXPECT_EQ(tires->volume, audio->tireVolume());
    EXPECT_EQ(tires->clip, VehicleAudio::TireSquealClip());
    EXPECT_TRUE(tires->loop);

    AudioSource* engine = audio->engineSource.Get();
    audio->SetEnabled(false);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(tires->isPlaying());
    // The car is still sliding with the handbrake on, so a behaviour that kept updating would have
    // a reason to start the squeal again.
    Step(10);
    EXPECT_FALSE(engine->isPlaying()) << "nothing restarts while disabled";
    EXPECT_FALSE(tires->isPlaying());

    audio->SetEnabled(true);
    // No frame is stepped in between, so enabling has to restart the sources by itself.
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_EQ(audio->engineSource.Get(), engine) << "re-enabling reuses its sources";
    // Two sources in total, one engine and one tyre; a third would mean that enabling had created
    // duplicates.
    EXPECT_EQ(AudioSourcesOn(car), 2);
}

TEST_F(VehicleAudioTest, UsesConfiguredSourcesAndDestroysOnlyTheOnesItMade) {
    TestCar configured = MakeCar(engine::VehicleSetup::ClassB(), Vector3::zero);
    // While the object is inactive both source fields can be filled in before the behaviour comes
    // to life. Assigned afterwards, they could arrive when it has already made its own.
    configured.object->SetActive(false);
    auto* mine = configured.object->AddComponent<AudioSource>();
    mine->clip = ClipSynth::Get(ClipSynth::Sound::Siren);
    // With automatic playback off, the later isPlaying check proves that the behaviour started
    // this source.
    mine->playOnAwake = false;
    auto* blank = configured.object->AddComponent<AudioSource>();
    blank->playOnAwake = false;
    auto* audio = configured.object->AddComponent<VehicleAudio>();
    audio->engineSource = mine;
    audio->tireSource = blank;
    configured.object->SetActive(true);
    Step(5);
    EXPECT_EQ(AudioSourcesOn(configured), 2) << "no sources made beside the configured ones";
    EXPECT_EQ(mine->clip, ClipSynth::Get(ClipSynth::Sound::Siren)) << "a configured clip stays";
    EXPECT_TRUE(mine->isPlaying());
    EXPECT_EQ(blank->clip, VehicleAudio::TireSquealClip()) << "an empty source gets the squeal";
    engine::Object::Destroy(audio);
    // Destroy is followed by a frame so that the removal has taken effect before sources are
    // counted.
    Step();
    EXPECT_EQ(AudioSourcesOn(configured), 2) << "configured sources outlive the behaviour";

    TestCar made = MakeCar(engine::VehicleSetup::ClassB(), Vector3(20.0f, 0.0f, 0.0f));
    auto* madeAudio = made.object->AddComponent<VehicleAudio>();
    Step();
    // The reference is copied out first, because the behaviour that holds it is about to be
    // destroyed. It reads null once its target is gone, which is what the check below uses.
    const engine::Ref<AudioSource> engine = madeAudio->engineSource;
    EXPECT_EQ(AudioSourcesOn(made), 2);
    engine::Object::Destroy(madeAudio);
    Step();
    EXPECT_EQ(engine.Get(), nullptr);
    EXPECT_EQ(AudioSourcesOn(made), 0) << "made sources go with the behaviour";
}

// Sources are still created without a controller, but there are no revs to voice, so the engine
// volume must be zero rather than the idle volume.
TEST_F(VehicleAudioTest, WithoutAControllerTheEngineIsSilent) {
    auto* audio = MakeObject("Speaker")->AddComponent<VehicleAudio>();
    Step(3);
    ASSERT_NE(audio->engineSource.Get(), nullptr);
    EXPECT_EQ(audio->engineSource->volume, 0.0f);
    EXPECT_EQ(audio->engineRpm(), 0.0f);
    EXPECT_FALSE(audio->tireSource->isPlaying());
}

TEST(TireSquealClipTest, IsAShortSharedSeamlessLoop) {
    const std::shared_ptr<engine::AudioClip> clip = VehicleAudio::TireSquealClip();
    ASSERT_NE(clip, nullptr);
    // A second request must return the same pointer, so several cars share one buffer.
    EXPECT_EQ(clip, VehicleAudio::TireSquealClip());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), ClipSynth::kFrequency);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    const auto& samples = clip->samples();
    double energy = 0.0;
    float largestStep = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_LE(std::fabs(samples[i]), 1.0f);
        // Squares are summed in double, as adding many small floats to a growing total would lose
        // precision.
        energy += static_cast<double>(samples[i]) * samples[i];
        if (i > 0) largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
    }
    // Root mean square: a steady level of 0.2 would give 0.2, while near-silence falls below the
    // 0.1 limit.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.1) << "audible";
    // When the clip loops, the last sample is followed by the first. That jump may be no larger
    // than the biggest one between neighbours inside the clip, so it does not stand out.
    EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep) << "no click at the loop point";
}

}  // namespace
