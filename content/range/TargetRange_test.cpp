// The target range end to end, in process: the modules as a headless run installs them, the
// scene, and a parsed script that fires from the spawn. The first shot takes "Dummy A"'s head
// under the crosshair, the second "Dummy B"'s chest on the same line once A has fallen; dumps
// show the HUD's points, popup and soldiers left, and the stored currency.
#include "content/range/TargetRange.h"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/GameTest.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Script.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"

namespace content::targetrange {
namespace {

class TargetRangeRun : public content::testing::GameTest {
protected:
    std::vector<nlohmann::json> dumps;

    void run(const std::string& text) {
        registerScenes(engine.scenes());
        engine::ScriptParse script = engine::parseScript(text);
        ASSERT_TRUE(script.ok()) << script.error;
        engine.addSystem<engine::ScriptPlayer>(engine, script.actions);
        ASSERT_TRUE(engine.loadSceneNow(kScene));
    }
    void until(double seconds) {
        GameWorld::until([&] { return engine.time().unscaledTimeAsDouble() >= seconds; }, 60);
    }
    const nlohmann::json& snapshot() { return dumps.emplace_back(engine::Dump(engine).json()); }
    static std::string text(const nlohmann::json& dump, const std::string& path) {
        const auto& t = dump["texts"];
        return t.contains(path) ? t[path].get<std::string>() : "<none>";
    }
};

TEST_F(TargetRangeRun, AHeadShotFromTheSpawnThenAChestShotScoreAndCountTheDummies) {
    run("2.5 button Fire press\n"
        "4.0 button Fire press\n");
    until(3.8);
    const nlohmann::json& a = snapshot();
    EXPECT_EQ(text(a, "HUD Canvas/EnemyLeft"), std::to_string(kDummies - 1));
    EXPECT_EQ(text(a, "HUD Canvas/PointsText"), std::to_string(kHeadPoints));
    EXPECT_EQ(text(a, "HUD Canvas/TextForPointsSpawning"), std::to_string(kHeadPoints) + "+");
    EXPECT_EQ(text(a, "HUD Canvas/HeadShotSplash/Label"), "HEAD SHOT");
    EXPECT_EQ(text(a, "HUD Canvas/GernadeText"), std::to_string(kGrenades));
    until(5.5);
    const nlohmann::json& b = snapshot();
    EXPECT_EQ(text(b, "HUD Canvas/EnemyLeft"), std::to_string(kDummies - 2));
    EXPECT_EQ(text(b, "HUD Canvas/PointsText"), std::to_string(kHeadPoints + kChestPoints));
    EXPECT_EQ(text(b, "HUD Canvas/TextForPointsSpawning"), std::to_string(kChestPoints) + "+");
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(game::pref::kPoints), kHeadPoints + kChestPoints);
    const game::ScorePoints& score = *game::ScorePoints::Instance.get();
    EXPECT_EQ(score.HeadShootCounter, 1);
    EXPECT_EQ(score.ChestShootCounter, 1);
    EXPECT_EQ(score.LevelTotalScore, kHeadPoints + kChestPoints);
}

}  // namespace
}  // namespace content::targetrange
