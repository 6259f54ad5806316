// Test helper (not part of the library): an engine with silent offline audio and a scene
// holding an object pool whose registry the test fills with templates it builds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/YoltObjectPool.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace game::testing {

class PoolTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30;  ///< s

    engine::Engine engine;
    engine::GameObject* poolObj = nullptr;
    /// Fills the registry (templates made with s.createTemplate) before the scene wakes.
    std::function<void(engine::Scene&, YoltObjectPool&)> registry;

    PoolTest() {
        engine.log().setEcho(false);
        engine::AudioSystem::Settings audio;
        audio.output = engine::AudioSystem::Output::Offline;
        engine.addSystem<engine::AudioSystem>(engine, audio);
    }

    void load() {
        engine.scenes().add("PoolTest", [this](engine::Scene& s) {
            poolObj = &s.create("Pool");
            poolObj->transform().setPosition({0, -50, 0});
            auto& pool = poolObj->addComponent<YoltObjectPool>();
            if (registry) registry(s, pool);
        });
        ASSERT_TRUE(engine.loadSceneNow("PoolTest"));
        engine.frame(kFrame);  // the pool's start makes the copies
    }

    YoltObjectPool& pool() { return *poolObj->getComponent<YoltObjectPool>(); }
    static MultiDimensionalPool entry(engine::GameObject* templ, int size) {
        MultiDimensionalPool e;
        e.templateObj = templ;
        e.poolSize = size;
        return e;
    }
    /// A silent mono clip of `seconds`.
    static std::shared_ptr<const engine::AudioClip> clip(float seconds) {
        return std::make_shared<engine::AudioClip>(
            "silence", 1, 48000, std::vector<float>(size_t(seconds * 48000), 0.f));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    void seconds(float s) { frames(int(s / kFrame + 0.5f)); }
    int warnings() {
        int n = 0;
        for (const auto& l : engine.log().last(engine::Log::kRingLines))
            if (l.level != engine::Log::Level::Info) ++n;
        return n;
    }
};

}  // namespace game::testing
