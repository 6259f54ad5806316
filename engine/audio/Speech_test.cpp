/*
 * Runs real espeak-ng synthesis through an engine with an audio system that needs no device. With
 * Offline output the test pulls the mix itself through render(); with Silent output only engine
 * frames move it on. speak() hands a line to the worker, and the clip joins the mix when poll()
 * runs on the test's thread, either from waitForLine() or from an engine frame. Checks on sound
 * therefore follow one of those two.
 */
#include "engine/audio/Speech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// `audio` is owned by `engine` and is valid only after SetUp().
struct SpeechTest : ::testing::Test {
    Engine engine;
    AudioSystem* audio = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        audio = &engine.addSystem<AudioSystem>(engine,
                                               AudioSystem::Settings{AudioSystem::Output::Offline});
        engine.createObject("Camera").addComponent<AudioListener>();
        // A fatal failure in SetUp() keeps the test body from running. The call also sets the
        // library up, once per process, before the first line is spoken.
        ASSERT_TRUE(audio->speech().available()) << "espeak-ng and its data are installed";
    }
    // Loudest absolute sample over both channels. Each call also moves the mix on by `frames`, so
    // successive calls hear successive stretches of a line.
    float peakOf(int frames) {
        std::vector<float> out(size_t(frames) * 2);
        audio->render(out.data(), frames);
        float p = 0;
        for (float x : out)
            p = std::max(p, std::fabs(x));
        return p;
    }
};

TEST_F(SpeechTest, ALineBecomesAClipOfAPlausibleDuration) {
    Speech& speech = audio->speech();
    // synthesize() works on the calling thread without the worker, so the clip can be examined at
    // once, already resampled to the rate asked for.
    auto line = speech.synthesize("Enemy spotted. Take cover!", audio->outputRate());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->frequency(), audio->outputRate());
    EXPECT_EQ(line->channels(), 1);
    // About 25 letters of English: one to four seconds, and clearly audible.
    EXPECT_GT(line->length(), 1.0f);
    EXPECT_LT(line->length(), 4.0f);
    EXPECT_GT(line->peak(), 0.05f);
    // espeak's sample count varies a little from one call to the next.
    auto again = speech.synthesize("Enemy spotted. Take cover!", audio->outputRate());
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->length(), line->length(), 0.1f * line->length());
    auto longer =
        speech.synthesize("Enemy spotted. Take cover! The convoy leaves the bridge in two minutes.",
                          audio->outputRate());
    ASSERT_TRUE(longer);
    EXPECT_GT(longer->length(), line->length() * 1.5f);
    // Empty text returns null before espeak-ng is reached.
    EXPECT_FALSE(speech.synthesize("", audio->outputRate()));
}

TEST_F(SpeechTest, SpeakingPlaysThroughTheMixerAndANewLineStopsTheOld) {
    Speech& speech = audio->speech();
    speech.speak("Move out.");
    EXPECT_TRUE(speech.isSpeaking());
    // Returns once the worker is idle and poll() has started the clip, so the render that follows
    // has something to hear.
    speech.waitForLine();
    EXPECT_GT(peakOf(24000), 0.01f);
    speech.speak("Hold position.");
    EXPECT_TRUE(speech.isSpeaking());
    speech.waitForLine();
    EXPECT_GT(peakOf(24000), 0.01f);
    // The count is taken after a render and a frame, which gives the stopped voice time to leave
    // the mix.
    engine.frame(1.0f / 30);
    EXPECT_EQ(audio->mixer().voiceCount(), 1) << "the first line was stopped";
    speech.speak("");  // only stops
    EXPECT_FALSE(speech.isSpeaking());
    // The first block after the stop is thrown away; only the next one has to be exactly silent.
    peakOf(64);
    EXPECT_EQ(peakOf(64), 0);
    speech.speak("Go.");
    speech.stop();
    EXPECT_FALSE(speech.isSpeaking());
    // stop() cleared the pending flag, so this returns at once. Should the worker still finish the
    // line, its id no longer matches the current one and the clip is dropped.
    speech.waitForLine();
    EXPECT_EQ(peakOf(64), 0) << "a stopped line never starts";
    // Long lines are cut, not refused; markup is read as text.
    speech.speak(std::string(Speech::kMaxTextBytes + 10, 'a') + "<speak>");
    // The text is 2000 + 10 + 7 = 2017 bytes. speak() cuts and logs it on this thread before
    // handing the job over, so the message is there without waiting.
    EXPECT_TRUE(engine.log().contains("cut to"));
    speech.waitForLine();
    EXPECT_TRUE(speech.isSpeaking());
}

