/*
 * Checks audio playback in two ways: through an OpenAL loopback device, whose rendered samples are
 * measured for loudness, and through a null backend that yields no samples and follows each clip
 * by frame time. A test registers one system with the runtime, starts a source and steps the
 * world, then compares the source's state, position or rendered output. Loopback tests skip
 * themselves when that backend could not be opened. The fixture owns the system while the runtime
 * only gets a raw pointer, so teardown has to unregister it before destroying it.
 */
#include "engine/audio/audio_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Application;
using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipSynth;

// Root mean square, so the sign of the samples does not matter: a wave switching between 0.5 and
// -0.5 gives 0.5. An empty vector gives 0 instead of a division by zero, which means that a
// backend returning no samples also reads as silent.
float Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

class AudioSystemTest : public TestWorld {
protected:
    // Unregisters first, because the runtime would otherwise keep a pointer to a destroyed system,
    // and leaves the base teardown until last because runtime() is still needed here. A test that
    // never opened a system skips the first step.
    void TearDown() override {
        if (system_) runtime().RemoveSystem(system_.get());
        system_.reset();
        TestWorld::TearDown();
    }

    // Call once per test: a second call would destroy the first system without RemoveSystem having
    // run for it. The backend asked for is not guaranteed, so loopback callers check backend() on
    // the result.
    AudioSystem& Open(AudioSystem::Backend backend) {
        AudioSystem::Options options;
        options.backend = backend;
        system_ = std::make_unique<AudioSystem>(options);
        runtime().AddSystem(system_.get());
        return *system_;
    }

    static AudioSource* MakeSource(ClipSynth::Sound sound, bool loop) {
        auto* source = MakeObject("Speaker")->AddComponent<AudioSource>();
        source->clip = ClipSynth::Get(sound);
        source->loop = loop;
        return source;
    }

    std::unique_ptr<AudioSystem> system_;
};

