// Costs of the object model: per-frame dispatch, delayed calls, routines, scene wake, cloning.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

// The override is present but does nothing, so a frame's time is the cost of reaching 10,000
// components rather than of work done in them.
class Empty : public Behaviour<Empty> {
public:
    void update() override {}
};

class Idle : public Behaviour<Idle> {
public:
    // Registers Ping under the string that the delayed-call benchmarks pass to invoke and
    // invokeRepeating; the two names must match.
    static void reflect(Reflector<Idle>& r) { r.method("Ping", &Idle::Ping); }
    void Ping() { ++pings; }
    // Never finishes: each resumption loops straight to the next wait, so the number of waiting
    // routines stays constant over the whole run.
    Routine Sleep() {
        for (;;)
            co_await NextFrame{};
    }
    int pings = 0;
};

class Wired : public Behaviour<Wired> {
public:
    Ref<GameObject> other;
    Ref<Wired> peer;
    float value = 1;
};

// One frame of 10,000 active components whose per-frame step is empty.
void BM_Frame10kEmptyUpdates(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    for (int i = 0; i < 10000; ++i)
        e.createObject("o").addComponent<Empty>();
    // One untimed frame first, so that work done only on a first frame stays out of the
    // measurement. The other frame benchmarks here do the same.
    e.frame(1.0f / 30);
    for (auto _ : state)
        e.frame(1.0f / 30);
}
BENCHMARK(BM_Frame10kEmptyUpdates)->Unit(benchmark::kMillisecond);

// A frame with 10,000 delayed calls pending (none due).
void BM_Frame10kPendingCalls(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    Idle& idle = e.createObject("o").addComponent<Idle>();
    // The earliest call is due after a million seconds, some 30 million frames of 1/30 s, so none
    // fires during the run. Adding i gives each call its own due time.
    for (int i = 0; i < 10000; ++i)
        idle.invoke("Ping", 1e6f + float(i));
    e.frame(1.0f / 30);
    for (auto _ : state)
        e.frame(1.0f / 30);
}
BENCHMARK(BM_Frame10kPendingCalls)->Unit(benchmark::kMillisecond);

// A frame in which 10,000 repeating delayed calls all fall due and run.
void BM_Frame10kDueCalls(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    Idle& idle = e.createObject("o").addComponent<Idle>();
    // The period equals the frame step, so the calls come due again on each frame; a longer period
    // would leave frames with nothing to run.
    for (int i = 0; i < 10000; ++i)
        idle.invokeRepeating("Ping", 0, 1.0f / 30);
    e.frame(1.0f / 30);
    for (auto _ : state)
        e.frame(1.0f / 30);
}
BENCHMARK(BM_Frame10kDueCalls)->Unit(benchmark::kMillisecond);

// A frame that resumes 10,000 routines waiting one frame each.
void BM_Frame10kRoutinesResumed(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    // 100 components with 100 routines each make the 10,000.
    for (int i = 0; i < 100; ++i) {
        Idle& idle = e.createObject("o").addComponent<Idle>();
        for (int k = 0; k < 100; ++k)
            idle.startRoutine(idle.Sleep());
    }
    e.frame(1.0f / 30);
    for (auto _ : state)
        e.frame(1.0f / 30);
}
BENCHMARK(BM_Frame10kRoutinesResumed)->Unit(benchmark::kMillisecond);

// Building and waking a scene of 5,000 objects (one component each, 50 roots of 100).
void BM_Scene5kBuiltAndWoken(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    // Only registers the builder; the objects are made when the timed loop loads the scene by
    // name. Each root has 99 direct children, and 50 * (1 + 99) gives 5,000 objects.
    e.scenes().add("Big", [](Scene& s) {
        for (int r = 0; r < 50; ++r) {
            GameObject& root = s.create("root");
            for (int c = 0; c < 99; ++c)
                s.create("c", &root).addComponent<Empty>();
            root.addComponent<Empty>();
        }
    });
    for (auto _ : state)
        e.loadSceneNow("Big");
}
BENCHMARK(BM_Scene5kBuiltAndWoken)->Unit(benchmark::kMillisecond);

// Cloning a 50-object template carrying 100 components with cross references.
void BM_Clone50ObjectTemplate(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    GameObject& tpl = e.activeScene()->createTemplate("tpl");
    GameObject* last = &tpl;
    // Every seventh part hangs from the root and the others from the part before, giving seven
    // chains of seven: parts 0 to 6 form the first, and part 7 starts the second.
    for (int i = 0; i < 49; ++i)
        last = &e.activeScene()->create("part", i % 7 ? last : &tpl);
    // Walks the hierarchy with an explicit stack, starting at the root, and puts two components on
    // each of the 50 objects. Each one refers to the root, so every clone has 100 references into
    // its own template to deal with.
    std::vector<GameObject*> stack{&tpl};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (int k = 0; k < 2; ++k) {
            Wired& w = g->addComponent<Wired>();
            w.other = &tpl;
        }
        for (size_t i = 0; i < g->childCount(); ++i)
            stack.push_back(g->child(i));
    }
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(&e.instantiate(tpl));
        // Clones are removed in batches with the clock stopped, which bounds the number alive
        // without timing their destruction. The equality test relies on the list being emptied
        // here.
        if (made.size() == 256) {
            state.PauseTiming();
            for (GameObject* g : made)
                e.destroy(*g);
            // A frame of zero length lets pending destruction be carried out before timing
            // resumes, without advancing game time.
            e.frame(0);
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Clone50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
