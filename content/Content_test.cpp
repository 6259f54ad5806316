// Every registered scene, built and run for two simulated seconds with the modules a headless
// run installs: the log holds no warning or error, save the lines a scene gives on purpose, and
// a scene with the on-foot rig has its object pool. A new scene is checked by being registered.
#include "content/Content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/PlayerWeapons.h"
#include "combat/YoltObjectPool.h"
#include "content/testing/GameWorld.h"

namespace content {
namespace {

constexpr float kSeconds = 2;  ///< simulated, at a headless run's frame

/// A line a scene writes on purpose at warning level or above; it must then appear.
struct Expected {
    const char* scene;
    const char* line;  ///< a part of the line
};
/// None today: every scene runs its first two seconds quietly.
const std::vector<Expected> kExpected = {};

std::vector<std::string> problems(const engine::Log& log) {
    std::vector<std::string> out;
    for (const engine::Log::Line& l : log.last(engine::Log::kRingLines))
        if (l.level >= engine::Log::Level::Warning)
            out.push_back(std::string(engine::Log::levelName(l.level)) + ": " + l.text);
    return out;
}

std::vector<std::string> registeredScenes() {
    engine::SceneRegistry registry;
    registerScenes(registry);
    return registry.names();
}

TEST(SceneRegistry, HoldsTheScenes) {
    EXPECT_FALSE(registeredScenes().empty());
}

// One test a scene, so that the slow ones run side by side.
class SceneSmoke : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneSmoke, RunsTwoSecondsWithoutAWarning) {
    const std::string& name = GetParam();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("kestrel-smoke-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::vector<std::string> lines;
    {
        content::testing::GameWorld w;
        registerScenes(w.engine.scenes());
        w.engine.prefs().open(dir / "prefs.db");  // the scene from a first run
        ASSERT_TRUE(w.engine.loadSceneNow(name));
        w.seconds(kSeconds);
        // The on-foot rig's shells, marks, pooled sounds and grenades come from the pool.
        if (const auto* inv = game::PlayerWeapons::Instance.get();
            inv && inv->gameObject().activeInHierarchy()) {
            EXPECT_TRUE(game::YoltObjectPool::instance) << "a rig without its object pool";
        }
        w.engine.shutdown();
        lines = problems(w.engine.log());
    }
    for (const Expected& x : kExpected) {
        if (name != x.scene) continue;
        auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(x.line) != std::string::npos;
        });
        if (it == lines.end()) {
            ADD_FAILURE() << "expected a line with '" << x.line << "'";
            continue;
        }
        lines.erase(it);
    }
    for (const std::string& l : lines)
        ADD_FAILURE() << l;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneSmoke, ::testing::ValuesIn(registeredScenes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param;
                             for (char& c : id)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return id;
                         });

}  // namespace
}  // namespace content
