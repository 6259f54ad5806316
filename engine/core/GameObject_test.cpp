#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

/// Whether `ancestor` is `g` or above it, by the parent links alone.
bool above(const GameObject& g, const GameObject& ancestor) {
    for (const GameObject* at = &g; at; at = at->parent())
        if (at == &ancestor) return true;
    return false;
}

/// Notes, as it is destroyed, whether its object still counts as under `top`.
class Probe : public Behaviour<Probe> {
public:
    const GameObject* top = nullptr;
    bool* underTopAtEnd = nullptr;
    ~Probe() override {
        if (underTopAtEnd) *underTopAtEnd = gameObject().isChildOf(*top);
    }
};

void everyObjectUnder(GameObject& top, std::vector<GameObject*>& out) {
    out.push_back(&top);
    for (size_t i = 0; i < top.childCount(); ++i)
        everyObjectUnder(*top.child(i), out);
}

// The ancestor test keeps the top of each tree, which every way of changing the hierarchy
// must keep right: objects created under others, trees copied to the top or under an
// object, a template's copy, moves between trees and to the top and back, children
// detached, objects and whole trees destroyed (while pending and once gone) and made again.
// After each change every pair of objects is asked both ways, templates included.
TEST(GameObjectTest, IsChildOfFollowsEveryHierarchyChange) {
    Engine engine;
    engine.log().setEcho(false);
    GameObject& a = engine.createObject("A");
    GameObject& b = engine.createObject("B", &a);
    GameObject& c = engine.createObject("C", &b);
    engine.createObject("D", &c);
    GameObject& e = engine.createObject("E");
    GameObject& f = engine.createObject("F", &e);
    GameObject& templ = engine.activeScene()->createTemplate("T");
    GameObject& u = engine.createObject("U", &templ);
    engine.createObject("V", &u);
    GameObject* copy = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"built", [] {}},
        {"created under a deep child", [&] { engine.createObject("G", a.findChild("B/C/D")); }},
        {"a tree copied to the top", [&] { copy = &engine.instantiate(a); }},
        {"a tree copied under another", [&] { engine.instantiate(e, a.findChild("B/C")); }},
        {"a template copied under an object", [&] { engine.instantiate(templ, &f); }},
        {"moved into another tree", [&] { b.setParent(&f); }},
        {"moved to the top", [&] { c.setParent(nullptr); }},
        {"moved under its old child's copy", [&] { c.setParent(copy->findChild("B")); }},
        {"children detached", [&] { f.detachChildren(); }},
        {"a middle object pending destruction", [&] { engine.destroy(*copy->child(0)); }},
        {"it is gone", [&] { engine.frame(0.02f); }},
        {"a tree destroyed and copied again",
         [&] {
             engine.destroy(*copy);
             engine.frame(0.02f);
             copy = &engine.instantiate(a, &e);
         }},
        {"made a top object again", [&] { copy->setParent(nullptr, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        std::vector<GameObject*> all;
        engine.forEachObject([&](GameObject& g) { all.push_back(&g); });
        everyObjectUnder(templ, all);
        for (GameObject* g : all)
            for (GameObject* ancestor : all)
                ASSERT_EQ(g->isChildOf(*ancestor), above(*g, *ancestor))
                    << g->path() << " under " << ancestor->path();
    }
    // A destroyed object is taken out of its tree before its components go.
    bool underTopAtEnd = true;
    GameObject& top = engine.createObject("Top");
    GameObject& middle = engine.createObject("Middle", &top);
    Probe& probe = engine.createObject("Probe", &middle).addComponent<Probe>();
    probe.top = &top;
    probe.underTopAtEnd = &underTopAtEnd;
    engine.destroy(middle);
    engine.frame(0.02f);
    EXPECT_FALSE(underTopAtEnd);
}

}  // namespace
}  // namespace engine
