// The snow-or-hill switch: each stored choice, both at once (the hill wins), none, and the
// choice forgotten afterwards.
#include "missions/ActiveAndDisableCanvas.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

// Checks the switch by running one test body over a table of stored choices. A row holds the two
// preferences to store, then the active flags expected afterwards on the canvas, on both roots and
// on both variants. The flags are each object's own, so a variant can count as active while its
// root is off.
struct SwitchCase {
    int snow, hill;
    bool canvas, snowRoot, snowShown, hillRoot, hillShown;
};

class SnowOrHill : public content::testing::GameTest,
                   public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SnowOrHill, ShowsTheStoredVariant) {
    const SwitchCase& c = GetParam();
    engine.prefs().setInt("Snow", c.snow);
    engine.prefs().setInt("Hill", c.hill);
    engine::GameObject *canvas = nullptr, *snowRoot = nullptr, *snow = nullptr, *hillRoot = nullptr,
                       *hill = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        canvas = &s.create("CanvasObj");
        snowRoot = &s.create("Snow");
        // Both roots start inactive, so an active one afterwards shows that the switch turned it
        // on.
        snowRoot->setActive(false);
        snow = &s.create("SnowObj", snowRoot);
        hillRoot = &s.create("Hill");
        hillRoot->setActive(false);
        hill = &s.create("HillObj", hillRoot);
        auto& sw = s.create("Switch").addComponent<ActiveAndDisableCanvas>();
        sw.CanvasObj = canvas;
        sw.SnowObj = snow;
        sw.HillObj = hill;
    }));
    // The switch does its work in start, which this frame runs.
    frames(1);
    EXPECT_EQ(canvas->activeSelf(), c.canvas);
    EXPECT_EQ(snowRoot->activeSelf(), c.snowRoot);
    EXPECT_EQ(snow->activeSelf(), c.snowShown);
    EXPECT_EQ(hillRoot->activeSelf(), c.hillRoot);
    EXPECT_EQ(hill->activeSelf(), c.hillShown);
    // The default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(engine.prefs().getInt("Snow", -1), 0);
    EXPECT_EQ(engine.prefs().getInt("Hill", -1), 0);
}

// With no choice nothing is touched, so both variants keep their own flag under inactive roots.
// With both, the snow root stays on from the first pass, while the snow object is hidden by the
// second.
INSTANTIATE_TEST_SUITE_P(Choices, SnowOrHill,
                         ::testing::Values(SwitchCase{0, 0, true, false, true, false, true},
                                           SwitchCase{1, 0, false, true, true, false, false},
                                           SwitchCase{0, 1, false, false, false, true, true},
                                           SwitchCase{1, 1, false, true, false, true, true}));

}  // namespace
}  // namespace game