TEST_F(SpeechTest, TheLineIsSaidAtOnceAndHeardOnALaterFrame) {
    Speech& speech = audio->speech();
    speech.speak("Reinforcements are on their way to the bridge.");
    EXPECT_EQ(speech.lastLine(), "Reinforcements are on their way to the bridge.");
    EXPECT_EQ(speech.linesSpoken(), 1);
    EXPECT_TRUE(speech.isSpeaking());
    // Holds however fast the worker is, because only poll() starts a clip and no frame has run
    // yet.
    EXPECT_EQ(audio->mixer().voiceCount(), 0) << "synthesis is off the game thread";
    // The worker's pace is the machine's: frame until the clip joins the mix, bounded.
    for (int i = 0; i < 2000 && audio->mixer().voiceCount() == 0; ++i) {
        // The frame polls for the finished clip. With 5 ms of sleep per turn, 2000 turns allow at
        // least ten seconds before the test gives up.
        engine.frame(1.0f / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(audio->mixer().voiceCount(), 1);
    EXPECT_GT(peakOf(24000), 0.01f);
}

TEST_F(SpeechTest, ANewerLineCancelsAnOlderOneStillInSynthesis) {
    Speech& speech = audio->speech();
    std::string longLine;
    while (longLine.size() < 600)
        longLine += "Hold the road and stop the convoy before it reaches the river. ";
    speech.speak(longLine);
    // If the worker has not taken the long line yet, this job replaces it; if it is already in
    // synthesis, the changed id makes the callback abort at its next chunk. waitForLine() covers
    // both, as it waits for an empty job slot and an idle worker.
    speech.speak("Go.");
    EXPECT_EQ(speech.lastLine(), "Go.");
    EXPECT_EQ(speech.linesSpoken(), 2);
    speech.waitForLine();
    EXPECT_EQ(audio->mixer().voiceCount(), 1);
    // "Go." is well under two seconds; the long line would last half a minute.
    peakOf(2 * audio->outputRate());
    EXPECT_FALSE(speech.isSpeaking());
    // Further frames give poll() the chance to start a leftover clip, which must not exist.
    for (int i = 0; i < 5; ++i)
        engine.frame(1.0f / 30);
    EXPECT_EQ(audio->mixer().voiceCount(), 0) << "the older line never plays";
}

// There is nothing to expect here: the test passes by ending. A destructor that failed to cancel
// would hold it up for the whole synthesis, and one that failed to join would terminate the
// process.
TEST(SpeechShutdown, JoinsWithALineStillInSynthesis) {
    Engine engine;
    engine.log().setEcho(false);
    auto& audio =
        engine.addSystem<AudioSystem>(engine, AudioSystem::Settings{AudioSystem::Output::Silent});
    // 69 copies of the 29-byte sentence make 2001 bytes, just past the limit, so the worker gets a
    // line of the greatest length.
    std::string longLine;
    while (longLine.size() < Speech::kMaxTextBytes)
        longLine += "Keep moving along the ridge. ";
    audio.speech().speak(longLine);
    // The engine goes with the line in work: its destructor must cancel and join.
}

TEST(SpeechHeadless, SynthesisesAndMixesSilentlyUntilTheLineEnds) {
    Engine engine;
    engine.log().setEcho(false);
    auto& audio =
        engine.addSystem<AudioSystem>(engine, AudioSystem::Settings{AudioSystem::Output::Silent});
    audio.speech().speak("Affirmative.");
    ASSERT_TRUE(audio.speech().isSpeaking());
    audio.speech().waitForLine();
    int frames = 0;
    // Nobody pulls samples here, so the frames alone must play the line out. The bound of 300
    // frames, ten seconds, keeps a line that never ends from hanging the test.
    while (audio.speech().isSpeaking() && frames < 300) {
        engine.frame(1.0f / 30);
        ++frames;
    }
    // At 30 frames a second the limits are a third of a second and five seconds.
    EXPECT_GT(frames, 10);  // about a second of speech
    EXPECT_LT(frames, 150);
}

}  // namespace
}  // namespace engine
