// The props' distance culling: the 90-unit edge, parents named "Static", a list too short to
// keep, and entries it cannot use.
#include "missions/LackFixer.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {

using engine::GameObject;

class LackFixerTest : public content::testing::GameTest {
protected:
    LackFixer* fixer = nullptr;
    GameObject* player = nullptr;
    GameObject* fixerObj = nullptr;

    /// A prop whose parent, named `parentName`, stands `distance` units along x.
    engine::MeshRenderer& prop(engine::Scene& s, float distance,
                               const std::string& parentName = "Props") {
        GameObject& parent = s.create(parentName);
        // At distance 90 the prop itself stands at x = 40, so culling measured from the prop would
        // keep it drawn and fail the edge check.
        parent.transform().setPosition({distance, 0, 0});
        GameObject& p = s.create("Prop", &parent);
        p.transform().setLocalPosition({-50, 0, 0});  // only the parent's place counts
        fixer->CombineObjs.push_back(&p);
        return p.addComponent<engine::MeshRenderer>();
    }

    // Creates the fixer before calling props, because prop() appends to its CombineObjs. With run
    // false the list is filled but culling stays off.
    bool load(const std::function<void(engine::Scene&)>& props, bool run = true) {
        return scene([&](engine::Scene& s) {
            player = &s.create("Player");
            fixerObj = &s.create("LackFixer");
            fixer = &fixerObj->addComponent<LackFixer>();
            fixer->Player = player;
            fixer->RunLackFixer = run;
            props(s);
        });
    }
};

TEST_F(LackFixerTest, HidesFromNinetyUnitsAndLeavesStaticPropsAlone) {
    engine::MeshRenderer *near = nullptr, *edge = nullptr, *held = nullptr;
    ASSERT_TRUE(load([&](engine::Scene& s) {
        near = &prop(s, 89.9f);
        edge = &prop(s, 90);
        held = &prop(s, 500, std::string(LackFixer::kStaticParent));
    }));
    frames(1);
    EXPECT_TRUE(near->enabled());
    EXPECT_FALSE(edge->enabled()) << "at exactly 90 units";
    EXPECT_TRUE(held->enabled()) << "under \"Static\"";
    EXPECT_EQ(LackFixer::Instance.get(), fixer);

    // The edge prop's parent is now 90 - 0.5 = 89.5 away.
    player->transform().setPosition({0.5f, 0, 0});
    frames(1);
    EXPECT_TRUE(edge->enabled()) << "back within range";
    // Now 89.9 + 0.2 = 90.1 for the near one, which puts it over the limit.
    player->transform().setPosition({-0.2f, 0, 0});
    frames(1);
    EXPECT_FALSE(near->enabled());
    EXPECT_TRUE(held->enabled());
}

TEST_F(LackFixerTest, SwitchedOffItTouchesNothing) {
    engine::MeshRenderer* far = nullptr;
    // The second prop brings the list to kMinEntries; a single one would get the object destroyed
    // even with culling off.
    ASSERT_TRUE(load([&](engine::Scene& s) { far = &prop(s, 100), prop(s, 100); }, false));
    frames(2);
    EXPECT_TRUE(far->enabled());
    EXPECT_TRUE(fixerObj->scene() != nullptr);
}

TEST_F(LackFixerTest, ALoneEntryOrTheDestroyFlagRemovesItsObjectAfterOneMoreStep) {
    // Each pass has one cause only: a list of one without the flag, then the flag with two
    // entries, which is long enough.
    for (bool flag : {false, true}) {
        engine::MeshRenderer* far = nullptr;
        ASSERT_TRUE(load([&](engine::Scene& s) {
            far = &prop(s, 100);
            if (flag) {
                prop(s, 100);
                fixer->DestroyObj = true;
            }
        }));
        // Taken before the frame, since this reference reads null once the object is gone, whereas
        // fixerObj would keep a stale address.
        engine::Ref<GameObject> obj = fixerObj;
        frames(1);
        EXPECT_FALSE(far->enabled()) << "the frame's step still runs";
        EXPECT_EQ(obj.get(), nullptr) << (flag ? "DestroyObj" : "one entry");
    }
}

TEST_F(LackFixerTest, AChangedListIsLookedUpAgain) {
    engine::MeshRenderer *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_TRUE(load([&](engine::Scene& s) {
        a = &prop(s, 100);
        b = &prop(s, 100);
        c = &prop(s, 100);
        fixer->CombineObjs.pop_back();  // c is not listed yet
    }));
    frames(1);
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(c->enabled());
    // The length stays 2, so only the entry-by-entry comparison can notice the swap.
    fixer->CombineObjs[1] = &c->gameObject();  // b swapped for c, same length
    // The first frame hid b; switched on by hand, it stays on only if the fixer has let go of it.
    b->setEnabled(true);
    frames(1);
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(b->enabled()) << "no longer listed";
    // Removal waits for the frame's end, so the second frame is the one that finds a null entry;
    // the list still counts 2 and the fixer survives.
    engine.destroy(a->gameObject());
    frames(2);  // a destroyed entry is skipped
    EXPECT_FALSE(c->enabled());
}

TEST_F(LackFixerTest, UnusableEntriesAreSkippedAndLoggedOnce) {
    engine::MeshRenderer* far = nullptr;
    ASSERT_TRUE(load([&](engine::Scene& s) {
        fixer->CombineObjs.push_back(&s.create("Orphan"));         // no parent
        GameObject& bare = s.create("Bare", &s.create("Parent"));  // no renderer
        fixer->CombineObjs.push_back(&bare);
        // Null matches null in the fixer's comparison, so this entry does not trigger a new
        // lookup, and a new warning, each frame.
        fixer->CombineObjs.push_back(nullptr);
        // Last in the list, so it is culled only if the scan goes on past the three unusable ones.
        far = &prop(s, 100);
    }));
    frames(3);
    EXPECT_FALSE(far->enabled());
    int lines = 0;
    for (const auto& line : engine.log().last(100))
        if (line.text.find("LackFixer") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace game