TEST_F(AudioSystemTest, LoopbackRendersTheClipAndSilenceAfterStop) {
    AudioSystem& audio = Open(AudioSystem::Backend::Loopback);
    // Without this guard a fallback to the null backend would pass the silence checks, since Rms
    // of nothing is 0, and fail the loudness ones.
    if (audio.backend() != AudioSystem::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
    // Baseline before any source exists. The silence limit of 1e-4 lies 500 times below the 0.05
    // required of a playing clip, so the two results cannot be confused.
    EXPECT_LT(Rms(audio.RenderSamples(4410)), 1e-4f);

    AudioSource* siren = MakeSource(ClipSynth::Sound::Siren, true);
    siren->Play();
    Step();
    EXPECT_GT(Rms(audio.RenderSamples(4410)), 0.05f);
    EXPECT_TRUE(siren->isPlaying());

    siren->Stop();
    Step();
    EXPECT_LT(Rms(audio.RenderSamples(4410)), 1e-4f);
    EXPECT_FALSE(siren->isPlaying());
}

TEST_F(AudioSystemTest, LoopbackMasterVolumeZeroIsSilentAndPauseHolds) {
    AudioSystem& audio = Open(AudioSystem::Backend::Loopback);
    if (audio.backend() != AudioSystem::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
    AudioSource* engineLoop = MakeSource(ClipSynth::Sound::EngineLoop, true);
    engineLoop->Play();
    Step();
    Application::SetMasterVolume(0.0f);
    // Read without a Step in between: the volume change has to reach the listener at once, not on
    // the next frame.
    EXPECT_FLOAT_EQ(audio.listenerGain(), 0.0f);
    EXPECT_LT(Rms(audio.RenderSamples(4410)), 1e-4f);

    // Full volume comes back before the pause, so the silence measured next can only come from the
    // pause.
    Application::SetMasterVolume(1.0f);
    Application::SetAudioPaused(true);
    EXPECT_TRUE(audio.paused());
    EXPECT_LT(Rms(audio.RenderSamples(4410)), 1e-4f);
    Application::SetAudioPaused(false);
    Step();
    EXPECT_GT(Rms(audio.RenderSamples(4410)), 0.05f);
}

TEST_F(AudioSystemTest, LoopbackClipEndsByItself) {
    // Built by hand because Open sets nothing but the backend, and this test also needs autoRender
    // off so that its own RenderSamples call is what moves the clip forward.
    AudioSystem::Options options;
    options.backend = AudioSystem::Backend::Loopback;
    options.autoRender = false;
    system_ = std::make_unique<AudioSystem>(options);
    runtime().AddSystem(system_.get());
    if (system_->backend() != AudioSystem::Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback device";
    AudioSource* click = MakeSource(ClipSynth::Sound::Click, false);
    click->Play();
    Step();
    EXPECT_TRUE(click->isPlaying());
    system_->RenderSamples(system_->frequency() / 10);  // 0.1 s, longer than the 40 ms click
    // The source is expected to report the end of its clip after this further frame.
    Step();
    EXPECT_FALSE(click->isPlaying());
}

TEST_F(AudioSystemTest, HeadlessUsesTheNullBackend) {
    EXPECT_EQ(Open(AudioSystem::Backend::Auto).backend(), AudioSystem::Backend::Null);
    EXPECT_TRUE(system_->RenderSamples(100).empty());
}

TEST_F(AudioSystemTest, NullBackendTracksPlaybackByFrameTime) {
    Open(AudioSystem::Backend::Null);
    AudioSource* coin = MakeSource(ClipSynth::Sound::CoinChime, false);  // 0.35 s
    coin->Play();
    Step();  // first frame: no time passes
    EXPECT_EQ(coin->state(), AudioSource::State::Playing);
    // Two steps of 0.2 s straddle the clip's end: 0.2 is inside its 0.35 s, 0.4 is past it.
    StepSeconds(0.2f);
    EXPECT_NEAR(coin->time(), 0.2f, 0.02f);
    EXPECT_TRUE(coin->isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(coin->isPlaying());

    AudioSource* siren = MakeSource(ClipSynth::Sound::Siren, true);  // 2 s loop
    siren->pitch = 2.0f;
    siren->Play();
    StepSeconds(1.5f);  // 3 s of clip at double speed
    EXPECT_TRUE(siren->isPlaying());
    // 1.5 s at pitch 2 covers 3 s of clip, and 3 modulo the 2 s loop leaves a position of 1 s.
    EXPECT_NEAR(siren->time(), 1.0f, 0.1f);
}

TEST_F(AudioSystemTest, NullBackendPlayDelayedWaitsForGameTime) {
    Open(AudioSystem::Backend::Null);
    AudioSource* fanfare = MakeSource(ClipSynth::Sound::UnlockFanfare, false);
    Step();
    fanfare->PlayDelayed(0.5f);
    // A source waiting out its delay already counts as playing, so state() is needed to tell
    // Delayed from Playing.
    EXPECT_TRUE(fanfare->isPlaying());
    StepSeconds(0.4f);
    EXPECT_EQ(fanfare->state(), AudioSource::State::Delayed);
    EXPECT_FLOAT_EQ(fanfare->time(), 0.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(fanfare->state(), AudioSource::State::Playing);
    // 0.6 s have passed since the call, 0.5 of them spent waiting, so the clip itself stands at
    // 0.1 s.
    EXPECT_NEAR(fanfare->time(), 0.1f, 0.05f);  // StepSeconds rounds up to whole frames
}

TEST_F(AudioSystemTest, NullBackendPausesHoldPosition) {
    Open(AudioSystem::Backend::Null);
    AudioSource* loop = MakeSource(ClipSynth::Sound::EngineLoop, true);
    loop->Play();
    Step();
    StepSeconds(0.25f);
    loop->Pause();
    const float at = loop->time();
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(loop->time(), at);
    EXPECT_FALSE(loop->isPlaying());
    // The source's own pause is lifted first, so that the next hold is due to the application
    // pause alone.
    loop->UnPause();

    Application::SetPaused(true);  // the whole application in the background
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(loop->time(), at);
    Application::SetPaused(false);
    StepSeconds(0.25f);
    // A plain greater-than is enough because the loop runs for about 0.5 s in total, short of its
    // 1 s length, and so has not wrapped round to a smaller time.
    EXPECT_GT(loop->time(), at);
}

TEST_F(AudioSystemTest, OneShotsAndDisableStop) {
    Open(AudioSystem::Backend::Null);
    AudioSource* source = MakeSource(ClipSynth::Sound::Siren, true);
    source->PlayOneShot(ClipSynth::Get(ClipSynth::Sound::Click));
    source->PlayOneShot(nullptr);
    // The null clip is ignored and not counted. The source plays through its one-shot alone, as
    // Play has not been called yet.
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_TRUE(source->isPlaying());
    Step();
    StepSeconds(0.1f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Taking the clip away while the source is disabled shows that neither enabling it again nor
    // Play can start a source that has nothing to play.
    source->clip = nullptr;
    source->SetEnabled(true);
    source->Play();  // no clip: refused
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
