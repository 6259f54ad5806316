/*
 * Calls CreatePositions directly under many random seeds and checks both how many points it makes
 * and where they lie.
 */
#include "enemies/SearchBehavior.h"

#include <gtest/gtest.h>

#include "enemies/SoldierToolkitTestWorld.h"
#include "engine/core/math/Random.h"

namespace game::testing {
namespace {

TEST_F(ToolkitTest, ASearchMakesFourToNinePointsOnTheMeshAroundTheSoldier) {
    posts = {{"Searcher", {0, 0, 10}}};
    start();
    auto& search = soldiers[0].root->addComponent<SearchBehavior>();
    search.Init();
    // Both start outside the possible range, so the first list replaces them.
    size_t fewest = 100, most = 0;
    // Fixed seeds make the run repeatable, and 40 of them give both the smallest and the largest
    // count a chance to turn up.
    for (int seed = 1; seed <= 40; ++seed) {
        engine.random().seed(uint64_t(seed));
        search.CreatePositions();
        fewest = std::min(fewest, search.positionsAroundUnit.size());
        most = std::max(most, search.positionsAroundUnit.size());
        for (const engine::Vec3& p : search.positionsAroundUnit) {
            // Offsets reach at most 10; the extra 0.5 leaves room for the shift onto the mesh.
            EXPECT_LE(std::abs(p.x), 10.5f);
            EXPECT_LE(std::abs(p.z - 10), 10.5f);
            EXPECT_NEAR(p.y, 0, 0.3f) << "on the mesh";
        }
    }
    EXPECT_EQ(fewest, 4u);
    EXPECT_EQ(most, 9u);
}

}  // namespace
}  // namespace game::testing
