// The object pool: copies made at scene start, lent in a ring, handed back, bad requests.
#include "combat/YoltObjectPool.h"

#include <gtest/gtest.h>

#include "combat/PoolTestWorld.h"

namespace game {
namespace {

using testing::PoolTest;

// Works on a registry of three entries: one sound copy, three shells with a child part each, and
// an entry of size 4 without a template, which stays empty.
class YoltObjectPoolTest : public PoolTest {
protected:
    static constexpr int kShells = 1;  ///< registry index of the three-copy entry

    void SetUp() override {
        registry = [](engine::Scene& s, YoltObjectPool& p) {
            engine::GameObject& sound = s.createTemplate("Sound");
            engine::GameObject& shell = s.createTemplate("Shell");
            s.create("Part", &shell);
            p.objRegistry = {entry(&sound, 1), entry(&shell, 3), entry(nullptr, 4)};
        };
        load();
    }
    engine::GameObject* copy(int i) { return pool().objRegistry[kShells].pooledObjs[i].get(); }
    int objectCount() {
        int n = 0;
        engine.forEachObject([&n](engine::GameObject&) { ++n; });
        return n;
    }
};

// Checks the state before any request: three idle shells under the pool, each with its own part.
TEST_F(YoltObjectPoolTest, CopiesAreMadeAtSceneStartIdleUnderThePool) {
    ASSERT_EQ(pool().objRegistry[kShells].pooledObjs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(copy(i), nullptr);
        EXPECT_FALSE(copy(i)->activeSelf());
        EXPECT_EQ(copy(i)->parent(), poolObj);
        EXPECT_NE(copy(i)->child(0), nullptr);  // children are copied too
    }
    EXPECT_TRUE(pool().objRegistry[2].pooledObjs.empty());  // no template: no copies
    EXPECT_EQ(YoltObjectPool::instance.get(), &pool());
}

TEST_F(YoltObjectPoolTest, RequestsGoRoundTheRingAndTakeBackACopyStillInUse) {
    // Counted after the scene has started, so the copies are already in the baseline and only
    // objects made by lending would change it.
    const int before = objectCount();
    // Four requests meet three copies, so the last wraps to copy 0, which was never handed back.
    const int expected[] = {0, 1, 2, 0};
    for (int n = 0; n < 4; ++n) {
        const engine::Vec3 at{float(n), 1, 2};
        engine::GameObject* got = pool().SpawnPooledObj(kShells, at, engine::Quat::identity());
        ASSERT_EQ(got, copy(expected[n])) << "request " << n;
        EXPECT_TRUE(got->activeInHierarchy());
        // The x differs for each request: copy 0 is placed at 0 first and must stand at 3 after
        // the fourth.
        EXPECT_FLOAT_EQ(got->transform().position().x, float(n));
    }
    EXPECT_EQ(objectCount(), before);  // nothing created while lending
}

TEST_F(YoltObjectPoolTest, ACopyHandedBackIsIdleUnderThePoolAndAStrangerIsIgnored) {
    engine::GameObject* got = pool().SpawnPooledObj(kShells, {5, 5, 5}, engine::Quat::identity());
    engine::GameObject& holder = engine.createObject("Holder");
    // Moved away from the pool first; otherwise the parent check below would pass even if
    // recycling never set the parent.
    got->setParent(&holder);
    EXPECT_EQ(pool().RecyclePooledObj(kShells, got), got);
    EXPECT_FALSE(got->activeSelf());
    EXPECT_EQ(got->parent(), poolObj);

    engine::GameObject& stranger = engine.createObject("Stranger");
    EXPECT_EQ(pool().RecyclePooledObj(kShells, &stranger), nullptr);
    EXPECT_TRUE(stranger.activeSelf());
    // Entry 0 is valid, but copy(0) comes from entry 1, so the index check passes and the search
    // for the object fails.
    EXPECT_EQ(pool().RecyclePooledObj(0, copy(0)), nullptr);  // held by another entry
}

TEST_F(YoltObjectPoolTest, BadRequestsGiveNoObjectAndOneLogLineEach) {
    const int bad[] = {-1, 3, 2};  // before the registry, past it, an entry without copies
    for (int index : bad) {
        // Taken anew for each index, so the difference counts that index's warnings alone.
        const int before = warnings();
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(pool().SpawnPooledObj(index, {}, engine::Quat::identity()), nullptr)
                << "index " << index;
        // For -1 and 3 this raises the same text as the spawn did, which is not written twice. For
        // 2 the entry exists, so the search of its empty list gives null without a warning.
        EXPECT_EQ(pool().RecyclePooledObj(index, copy(0)), nullptr);
        EXPECT_EQ(warnings() - before, 1) << "index " << index;
    }
}

}  // namespace
}  // namespace game
