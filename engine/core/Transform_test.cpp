#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

struct TransformTest : ::testing::Test {
    Engine engine;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        parent = &engine.createObject("Parent");
        child = &engine.createObject("Child", parent);
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setRotation(Quat::euler(0, 90, 0));
        parent->transform().setLocalScale({2, 2, 2});
        child->transform().setLocalPosition({0, 0, 1});
    }
};

TEST_F(TransformTest, WorldPoseFollowsTheParentChain) {
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().forward(), {1, 0, 0});
    expectNear(parent->transform().transformPoint({0, 1, 0}), {10, 2, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    expectNear(parent->transform().transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent->transform().transformVector({0, 0, 1}), {2, 0, 0});
    uint32_t v = child->transform().version();
    parent->transform().translate({0, 1, 0}, Space::World);
    EXPECT_NE(child->transform().version(), v);
    expectNear(child->transform().position(), {12, 1, 0});
    // Two changes with no read in between still count twice.
    v = child->transform().version();
    parent->transform().setLocalPosition({1, 0, 0});
    uint32_t once = child->transform().version();
    parent->transform().setLocalPosition({2, 0, 0});
    EXPECT_NE(once, v);
    EXPECT_NE(child->transform().version(), once);
}

TEST_F(TransformTest, AMovedSubtreeNobodyReadStillReadsRightAndCountsEveryChange) {
    GameObject& grandchild = engine.createObject("grandchild");
    grandchild.setParent(child, false);
    grandchild.transform().setLocalPosition({0, 0, 1});
    expectNear(grandchild.transform().position(), {14, 0, 0});
    // Moves of the parent with the descendants unread in between.
    uint32_t seen = grandchild.transform().version();
    for (float x : {1.f, 2.f, 3.f}) {
        parent->transform().setLocalPosition({x, 0, 0});
        EXPECT_NE(grandchild.transform().version(), seen);
        seen = grandchild.transform().version();
    }
    expectNear(child->transform().position(), {5, 0, 0});
    expectNear(grandchild.transform().position(), {7, 0, 0});
    // A move to another parent never brings back a version seen before.
    const uint32_t before = grandchild.transform().version();
    grandchild.setParent(nullptr, true);
    EXPECT_NE(grandchild.transform().version(), before);
    expectNear(grandchild.transform().position(), {7, 0, 0});
}

// A read pose remembers its version: it holds while nothing above it changes (a sibling's
// move, a read) and grows with any change above it, whichever of its parents were read since.
TEST_F(TransformTest, AReadPosesVersionHoldsUntilSomethingAboveItChanges) {
    GameObject& grandchild = engine.createObject("grandchild");
    grandchild.setParent(child, false);
    GameObject& sibling = engine.createObject("sibling");
    sibling.setParent(child, false);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool grows;
    };
    const Step steps[] = {
        {"sibling moved",
         [&] {
             sibling.transform().setLocalPosition({1, 0, 0});
         },
         false},
        {"middle read", [&] { (void)child->transform().position(); }, false},
        {"top moved, middle read",
         [&] {
             parent->transform().setLocalPosition({1, 0, 0});
             (void)child->transform().position();
         },
         true},
        {"middle moved",
         [&] {
             child->transform().setLocalPosition({0, 1, 0});
         },
         true},
        {"top moved twice",
         [&] {
             parent->transform().setLocalPosition({2, 0, 0});
             parent->transform().setLocalPosition({3, 0, 0});
         },
         true},
        {"own move",
         [&] {
             grandchild.transform().setLocalPosition({0, 0, 2});
         },
         true},
    };
    for (const Step& s : steps) {
        (void)grandchild.transform().position();
        const uint32_t v = grandchild.transform().version();
        s.change();
        EXPECT_EQ(grandchild.transform().version() != v, s.grows) << s.what;
        (void)grandchild.transform().position();
        EXPECT_EQ(grandchild.transform().version() != v, s.grows) << s.what;
    }
    expectNear(grandchild.transform().position(), {7, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    child->setParent(nullptr, true);
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(parent->childCount(), 0u);
    child->setParent(parent, false);
    expectNear(child->transform().localPosition(), {12, 0, 0});
    EXPECT_EQ(parent->child(0), child);
    EXPECT_EQ(child->path(), "Parent/Child");
    parent->setParent(child);  // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
    parent->detachChildren();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(&child->root(), child);
}

// The world pose of `g` composed by hand from its object's chain of parents.
Vec3 composedPosition(const GameObject& g) {
    Vec3 p = g.transform().localPosition();
    for (const GameObject* a = g.parent(); a; a = a->parent())
        p = a->transform().localPosition() +
            a->transform().localRotation() * Vec3::scale(a->transform().localScale(), p);
    return p;
}

// Every way the hierarchy changes (created under a parent, cloned, moved under another
// parent or to the top, children detached, destroyed) leaves each pose following its object's
// parents, and a move reaching exactly the moved object's subtree, read or not.
TEST_F(TransformTest, AfterEveryHierarchyChangeAMoveReachesExactlyTheSubtree) {
    GameObject& other = engine.createObject("Other");
    other.transform().setPosition({0, 5, 0});
    GameObject& leaf = engine.createObject("Leaf", child);
    leaf.transform().setLocalPosition({1, 0, 0});
    GameObject* copy = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"created", [] {}},
        {"cloned under another", [&] { copy = &engine.instantiate(*child, &other); }},
        {"moved under another", [&] { leaf.setParent(&other, false); }},
        {"moved to the top", [&] { child->setParent(nullptr, true); }},
        {"moved back", [&] { child->setParent(parent, false); }},
        {"children detached", [&] { other.detachChildren(); }},
        {"a clone's child destroyed",
         [&] {
             engine.destroy(*copy->child(0));
             engine.frame(0.02f);
         }},
        {"a parent destroyed",
         [&] {
             engine.destroy(*parent);
             engine.frame(0.02f);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        std::vector<GameObject*> all;
        engine.forEachObject([&](GameObject& g) { all.push_back(&g); });
        for (GameObject* g : all) {
            ASSERT_EQ(g->transform().parent(), g->parent() ? &g->parent()->transform() : nullptr)
                << g->path();
            expectNear(g->transform().position(), composedPosition(*g));
        }
        for (GameObject* moved : all) {
            std::vector<uint32_t> before;
            for (GameObject* g : all) {
                (void)g->transform().position();
                before.push_back(g->transform().version());
            }
            moved->transform().setLocalPosition(moved->transform().localPosition() + Vec3{0, 0, 1});
            for (size_t i = 0; i < all.size(); ++i) {
                EXPECT_EQ(all[i]->transform().version() != before[i], all[i]->isChildOf(*moved))
                    << all[i]->path() << " after moving " << moved->path();
                expectNear(all[i]->transform().position(), composedPosition(*all[i]));
            }
        }
    }
}

// A move reaches every object below, however deep and wide the tree and whichever parts of
// it were read since the last move: a chain far deeper than a skeleton, each link with a leaf
// and every fifth with a small branch, then moved to another parent (which marks it whole).
TEST_F(TransformTest, AMoveReachesEveryObjectOfADeepAndWideTree) {
    // Whole-unit offsets and no turns: the composed poses are exact, however long the chain.
    GameObject& top = engine.createObject("Top");
    std::vector<GameObject*> all;
    GameObject* link = &top;
    for (int i = 0; i < 70; ++i) {
        link = &engine.createObject("Link", link);
        link->transform().setLocalPosition({0, 1, 0});
        all.push_back(link);
        all.push_back(&engine.createObject("Leaf", link));
        all.back()->transform().setLocalPosition({0.5f, 0, 0});
        if (i % 5 == 0) {
            GameObject& branch = engine.createObject("Branch", link);
            branch.transform().setLocalPosition({0, 0, 1});
            all.push_back(&branch);
            all.push_back(&engine.createObject("Twig", &branch));
            all.back()->transform().setLocalPosition({0, 0, 1});
        }
    }
    struct Read {
        const char* what;
        int every;  ///< objects read before the move: every n-th, 0 none
    };
    const Read reads[] = {
        {"all read", 1}, {"every third read", 3}, {"none read", 0}, {"every seventh read", 7}};
    float x = 0;
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        for (size_t i = 0; r.every && i < all.size(); i += size_t(r.every))
            (void)all[i]->transform().position();
        top.transform().setLocalPosition({x += 1, 0, 0});
        for (GameObject* g : all)
            expectNear(g->transform().position(), composedPosition(*g));
    }
    for (GameObject* g : all)
        (void)g->transform().position();
    GameObject& other = engine.createObject("Other");
    other.transform().setPosition({0, -5, 2});
    other.transform().setLocalScale({2, 2, 2});
    all.front()->setParent(&other, false);
    for (GameObject* g : all)
        expectNear(g->transform().position(), composedPosition(*g));
}

[[maybe_unused]] uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// `got` is `want` to the bit where poses are composed in vector lanes, which do the scalar
/// formulas' operations in their order; elsewhere the scalar formulas themselves run, and the
/// compiler may fuse their multiply-adds differently here.
void expectSame(const float* got, const float* want, int n, const char* what) {
    for (int i = 0; i < n; ++i) {
#if defined(__SSE2__)
        EXPECT_EQ(bitsOf(got[i]), bitsOf(want[i]))
            << what << "[" << i << "]: " << got[i] << " vs " << want[i];
#else
        if (!std::isfinite(want[i])) {  // NaN stays NaN, an infinity the same infinity
            EXPECT_TRUE(std::isnan(want[i]) ? std::isnan(got[i]) : got[i] == want[i])
                << what << "[" << i << "]: " << got[i] << " vs " << want[i];
            continue;
        }
        EXPECT_NEAR(got[i], want[i], 1e-5f * (1 + std::fabs(want[i]))) << what << "[" << i << "]";
#endif
    }
}

// A world pose is its parent's composed with its local pose as Quat and Vec3 compose them,
// to the bit: rotations of either sign of w, scales negative, zero, tiny and huge, offsets
// far out, signed zeros; each through a chain of three, and transformPoint alike.
TEST_F(TransformTest, WorldPosesComposeAsTheScalarFormulas) {
    struct Local {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Local poses[] = {
        {{0, 0, 0}, Quat::identity(), {1, 1, 1}},
        {{1.5f, -2.25f, 3}, Quat::euler(10, 20, 30), {1, 1, 1}},
        {{-0.0f, 0.0f, -0.0f}, Quat(-0.0f, 0, -0.0f, 1), {1, 1, 1}},
        {{1e4f, -3e5f, 7e3f}, Quat::euler(-170, 95, 250), {2, 0.5f, 3}},
        {{0.1f, 0.2f, 0.3f}, Quat(0.3f, -0.5f, 0.1f, -0.8f).normalized(), {-1, 2, -0.25f}},
        {{3, 0, -4}, Quat::euler(90, 0, 0), {0, 1, 1e-7f}},
        {{-7, 11, 13}, Quat::euler(0, 180, 0), {1e6f, 1e-6f, 5}},
        {{0.01f, -0.02f, 0.03f}, Quat(0.7f, 0.1f, -0.7f, 0.05f).normalized(), {1, -1, 1}},
    };
    const Vec3 point{0.37f, -1.25f, 2.5f};
    for (const Local& a : poses)
        for (const Local& b : poses) {
            GameObject& top = engine.createObject("Top");
            GameObject& mid = engine.createObject("Mid", &top);
            GameObject& low = engine.createObject("Low", &mid);
            top.transform().setPosition({5, -6, 7});
            top.transform().setRotation(Quat::euler(33, -12, 48));
            top.transform().setLocalScale({1.5f, 1.5f, -2});
            for (auto [g, l] : {std::pair{&mid, &a}, std::pair{&low, &b}}) {
                g->transform().setLocalPosition(l->position);
                g->transform().setLocalRotation(l->rotation);
                g->transform().setLocalScale(l->scale);
            }
            for (GameObject* g : {&mid, &low}) {
                const Transform& t = g->transform();
                const Transform& p = *t.parent();
                const Quat q = p.rotation() * t.localRotation();
                const Vec3 s = Vec3::scale(p.lossyScale(), t.localScale());
                const Vec3 at =
                    p.position() + p.rotation() * Vec3::scale(p.lossyScale(), t.localPosition());
                const Quat gotQ = t.rotation();
                const Vec3 gotS = t.lossyScale(), gotAt = t.position();
                expectSame(&gotQ.x, &q.x, 4, "rotation");
                expectSame(&gotS.x, &s.x, 3, "scale");
                expectSame(&gotAt.x, &at.x, 3, "position");
                const Vec3 moved = t.transformPoint(point);
                const Vec3 want = at + q * Vec3::scale(s, point);
                expectSame(&moved.x, &want.x, 3, "transformPoint");
            }
            engine.destroy(top);
        }
}

/// What inverseTransformPoint and inverseTransformVector divide by the scale with.
Vec3 divideByScale(const Vec3& v, const Vec3& s) {
    auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// The point and direction maps, both ways, and the static pose sums IK chains use, against
// the scalar formulas on seeded random poses: scales about the 1e-12 cut-off that turns a
// division into zero (either side, either sign, NaN), zeros, huge and tiny values, rotations
// not quite unit and of either sign of w.
TEST_F(TransformTest, PointAndDirectionMapsAndPoseSumsMatchTheScalarFormulas) {
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float oddScales[] = {0,           -0.0f,
                               1e-12f,      -1e-12f,
                               1.0001e-12f, -2e-12f,
                               1e-30f,      1e-7f,
                               1,           -1,
                               3e7f,        -5.5f,
                               0.25f,       std::numeric_limits<float>::quiet_NaN()};
    auto anyFloat = [&](float span) {
        const float exponent = unit(rng) * 3;  // 1e-3 to 1e3 times the span: no overflow
        return unit(rng) * span * std::pow(10.0f, exponent);
    };
    auto anyVec = [&](float span) { return Vec3{anyFloat(span), anyFloat(span), anyFloat(span)}; };
    auto anyQuat = [&]() {
        const Quat q{unit(rng), unit(rng), unit(rng), unit(rng)};
        return rng() % 4 == 0 ? q : q.normalized();  // some a little off unit length
    };
    auto anyScale = [&]() {
        Vec3 s = anyVec(2);
        for (float* c : {&s.x, &s.y, &s.z})
            if (rng() % 3 == 0) *c = oddScales[rng() % std::size(oddScales)];
        return s;
    };
    GameObject& g = engine.createObject("Frame");  // at the top: its world pose is its local
    Transform& t = g.transform();
    for (int i = 0; i < 4000; ++i) {
        const Vec3 at = anyVec(100), scale = anyScale(), p = anyVec(100);
        const Quat q = anyQuat().normalized();  // stored normalised by setLocalRotation
        t.setLocalPosition(at);
        t.setLocalRotation(q);
        t.setLocalScale(scale);
        const Quat turn = t.rotation();
        const struct {
            const char* what;
            Vec3 got, want;
        } maps[] = {
            {"inverseTransformPoint", t.inverseTransformPoint(p),
             divideByScale(turn.inverse() * (p - at), scale)},
            {"inverseTransformVector", t.inverseTransformVector(p),
             divideByScale(turn.inverse() * p, scale)},
            {"transformVector", t.transformVector(p), turn * Vec3::scale(scale, p)},
            {"transformDirection", t.transformDirection(p), turn * p},
            {"inverseTransformDirection", t.inverseTransformDirection(p), turn.inverse() * p},
        };
        for (const auto& m : maps)
            expectSame(&m.got.x, &m.want.x, 3, m.what);

        const Quat a = anyQuat(), b = anyQuat();
        const Vec3 pointSum = Transform::composePoint(at, a, scale, p);
        const Vec3 pointWant = at + a * Vec3::scale(scale, p);
        const Quat turnSum = Transform::composeRotation(a, b), turnWant = a * b;
        const Quat under = Transform::localRotationUnder(a, b), underWant = a.inverse() * b;
        expectSame(&pointSum.x, &pointWant.x, 3, "composePoint");
        expectSame(&turnSum.x, &turnWant.x, 4, "composeRotation");
        expectSame(&under.x, &underWant.x, 4, "localRotationUnder");
        if (HasFailure()) {
            ADD_FAILURE() << "case " << i;
            return;
        }
    }
}

TEST_F(TransformTest, LookAtRotateAroundAndEuler) {
    GameObject& g = engine.createObject("G");
    g.transform().lookAt({0, 0, -5});
    expectNear(g.transform().forward(), {0, 0, -1});
    g.transform().setPosition({1, 0, 0});
    g.transform().rotateAround({0, 0, 0}, Vec3::up(), 90);
    expectNear(g.transform().position(), {0, 0, -1});
    g.transform().setEulerAngles({0, 270, 0});
    expectNear(g.transform().eulerAngles(), {0, 270, 0});
    g.transform().lookAt(g.transform().position());  // at itself: unchanged, no NaN
    expectNear(g.transform().eulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, FindByNamePathAndTag) {
    child->setTag("Player");
    EXPECT_EQ(engine.find("Child"), child);
    EXPECT_EQ(engine.find("Parent/Child"), child);
    EXPECT_EQ(engine.find("/Parent/Child"), child);
    EXPECT_EQ(engine.find("Parent/Nobody"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), child);
    EXPECT_EQ(parent->findChild("Child"), child);
    EXPECT_EQ(parent->child(5), nullptr);
    parent->setActive(false);
    EXPECT_EQ(engine.find("Child"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_EQ(parent->findChild("Child"), child);  // children are found when inactive
    parent->setLayer(40);
    EXPECT_EQ(parent->layer(), 0);
    parent->setLayer(31);
    EXPECT_EQ(parent->layer(), 31);
}

}  // namespace
}  // namespace engine
