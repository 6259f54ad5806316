#include "enemies/EnemySightSphere.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

class SightPickTest : public content::testing::GameTest {
protected:
    engine::GameObject* watcher = nullptr;
    EnemySightSphere* sphere = nullptr;
    CharacterStats *ahead = nullptr, *behind = nullptr, *aside = nullptr, *wide = nullptr;
    engine::Ref<CharacterStats> gone;

    void SetUp() override {
        auto character = [](engine::Scene& s, const char* name, const engine::Vec3& at) {
            engine::GameObject& g = s.create(name);
            g.transform().setPosition(at);
            return &g.addComponent<CharacterStats>();
        };
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            watcher = &s.create("Watcher");
            watcher->addComponent<CharacterStats>();  // a 50 degree half-angle of sight
            watcher->addComponent<EnemyAI>();
            engine::GameObject& sight = s.create("Sight", watcher);
            sight.transform().setLocalRotation(engine::Quat::euler(0, 90, 0));  // its own turn
            sphere = &sight.addComponent<EnemySightSphere>();
            ahead = character(s, "Ahead", {0, 0, 10});
            behind = character(s, "Behind", {0, 0, -10});
            aside = character(s, "Aside", {10, 0, 10});  // 45 degrees off
            wide = character(s, "Wide", {10, 0, 5});     // 63 degrees off
            gone = character(s, "Gone", {0, 0, 5});
        }));
        frames(1);
        engine.destroy(gone->gameObject());
        frames(1);
        ASSERT_FALSE(gone);
    }
};

// The pick of an enemy's sight, once an AI step: the first tracked character within the
// soldier's half-angle, seen from the sphere along the soldier's own forward; a soldier with a
// target keeps it; entries of destroyed characters are passed over.
TEST_F(SightPickTest, PicksTheFirstTrackedCharacterInView) {
    struct Case {
        const char* what;
        std::vector<engine::Ref<CharacterStats>> tracked;
        CharacterStats* target;  ///< before the pick
        float turn;              ///< degrees, of the soldier round the vertical
        CharacterStats* picked;
    };
    const Case cases[] = {
        {"nobody tracked", {}, nullptr, 0, nullptr},
        {"one ahead", {ahead}, nullptr, 0, ahead},
        {"only behind", {behind}, nullptr, 0, nullptr},
        {"beyond the half-angle", {wide}, nullptr, 0, nullptr},
        {"the first in view of several", {behind, wide, aside, ahead}, nullptr, 0, aside},
        {"a destroyed entry passed over", {gone, ahead}, nullptr, 0, ahead},
        {"a target kept", {ahead}, behind, 0, behind},
        {"the soldier turned round", {ahead, behind}, nullptr, 180, behind},
    };
    EnemyAI& ai = *watcher->getComponent<EnemyAI>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        watcher->transform().setRotation(engine::Quat::euler(0, c.turn, 0));
        sphere->trackingTargets = c.tracked;
        ai.target = c.target;
        sphere->Tick();
        EXPECT_EQ(ai.target.get(), c.picked);
    }
}

}  // namespace
}  // namespace game
