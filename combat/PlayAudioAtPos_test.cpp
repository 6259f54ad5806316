// Pooled positional sounds: settings, the entry freed after the clip, and missing pieces.
#include "combat/PlayAudioAtPos.h"

#include <gtest/gtest.h>

#include "combat/PoolTestWorld.h"
#include "combat/TempAudioTimer.h"
#include "engine/audio/AudioSource.h"

namespace game {
namespace {

// Builds a pool whose entry 0 is the sound template. With `sounds` at 1, every call lands on the
// same object, which the reuse tests need. `withTimer` is read while the level loads, so it must
// be set before loadPool().
class PlayAudioAtPosTest : public testing::PoolTest {
protected:
    bool withTimer = true;
    int sounds = 1;

    void loadPool() {
        registry = [this](engine::Scene& s, YoltObjectPool& p) {
            engine::GameObject& sound = s.createTemplate("Sound");
            sound.addComponent<engine::AudioSource>().playOnAwake = false;
            if (withTimer) sound.addComponent<TempAudioTimer>();
            p.objRegistry = {entry(&sound, sounds)};
        };
        load();
    }
    engine::GameObject* soundObj(int i = 0) {
        return pool().objRegistry[0].pooledObjs[size_t(i)].get();
    }
};

TEST_F(PlayAudioAtPosTest, ASoundPlaysWhereAskedAndFreesItsEntryAfterTheClip) {
    loadPool();
    engine::AudioSource* src =
        PlayAudioAtPos::PlayClipAt(clip(2), {4, 0, 1}, 0.5f, 1, 1.2f, 3, 500);
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(&src->gameObject(), soundObj());
    EXPECT_FLOAT_EQ(src->transform().position().x, 4);
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    EXPECT_FLOAT_EQ(src->spatialBlend, 1);
    EXPECT_FLOAT_EQ(src->pitch, 1.2f);
    EXPECT_FLOAT_EQ(src->minDistance, 3);
    EXPECT_FLOAT_EQ(src->maxDistance, 500);
    // The 2 s clip plays at pitch 1.2, yet the entry is still expected to be active at 1.9 s: the
    // wait goes by the clip's own length, not the shorter time at that pitch.
    seconds(1.9f);
    EXPECT_TRUE(soundObj()->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(soundObj()->activeSelf());
}

TEST_F(PlayAudioAtPosTest, ASecondSoundOnTheSameEntryIsNotCutByTheFirstOnesWait) {
    loadPool();
    PlayAudioAtPos::PlayClipAt(clip(2), {}, 1, 1, 1, 1, 500);
    // The second sound starts at 1.5 s and ends at 3.5 s. The checks fall at 2.5 s, past the first
    // sound's end at 2 s, and at 3.6 s.
    seconds(1.5f);
    PlayAudioAtPos::PlayClipAt(clip(2), {}, 1, 1, 1, 1, 500);
    seconds(1);  // the first sound's wait would have ended here
    EXPECT_TRUE(soundObj()->activeSelf());
    seconds(1.1f);
    EXPECT_FALSE(soundObj()->activeSelf());
}

TEST_F(PlayAudioAtPosTest, AShorterSecondSoundFreesTheEntryWhenItEnds) {
    loadPool();
    PlayAudioAtPos::PlayClipAt(clip(2), {}, 1, 1, 1, 1, 500);
    seconds(0.5f);
    // Started at 0.5 s and 0.5 s long, it ends at 1 s; the checks fall at 0.9 s and 1.1 s.
    PlayAudioAtPos::PlayClipAt(clip(0.5f), {}, 1, 1, 1, 1, 500);
    seconds(0.4f);
    EXPECT_TRUE(soundObj()->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(soundObj()->activeSelf());  // not held on to the first sound's end
}

TEST_F(PlayAudioAtPosTest, MissingPiecesPlayNothing) {
    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(clip(1), {}, 1, 1, 1, 1, 500), nullptr);  // no pool
    withTimer = false;
    loadPool();
    const int before = warnings();
    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(clip(1), {}, 1, 1, 1, 1, 500), nullptr);
    EXPECT_EQ(PlayAudioAtPos::PlayClipAt(clip(1), {}, 1, 1, 1, 1, 500), nullptr);
    // Two failed calls give one warning, and the entry is switched off again after each.
    EXPECT_EQ(warnings() - before, 1);
    EXPECT_FALSE(soundObj()->activeSelf());
}

}  // namespace
}  // namespace game
