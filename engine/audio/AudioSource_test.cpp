/*
 * Checks sources by rendering an offline mixer and reading the samples, so sound time moves by
 * rendered frames and not by a real clock. Clips hold one constant value, which makes an output
 * sample equal to the total gain. Engine frames and rendering are separate here: frame() carries
 * changed settings to the voices, and level() then advances the sound. A change to a playing voice
 * therefore takes a frame, one block for the gains to glide, and a second block to measure.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// At this rate 0.01 s is 480 frames, the basis of the frame counts below.
constexpr int kSourceRate = 48000;

// A mono clip with every sample equal to `value`, so what is heard does not depend on the position
// in the clip.
std::shared_ptr<const AudioClip> constant(float value, float seconds) {
    return std::make_shared<AudioClip>("dc", 1, kSourceRate,
                                       std::vector<float>(size_t(seconds * kSourceRate), value));
}

/// An engine with an offline mixer, a listener at the origin facing +Z and one source.
struct AudioSourceTest : ::testing::Test {
    Engine engine;
    AudioSystem* audio = nullptr;
    AudioListener* ears = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        engine.log().setEcho(false);
        audio = &engine.addSystem<AudioSystem>(engine,
                                               AudioSystem::Settings{AudioSystem::Output::Offline});
        ears = &engine.createObject("Camera").addComponent<AudioListener>();
        source = &engine.createObject("Speaker").addComponent<AudioSource>();
        source->clip = constant(1, 1);
    }
    void frame() { engine.frame(1.0f / 30); }
    /// Renders `frames` frames; returns the last frame's left and right.
    std::pair<float, float> level(int frames = 64) {
        std::vector<float> out(size_t(frames) * 2);
        audio->render(out.data(), frames);
        // The last frame of the block is measured because a gain change has finished gliding by
        // then.
        return {out[out.size() - 2], out.back()};
    }
    /// Frames rendered until the first sound.
    int onset(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        audio->render(out.data(), frames);
        // Looks at the left channel alone, which is enough for the centred sounds it is used on.
        for (int i = 0; i < frames; ++i)
            if (out[size_t(i) * 2] != 0) return i;
        return -1;
    }
};

TEST_F(AudioSourceTest, VolumeAndRolloffAtKnownDistances) {
    struct Case {
        AudioRolloffMode mode;
        float minDistance, maxDistance, distance, blend, expected;
    };
    const auto kLog = AudioRolloffMode::Logarithmic;
    const auto kLinear = AudioRolloffMode::Linear;
    // Columns: mode, minimum, maximum, distance, blend, expected gain. At blend 0.5 and 2 m the
    // positional half gives 0.5 * 0.5 and the 2D half 0.5, hence 0.75; at blend 0 the distance has
    // no effect.
    const Case cases[] = {
        {kLog, 1, 500, 0.5f, 1, 1},     {kLog, 1, 500, 2, 1, 0.5f},
        {kLog, 1, 500, 10, 1, 0.1f},    {kLog, 2, 500, 8, 1, 0.25f},
        {kLog, 1, 50, 1000, 1, 0.02f},  {kLinear, 1, 11, 6, 1, 0.5f},
        {kLinear, 1, 11, 0.5f, 1, 1},   {kLinear, 1, 11, 11, 1, 0},
        {kLinear, 1, 11, 40, 1, 0},     {kLinear, 2, 4, 3.5f, 1, 0.25f},
        {kLog, 1, 500, 2, 0.5f, 0.75f}, {kLinear, 1, 11, 40, 0, 1},
    };
    source->volume = 0.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "min " << c.minDistance << " max " << c.maxDistance
                                          << " at " << c.distance << " blend " << c.blend);
        source->rolloffMode = c.mode;
        source->minDistance = c.minDistance;
        source->maxDistance = c.maxDistance;
        source->spatialBlend = c.blend;
        source->transform().setPosition({0, 0, c.distance});  // straight ahead: no pan
        EXPECT_NEAR(source->attenuation(c.distance) * c.blend + (1 - c.blend), c.expected, 1e-5);
        // Playing anew starts a voice with the current settings, so one block is enough here, with
        // no frame and no glide.
        source->play();
        auto [l, r] = level();
        EXPECT_NEAR(l, 0.8f * c.expected, 1e-5);
        EXPECT_NEAR(r, 0.8f * c.expected, 1e-5);
    }
    source->mute = true;
    frame();
    level();  // the change glides over one block
    EXPECT_EQ(level().first, 0);
}

TEST_F(AudioSourceTest, PositionAndPanStereoSetTheSides) {
    source->spatialBlend = 1;
    source->minDistance = 10;  // no fading: only the side matters
    source->transform().setPosition({3, 0, 0});
    source->play();
    auto [l, r] = level();
    EXPECT_NEAR(r, 1, 1e-5);
    // Directly to the side, the near channel stays at full level and the far one loses the pan
    // width.
    EXPECT_NEAR(l, 1 - AudioSystem::kSpatialPanWidth, 1e-5);
    ears->transform().setEulerAngles({0, 180, 0});  // turned round: the source is on the left
    frame();
    level();
    std::tie(l, r) = level();
    EXPECT_NEAR(l, 1, 1e-5);
    EXPECT_NEAR(r, 1 - AudioSystem::kSpatialPanWidth, 1e-5);

    source->spatialBlend = 0;
    source->panStereo = -0.5f;
    frame();
    level();
    std::tie(l, r) = level();
    EXPECT_NEAR(l, 1, 1e-5);
    // A pan of -0.5 leaves the left at full level and lowers the right to 1 - 0.5.
    EXPECT_NEAR(r, 0.5f, 1e-5);
}

TEST_F(AudioSourceTest, ListenerVolumeAndTheListenerThatHears) {
    source->play();
    audio->setListenerVolume(0.5f);
    frame();
    level();
    EXPECT_NEAR(level().first, 0.5f, 1e-5);
    source->ignoreListenerVolume = true;
    frame();
    level();
    EXPECT_NEAR(level().first, 1, 1e-5);
    source->ignoreListenerVolume = false;
    audio->setListenerVolume(NAN);
    // A volume that is not a number becomes silence.
    EXPECT_EQ(audio->listenerVolume(), 0);
    audio->setListenerVolume(1);

    // The listener enabled last hears; with none enabled, nothing is heard.
    source->spatialBlend = 1;
    source->transform().setPosition({0, 0, 4});
    auto& far = engine.createObject("Far").addComponent<AudioListener>();
    far.transform().setPosition({0, 0, -4});
    EXPECT_EQ(audio->listener(), &far);
    frame();
    level();
    // The far listener is 8 m from the source, so the default logarithmic rolloff with minimum 1
    // gives 1 / 8; the camera, at 4 m, gives 1 / 4 once it hears again.
    EXPECT_NEAR(level().first, 0.125f, 1e-5);
    far.setEnabled(false);
    EXPECT_EQ(audio->listener(), ears);
    frame();
    level();
    EXPECT_NEAR(level().first, 0.25f, 1e-5);
    ears->gameObject().setActive(false);
    EXPECT_EQ(audio->listener(), nullptr);
    frame();
    level();
    EXPECT_EQ(level().first, 0);
    EXPECT_TRUE(source->isPlaying()) << "unheard sources still play";
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    auto& menu = engine.createObject("Menu").addComponent<AudioSource>();
    menu.clip = constant(0.5f, 1);
    menu.ignoreListenerPause = true;
    source->play();
    menu.play();
    level(4800);
    audio->setListenerPaused(true);
    EXPECT_NEAR(level(4800).first, 0.5f, 1e-5) << "only the menu sound";
    // The source stopped at 4800 frames (0.1 s), while the menu sound ran through both blocks to
    // 0.2 s.
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    EXPECT_NEAR(menu.time(), 0.2f, 1e-3);
    source->playOneShot(constant(0.25f, 1));  // started while paused: waits
    EXPECT_NEAR(level().first, 0.5f, 1e-5);
    audio->setListenerPaused(false);
    // 1 + 0.5 + 0.25: clip, menu sound and the one-shot that waited. The offline mix is not
    // limited to 1; that clamp sits in the audio device's callback.
    EXPECT_NEAR(level().first, 1.75f, 1e-5);
    EXPECT_NEAR(source->time(), 0.1f + 64.0f / kSourceRate, 1e-5);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndSumOnTopOfTheClip) {
    source->volume = 0.5f;
    source->play();
    auto shot = constant(0.25f, 0.01f);
    source->playOneShot(shot);
    source->playOneShot(shot);
    source->playOneShot(shot, 0.5f);
    // Each part is the clip's level times the source's 0.5, and the last one-shot is halved again
    // by its own scale.
    EXPECT_NEAR(level().first, 0.5f + 0.125f + 0.125f + 0.0625f, 1e-5);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(level().first, 0) << "stop silences the one-shots too";

    source->playOneShot(shot, 2);  // 1 / volume: full level whatever the source's volume
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(level().first, 0.25f, 1e-5);
    // The one-shot lasts 480 frames and 64 have been rendered, so this block carries it past its
    // end.
    level(480);
    frame();
    EXPECT_FALSE(source->isPlaying()) << "the one-shot has ended";
}

TEST_F(AudioSourceTest, PlayScheduledStartsOnTheSampleOfTheClock) {
    // Rendering drives the audio clock, so the scheduled time below is not a whole block from
    // zero.
    level(1000);
    const double now = audio->dspTime();
    EXPECT_NEAR(now, 1000.0 / kSourceRate, 1e-12);
    source->playScheduled(now + 0.01);
    EXPECT_TRUE(source->isPlaying()) << "scheduled counts as playing";
    // 0.01 s is 480 frames after the current clock, and onset() counts from there.
    EXPECT_EQ(onset(2048), 480);
    source->setScheduledEndTime(audio->dspTime() + 0.005);
    std::vector<float> out(1024 * 2);
    audio->render(out.data(), 1024);
    // 0.005 s is 240 frames, so frame 239 is the last heard and 240 is silent. The index is
    // doubled because the output is interleaved stereo.
    EXPECT_NE(out[239 * 2], 0);
    EXPECT_EQ(out[240 * 2], 0);
    frame();
    EXPECT_FALSE(source->isPlaying());

    source->playScheduled(0);  // in the past: at once
    EXPECT_EQ(onset(16), 0);
    source->playScheduled(NAN);
    EXPECT_TRUE(engine.log().contains("not a number"));
}

TEST_F(AudioSourceTest, PauseTimeAndStop) {
    source->play();
    level(4800);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_EQ(level(4800).first, 0);
    // Frames rendered while paused do not move the position.
    EXPECT_NEAR(source->time(), 0.1f, 1e-4);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    source->setTime(0.5f);
    level(480);
    // 0.5 s plus 480 frames, which are 0.01 s.
    EXPECT_NEAR(source->time(), 0.51f, 1e-4);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(source->clipLength(), 1);

    source->setTime(0.25f);  // while stopped: where the next play starts
    source->play();
    level(480);
    EXPECT_NEAR(source->time(), 0.26f, 1e-4);
    source->setTime(-1);
    EXPECT_TRUE(engine.log().contains("time -1 refused"));
}

TEST_F(AudioSourceTest, LoopingAndPitch) {
    source->clip = constant(1, 0.01f);
    source->loop = true;
    source->play();
    // Ten passes of the 480-frame clip.
    level(4800);
    frame();
    EXPECT_TRUE(source->isPlaying());
    source->loop = false;
    // The frame hands the changed loop flag to the voice; without it the clip would go on looping.
    // The 480 frames that follow cover whatever is left of a pass.
    frame();
    level(480);
    frame();
    EXPECT_FALSE(source->isPlaying()) << "ends at the end of the current pass";

    source->clip = constant(1, 0.1f);
    source->pitch = 2;
    source->play();
    // The clip has 4800 frames and lasts 2400 at pitch 2, so it still plays after 2300 and has
    // ended after 2500.
    level(2300);
    frame();
    EXPECT_TRUE(source->isPlaying());
    level(200);
    frame();
    EXPECT_FALSE(source->isPlaying()) << "0.1 s at double speed lasts 0.05 s";
}

TEST_F(AudioSourceTest, MissingClipsAndDisabledSourcesAreNoOps) {
    source->clip = nullptr;
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(engine.log().contains("play without a clip"));
    source->playOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->clip = constant(1, 1);
    // The clip itself is valid, so the call passes the common check and it is the scale that is
    // refused.
    source->playOneShot(source->clip, NAN);
    EXPECT_TRUE(engine.log().contains("volume scale NaN refused"));
    source->setEnabled(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(engine.log().contains("play ignored, the source is not enabled"));
    EXPECT_EQ(level().first, 0);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
    source->play();
    // Switching the object off disables the source, which stops its voices at once, without
    // waiting for a frame.
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(level().first, 0);
    source->gameObject().setActive(true);  // playOnAwake: plays again
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(level().first, 1, 1e-5);
    source->playOnAwake = false;
    // Disabled and enabled again with playOnAwake off, the source must stay silent: the earlier
    // playback is not resumed.
    source->setEnabled(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ClonesCopyTheSettingsAndPlayOnTheirOwn) {
    source->volume = 0.5f;
    source->loop = true;
    source->play();
    // The clone copies the settings but gets empty playback state, so it shares no voice with the
    // original and plays because playOnAwake is on.
    GameObject& copy = engine.instantiate(source->gameObject());
    auto* twin = copy.getComponent<AudioSource>();
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->volume, 0.5f);
    EXPECT_TRUE(twin->loop);
    EXPECT_TRUE(twin->isPlaying()) << "played on awake";
    // Two voices at volume 0.5 add up to 1; stopping the original leaves the twin's 0.5.
    EXPECT_NEAR(level().first, 1, 1e-5);
    source->stop();
    EXPECT_TRUE(twin->isPlaying());
    EXPECT_NEAR(level().first, 0.5f, 1e-5);
    engine.destroy(copy);
    // A frame passes before the check, so that the destroyed clone is gone when the silence is
    // measured.
    frame();
    EXPECT_EQ(level().first, 0);
}

}  // namespace
}  // namespace engine
