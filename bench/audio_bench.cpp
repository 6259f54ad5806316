// Costs of the audio mixer: 32 voices into one 20 ms block (goal: under 0.2 ms), and the
// audio module's frame with 32 positional sources mixed headless.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

constexpr int kVoices = 32;
// Integer division: a mixer rate that is not a multiple of 50 would round the block down to
// slightly under 20 ms.
constexpr int kBlockFrames = Mixer::kDefaultRate / 50;  // 20 ms

// One second of a sawtooth, with rate * 2 samples because both channels share the buffer. The ramp
// repeats every 200 samples, from -0.5 at i = 0 to 0.495 at i = 199. The cast to int comes before
// the subtraction, since an unsigned i % 200 - 100 would wrap for the lower half.
std::shared_ptr<const AudioClip> stereoClip() {
    std::vector<float> s(size_t(Mixer::kDefaultRate) * 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = float(int(i % 200) - 100) / 200.0f;
    return std::make_shared<AudioClip>("stereo", 2, Mixer::kDefaultRate, std::move(s));
}

/// 32 looping voices: mono and stereo clips, at 1x or at varied pitches.
void mixVoices(benchmark::State& state, bool variedPitch) {
    Mixer mixer;
    const std::shared_ptr<const AudioClip> clips[] = {
        synth::musicLoop(), synth::alarm(), stereoClip(), synth::shot(synth::Weapon::Rifle)};
    std::vector<std::shared_ptr<Voice>> voices;
    for (int i = 0; i < kVoices; ++i) {
        // Voices take the four clips in turn, so eight voices share each clip's samples.
        auto v = std::make_shared<Voice>(clips[i % 4]);
        // The benchmark renders for far longer than a clip lasts; without looping, voices would
        // run out and later blocks would mix fewer than 32.
        v->setLoop(true);
        v->setGains(0.5f, 0.25f);
        // Pitches rise evenly with the index: 0.8 for voice 0, 1.0 for voice 16, 1.1875 for voice
        // 31.
        if (variedPitch) v->setPitch(0.8f + 0.4f * float(i) / kVoices);
        mixer.start(v);
        voices.push_back(v);
    }
    // Allocated once outside the timed loop, so that only the rendering is measured.
    std::vector<float> out(size_t(kBlockFrames) * Mixer::kChannels);
    for (auto _ : state) {
        mixer.render(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one frame of one voice, so a block counts 32 * kBlockFrames items.
    state.SetItemsProcessed(state.iterations() * kVoices * kBlockFrames);
}

void BM_Mix32VoicesInto20ms(benchmark::State& state) {
    mixVoices(state, false);
}
BENCHMARK(BM_Mix32VoicesInto20ms)->Unit(benchmark::kMicrosecond);

void BM_Mix32VoicesInto20msVariedPitch(benchmark::State& state) {
    mixVoices(state, true);
}
BENCHMARK(BM_Mix32VoicesInto20msVariedPitch)->Unit(benchmark::kMicrosecond);

/// One engine frame of 1/30 s: 32 moving positional sources, gains, and the headless mix.
void BM_AudioFrame32Sources(benchmark::State& state) {
    Engine engine;
    engine.log().setEcho(false);
    engine.addSystem<AudioSystem>(engine, AudioSystem::Settings{AudioSystem::Output::Silent});
    engine.createObject("Camera").addComponent<AudioListener>();
    auto clip = synth::alarm();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kVoices; ++i) {
        auto& s = engine.createObject("Speaker").addComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1;
        s.transform().setPosition({float(i), 0, 5});
        s.play();
        sources.push_back(&s);
    }
    float x = 0;
    for (auto _ : state) {
        // Every source is sent to the same point, which moves 1 cm along x each frame, so no frame
        // repeats the previous positions.
        x += 0.01f;
        for (AudioSource* s : sources)
            s->transform().setPosition({x, 0, 5});
        engine.frame(1.0f / 30);
    }
}
BENCHMARK(BM_AudioFrame32Sources)->Unit(benchmark::kMicrosecond);

}  // namespace
