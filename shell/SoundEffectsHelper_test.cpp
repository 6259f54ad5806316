#include "shell/SoundEffectsHelper.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "enemies/EnemyAI.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"

namespace game {
namespace {

/// A facade with every voice clip and the click, in the game world (silent mix).
struct SoundEffectsTest : content::testing::GameTest {
    engine::Engine& e = engine;
    engine::AudioSystem* audio = e.system<engine::AudioSystem>();
    SoundEffectsHelper* fx = nullptr;

    void SetUp() override {
        frameTime = 0.1f;
        engine::GameObject& g = e.createObject("SoundEffects");
        g.setActive(false);
        auto& src = g.addComponent<engine::AudioSource>();
        src.playOnAwake = false;
        fx = &g.addComponent<SoundEffectsHelper>();
        fx->audioSource = &src;
        auto cue = [](int i) { return engine::synth::voiceCue(i); };
        fx->GetDown = cue(0);
        fx->GoThere = cue(1);
        fx->CircleParameter = cue(2);
        fx->OpenFire = cue(3);
        fx->ButtonClick = engine::synth::click();
        g.setActive(true);
    }
    int voices() { return audio->mixer().voiceCount(); }
};

TEST(SoundEffectsVolume, VoiceVolumeBandsMeetWithoutGaps) {
    struct Case {
        float d, scale;
    } cases[] = {{0, 1},          {19.99f, 1},  {20, 0.5f},    {25, 0.5f}, {25.5f, 0.4f},
                 {26, 0.4f},      {30, 0.4f},   {30.5f, 0.3f}, {31, 0.3f}, {35, 0.3f},
                 {35.01f, 0.15f}, {500, 0.15f}, {-3, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SoundEffectsHelper::voiceVolume(c.d), c.scale) << c.d;
    EXPECT_FLOAT_EQ(SoundEffectsHelper::voiceVolume(std::nanf("")), 0.15f);
}

TEST_F(SoundEffectsTest, PlainEffectsPlayOnceOrTwiceWithMusicOn) {
    fx->ButtonClickSoundEffect();
    EXPECT_EQ(voices(), 1);
    e.prefs().setInt(pref::kMusic, 1);
    fx->ButtonClickSoundEffect();
    EXPECT_EQ(voices(), 3);  // the source's one-shot and the positional copy
    e.prefs().setInt(pref::kMusic, 2);
    fx->ButtonClickSoundEffect();
    EXPECT_EQ(voices(), 4);
    fx->Die1Effect();  // an unassigned clip plays nothing
    EXPECT_EQ(voices(), 4);
}

TEST_F(SoundEffectsTest, VoiceRotationAcrossReopenedChannel) {
    const int expectedNext[] = {1, 2, 3, 0, 1};  // GetDown, GoThere, CircleParameter, OpenFire
    for (int next : expectedNext) {
        int before = voices();
        fx->DifferentEnemySound();
        EXPECT_EQ(voices(), before + 1);
        EXPECT_FALSE(fx->EnemySounds);
        EXPECT_EQ(fx->random, next);
        seconds(4.5f);  // every reopen pause is over
        EXPECT_TRUE(fx->EnemySounds);
    }
}

TEST_F(SoundEffectsTest, ClosedChannelRequestsPushTheReopenBack) {
    fx->GetDownEffect();  // heard; random 0 -> 1, reopens after 2 s
    EXPECT_FALSE(fx->EnemySounds);
    seconds(1.0f);
    int before = voices();
    fx->GetDownEffect();  // not heard, but restarts the pause (3 s for random 1)
    EXPECT_EQ(voices(), before);
    EXPECT_EQ(fx->random, 2);
    seconds(2.0f);
    EXPECT_FALSE(fx->EnemySounds);  // 3 s have not passed since the second request
    seconds(1.2f);
    EXPECT_TRUE(fx->EnemySounds);
    // While closed, DifferentEnemySound does nothing at all.
    fx->EnemySounds = false;
    fx->DifferentEnemySound();
    EXPECT_EQ(fx->random, 2);
}

TEST_F(SoundEffectsTest, AttackCallsComeAtMostOnceIn25Seconds) {
    fx->DifferentEnemySound2();
    EXPECT_FALSE(EnemyAI::AttackingSound);
    seconds(24.8f);
    EXPECT_FALSE(EnemyAI::AttackingSound);
    seconds(0.4f);
    EXPECT_TRUE(EnemyAI::AttackingSound);
}

}  // namespace
}  // namespace game
