// The briefing and the orbit camera. The orbit camera's frame in "OrbitYard" once the briefing
// has handed over, the camera turning (target, rotation, zoom, the view-collision ray, the
// write to the real camera); budget 8 us. And the frame that starts a 150-character English
// briefing line: its lookup, the typewriter's restart and the speech, whose synthesis goes to
// the speech worker; budget 10 ms of game thread. The same line unspoken shows what handing
// the line over costs; the synthesis alone is the worker's time, about how late the line is
// heard.
#include <benchmark/benchmark.h>

#include <string>

#include "content/orbit/OrbitYard.h"
#include "content/testing/GameWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "missions/BasicCameraController.h"
#include "missions/DialogueHandling.h"
#include "shell/Localize.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 30;  ///< frames before the briefing is pressed through

struct Yard : content::testing::GameWorld {
    game::DialogueHandling* briefing = nullptr;
    game::BasicCameraController* camera = nullptr;

    Yard() {
        engine.prefs().setInt("LevelSelected", content::orbit::kCarMission);
        content::orbit::registerOrbitYard(engine.scenes());
        engine.loadSceneNow(std::string(content::orbit::kOrbitYard));
        frames(kWarmUp);
        briefing = engine.findObjectOfType<game::DialogueHandling>();
        camera = engine.findObjectOfType<game::BasicCameraController>(true);
    }
};

void BM_OrbitCameraFrame(benchmark::State& state) {
    Yard y;
    if (!y.briefing) {
        state.SkipWithError("no briefing");
        return;
    }
    y.input.each = [](Input& in) { in.setAxis("Mouse X", 0.5f); };
    y.seconds(3);
    y.briefing->NextButton();
    y.briefing->NextButton();
    y.frames(5);
    if (!y.camera || !y.camera->enabled()) {
        state.SkipWithError("the orbit camera did not start");
        return;
    }
    for (auto _ : state) {
        y.camera->UpdateCamera();
        y.camera->ApplyCamera();
    }
}

/// A 150-character English later line for the convoy mission.
std::string convoyLine() {
    std::string line;
    while (line.size() < 150)
        line += "Hold the road and stop the convoy. ";
    line.resize(150);
    return line;
}

/// `spoken`: English, so the line is spoken; otherwise the same line in a language not spoken,
/// which leaves the lookup and the typewriter.
void lineStart(benchmark::State& state, bool spoken) {
    Yard y;
    if (!y.briefing) {
        state.SkipWithError("no briefing");
        return;
    }
    y.seconds(3.2f);
    const std::string line = convoyLine();
    game::Localize::CurrentLanguageStrings->insert_or_assign("levelfot", line);
    y.briefing->Text.assign(3, "");
    if (!spoken) game::Localize::currentLanguage = std::string("German");
    auto& speech = y.engine.system<AudioSystem>()->speech();
    for (auto _ : state) {
        y.briefing->Counter = 0;
        y.briefing->NextButton();  // line 1: lookup, typewriter, speech
    }
    if (spoken && speech.lastLine() != line) state.SkipWithError("the line was not spoken");
}

void BM_BriefingLineStart(benchmark::State& state) {
    lineStart(state, true);
}
void BM_BriefingLineStartUnspoken(benchmark::State& state) {
    lineStart(state, false);
}

/// The worker's share: espeak-ng synthesising the whole line into a clip at the mix rate.
void BM_BriefingLineSynthesis(benchmark::State& state) {
    Yard y;
    auto* audio = y.engine.system<AudioSystem>();
    const std::string line = convoyLine();
    if (!audio->speech().available()) {
        state.SkipWithError("no speech");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(audio->speech().synthesize(line, audio->outputRate()));
}

BENCHMARK(BM_OrbitCameraFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BriefingLineStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BriefingLineSynthesis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BriefingLineStartUnspoken)->Unit(benchmark::kMicrosecond);

}  // namespace
