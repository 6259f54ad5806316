/*
 * Exercises the audio system through whole engine frames. The first tests choose the output
 * through SDL_AUDIODRIVER or the settings and watch the clock, including one where a device thread
 * mixes alongside the game loop. The fixture tests use Offline output, where time moves only when
 * level() renders, so exact sample values can be compared. Constant-valued clips make those
 * samples a direct reading of the gains.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Synth.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr int kClipRate = 48000;

// Each sample has the same value, so a rendered sample is that value times the gain, whatever the
// playback position.
std::shared_ptr<const AudioClip> steadyClip(float value, float seconds) {
    return std::make_shared<AudioClip>("dc", 1, kClipRate,
                                       std::vector<float>(size_t(seconds * kClipRate), value));
}

/// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class DriverOverride {
public:
    explicit DriverOverride(const char* driver) {
        // Copied into a string because the pointer from getenv may not survive the setenv that
        // follows.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // A variable that was unset is removed again; leaving it as an empty string would be a
    // different state for later tests.
    ~DriverOverride() {
        if (old_)
            ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

using Output = AudioSystem::Output;

TEST(AudioSystem, HeadlessClockFollowsTheSimulatedFrameTime) {
    // Must precede addSystem, as the constructor reads the variable.
    DriverOverride dummy("dummy");
    Engine engine;
    engine.log().setEcho(false);
    auto& audio = engine.addSystem<AudioSystem>(engine);
    EXPECT_EQ(audio.output(), Output::Silent) << "the dummy driver means a headless run";
    engine.createObject("Camera").addComponent<AudioListener>();
    auto& source = engine.createObject("Speaker").addComponent<AudioSource>();
    source.clip = steadyClip(1, 0.5f);
    source.play();
    // 14 frames of 1/30 s make 0.467 s, just short of the clip's 0.5 s.
    for (int i = 0; i < 14; ++i)
        engine.frame(1.0f / 30);
    EXPECT_NEAR(audio.dspTime(), 14.0 / 30, 1e-4);
    EXPECT_NEAR(source.time(), 14.0f / 30, 1e-4) << "it started in the first frame";
    EXPECT_TRUE(source.isPlaying());
    engine.frame(1.0f / 30);
    EXPECT_FALSE(source.isPlaying()) << "the 0.5 s clip ends in the 15th frame";
    // Frame times that are not whole frames of sound do not drift.
    for (int i = 0; i < 700; ++i)
        engine.frame(1.0f / 70);
    // The 15 frames above gave 0.5 s, and 700 frames of 1/70 s add 10 s. Dropping the fraction of
    // each frame would miss the tolerance.
    EXPECT_NEAR(audio.dspTime(), 0.5 + 10, 1e-4);
}

TEST(AudioSystem, AnUnopenableDeviceFallsBackToSilence) {
    DriverOverride broken("no-such-driver");
    Engine engine;
    engine.log().setEcho(false);
    // Device is requested outright so that opening is really attempted and fails on the unknown
    // driver name.
    auto& audio = engine.addSystem<AudioSystem>(engine, AudioSystem::Settings{Output::Device});
    EXPECT_EQ(audio.output(), Output::Silent);
    EXPECT_TRUE(engine.log().contains("audio: no sound device"));
    engine.frame(0.5f);
    EXPECT_NEAR(audio.dspTime(), 0.5, 1e-4);
}

TEST(AudioSystem, TheDeviceThreadMixesWhileTheGameRuns) {
    DriverOverride dummy("dummy");
    Engine engine;
    engine.log().setEcho(false);
    // Asking for Device overrides the silent choice that Auto makes for "dummy", which gives a
    // real callback thread without sound hardware.
    auto& audio = engine.addSystem<AudioSystem>(engine, AudioSystem::Settings{Output::Device});
    ASSERT_EQ(audio.output(), Output::Device);
    engine.createObject("Camera").addComponent<AudioListener>();
    auto& source = engine.createObject("Speaker").addComponent<AudioSource>();
    source.clip = synth::alarm();
    source.loop = true;
    source.play();
    // The game thread keeps changing what plays while the callback thread mixes it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    // The deadline turns a stalled device thread into a failed expectation instead of an endless
    // loop.
    while (audio.dspTime() < 0.1 && std::chrono::steady_clock::now() < giveUp) {
        source.volume = frames % 2 ? 0.5f : 1.0f;
        // A fresh one-shot on each pass keeps voices crossing between the two threads.
        source.playOneShot(synth::click());
        engine.frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++frames;
    }
    EXPECT_GE(audio.dspTime(), 0.1);
    EXPECT_TRUE(source.isPlaying());
}

struct PointSoundTest : ::testing::Test {
    Engine engine;
    AudioSystem* audio = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        audio = &engine.addSystem<AudioSystem>(engine, AudioSystem::Settings{Output::Offline});
        engine.createObject("Camera").addComponent<AudioListener>();
    }
    // Returns the left sample of the last frame rendered, where a gain glide has reached its
    // target.
    float level(int frames = 64) {
        std::vector<float> out(size_t(frames) * 2);
        audio->render(out.data(), frames);
        return out[out.size() - 2];
    }
};

TEST_F(PointSoundTest, ClipAtPointFadesWithDistanceAndEnds) {
    audio->playClipAtPoint(steadyClip(1, 0.01f), {0, 0, 4}, 0.5f);
    audio->playClipAtPoint(steadyClip(1, 0.01f), {0, 0, 0.5f});
    // At distance 4 with minimum distance 1 the first clip fades to 0.5 / 4; the second lies
    // inside the minimum distance and keeps its full 1, so the sum is 1.125.
    EXPECT_NEAR(level(), 0.5f / 4 + 1, 1e-5);
    // The clips last 480 frames and 64 are already gone, so this render runs past their end.
    level(480);
    EXPECT_EQ(level(), 0);
    engine.frame(1.0f / 30);
    EXPECT_EQ(audio->mixer().voiceCount(), 0) << "ended voices are released";
    audio->playClipAtPoint(nullptr, {});
    EXPECT_TRUE(engine.log().contains("playClipAtPoint without a clip"));
}

TEST_F(PointSoundTest, TwoDimensionalVoicesFollowTheListenerVolumeAndPause) {
    auto v = audio->play2D(steadyClip(1, 1), 0.5f);
    ASSERT_TRUE(v);
    EXPECT_NEAR(level(), 0.5f, 1e-5);
    audio->setListenerVolume(0.5f);
    // The volume setter does not touch the voices; the late frame of this call does.
    engine.frame(1.0f / 30);
    level();
    EXPECT_NEAR(level(), 0.25f, 1e-5);
    audio->setListenerPaused(true);
    // No engine frame is needed here, because pausing refreshes the voices immediately.
    EXPECT_EQ(level(), 0);
    audio->setListenerPaused(false);
    v->stop();
    EXPECT_EQ(level(), 0);
    EXPECT_FALSE(audio->play2D(nullptr));
}

TEST_F(PointSoundTest, ASceneUnloadStopsSoundsPlacedInTheWorld) {
    engine.scenes().add("Other", [](Scene&) {});
    audio->playClipAtPoint(steadyClip(1, 1), {0, 0, 1});
    auto speech = audio->play2D(steadyClip(0.25f, 1));
    engine.loadScene("Other");
    engine.frame(1.0f / 30);
    // The listener went with the old scene: a new one hears what is left.
    engine.createObject("Camera").addComponent<AudioListener>();
    engine.frame(1.0f / 30);
    level();
    // The placed clip would add its full 1 at distance 1, so 0.25 shows that only the 2D voice is
    // left.
    EXPECT_NEAR(level(), 0.25f, 1e-5);
    EXPECT_FALSE(speech->finished());
}

TEST_F(PointSoundTest, DumpShowsTheClockAndTheListener) {
    level(4800);
    Dump dump(engine);
    const auto& a = dump.json()["audio"];
    EXPECT_EQ(a["output"], "offline");
    // The clock counts whole frames, so 4800 frames at 48000 Hz give 0.1 s within a very tight
    // tolerance.
    EXPECT_NEAR(a["dspTime"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ(a["listener"], "Camera");
    EXPECT_EQ(a["speaking"], false);
}

}  // namespace
}  // namespace engine
