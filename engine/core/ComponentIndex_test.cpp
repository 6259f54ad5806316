/*
 * Takes one scene through a scripted life and, after each step, compares the components listed by
 * the index with those found by the walk, for five classes. The steps share one engine and the
 * objects that earlier steps made, so their order matters: the copy has to exist before its child
 * is switched off, and Other has to be kept before the scene is unloaded. At the end nothing may
 * be left listed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class Marker : public Behaviour<Marker> {};
/// Derived with a class of its own, and without (sharing Marker's).
class Tagged : public Behaviour<Tagged, Marker> {};
class Plain : public Marker {};
class Unrelated : public Behaviour<Unrelated> {};

/// Switches its object off as it is enabled, or turns itself back on as it is torn down.
class Contrary : public Behaviour<Contrary, Marker> {
public:
    bool offOnEnable = false;
    void onEnable() override {
        // In the "Shy" step this switches the object off amid its own activation, with a Marker
        // added after this component.
        if (offOnEnable) gameObject().setActive(false);
    }
    void onDisable() override {
        // setEnabled ignores an unchanged value, so the flag has to go off first for the switch
        // back on to count.
        setEnabled(false);
        setEnabled(true);
    }
};

/// After every step of a life — built inactive, woken, disabled, switched off and on,
/// destroyed mid-frame, copied, moved across a load, unloaded — the index lists exactly what
/// the walk over every object finds, for the class and those derived from it.
struct ComponentIndexTest : ::testing::Test {
    Engine engine;
    GameObject* keep = nullptr;

    ComponentIndexTest() {
        engine.log().setEcho(false);
        engine.scenes().add("Yard", [](Scene& s) {
            GameObject& a = s.create("A");
            a.addComponent<Marker>();
            s.create("B", &a).addComponent<Tagged>();
            GameObject& off = s.create("Off");
            off.addComponent<Plain>();
            s.create("Under", &off).addComponent<Marker>();
            // Switched off once its components and child exist, so the first search for Marker
            // finds two: the one on A and the Tagged on B.
            off.setActive(false);
            s.create("Other").addComponent<Unrelated>();
        });
        engine.scenes().add("Empty", [](Scene&) {});
        engine.loadSceneNow("Yard");
    }

    template <class T>
    static std::vector<T*> sorted(std::vector<T*> v) {
        // The index lists in no set order, so both sides are sorted by address before they are
        // compared.
        std::sort(v.begin(), v.end());
        return v;
    }
    template <class T>
    void expectSame(const std::string& step) {
        std::vector<T*> listed;
        engine.listedOfType(listed);
        EXPECT_EQ(sorted(listed), sorted(engine.findObjectsOfType<T>()))
            << step << ", class " << T::info().name;
        // A set drops repeats, so a smaller size shows a component listed twice, even if the walk
        // repeated it too.
        EXPECT_EQ(std::set<T*>(listed.begin(), listed.end()).size(), listed.size()) << step;
    }
    void expectAllSame(const std::string& step) {
        expectSame<Marker>(step);
        expectSame<Tagged>(step);
        expectSame<Plain>(step);
        expectSame<Unrelated>(step);
        expectSame<Contrary>(step);
    }
};

TEST_F(ComponentIndexTest, ListsWhatTheWalkFindsThroughEveryStepOfALife) {
    GameObject& a = *engine.find("A");
    GameObject& other = *engine.find("Other");
    GameObject* off = nullptr;
    engine.activeScene()->forEachObject([&](GameObject& g) {
        if (g.name() == "Off") off = &g;
    });
    ASSERT_TRUE(off);
    // Filled by the "copied" step through the reference capture; later steps dereference it.
    GameObject* copy = nullptr;
    const struct Step {
        const char* name;
        std::function<void()> act;
    } steps[] = {
        {"built, one tree inactive", [] {}},
        {"added to an inactive object", [&] { off->addComponent<Tagged>(); }},
        {"added to an active object", [&] { other.addComponent<Plain>(); }},
        {"inactive tree switched on", [&] { off->setActive(true); }},
        {"component disabled", [&] { a.getComponent<Marker>()->setEnabled(false); }},
        {"disabled one re-enabled", [&] { a.getComponent<Marker>()->setEnabled(true); }},
        {"parent switched off", [&] { a.setActive(false); }},
        {"parent switched on", [&] { a.setActive(true); }},
        {"copied", [&] { copy = &engine.instantiate(a); }},
        {"copy's child switched off", [&] { copy->child(0)->setActive(false); }},
        {"object destroyed, frame not over", [&] { engine.destroy(*copy); }},
        {"frame over", [&] { engine.frame(1.0f / 30); }},
        {"component destroyed, frame not over",
         [&] { engine.destroy(*off->getComponent<Tagged>()); }},
        {"frame over again", [&] { engine.frame(1.0f / 30); }},
        {"switched off while its destruction waits",
         [&] {
             engine.destroy(*off->child(0));
             // The destruction is still waiting, so child 0 is the same object as in the line
             // before.
             off->child(0)->setActive(false);
         }},
        {"and that frame over", [&] { engine.frame(1.0f / 30); }},
        {"switches its object off as it wakes",
         [&] {
             GameObject& g = engine.createObject("Shy");
             // Off before the components are added, so that both wake in the one setActive(true)
             // below.
             g.setActive(false);
             g.addComponent<Contrary>().offOnEnable = true;
             g.addComponent<Marker>();
             g.setActive(true);
         }},
        {"turns itself on again while torn down",
         [&] {
             GameObject& g = engine.createObject("Stubborn");
             engine.destroy(g.addComponent<Contrary>());
             // The teardown runs onDisable, which enables the component again; the index must not
             // list it anew.
             engine.frame(1.0f / 30);
         }},
        {"kept across loads", [&] { engine.keepAcrossLoads(other); }},
        {"scene unloaded", [&] { engine.loadSceneNow("Empty"); }},
        {"kept one destroyed",
         [&] {
             // Other was given a Plain in the third step, and a Plain is a Marker, so one Marker
             // outlives the unload until here.
             engine.destroy(other);
             engine.frame(1.0f / 30);
         }},
    };
    for (const Step& s : steps) {
        s.act();
        expectAllSame(s.name);
    }
    std::vector<Marker*> left;
    engine.listedOfType(left);
    // The steps only show that both answers agree; this one checks the result itself.
    EXPECT_TRUE(left.empty());
}

}  // namespace
}  // namespace engine
