/*
 * Checks what instantiating a template or a live object yields: a separate tree whose inner
 * references and wired events point at its own parts, while references to outside objects stay as
 * they were. The fixture builds an inactive template, Soldier with a child Gun and its child
 * Muzzle, and puts a Holder on the first two. Tests then clone it and compare counters and
 * pointers between copy and source. The last two tests cover calls by name, through derived
 * classes and along the object tree.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/EventList.h"

namespace engine {
namespace {

/// A component with references inside and outside its tree, as soldiers and spawners have.
class Holder : public Behaviour<Holder> {
public:
    Ref<GameObject> muzzle;            ///< inside the tree
    Ref<Holder> partner;               ///< a component inside the tree
    Ref<GameObject> outside;           ///< outside the tree: must stay
    std::vector<Ref<GameObject>> all;  ///< a list mixing both
    EventList onHit;                   ///< wired events point into the tree as well
    float speed = 1;
    int woke = 0, started = 0;
    bool startSawMuzzle = false;

    static void reflect(Reflector<Holder>& r) {
        r.field("speed", &Holder::speed).method("Hit", &Holder::Hit);
    }
    void Hit() { ++hits; }
    int hits = 0;
    void awake() override { ++woke; }
    void start() override {
        ++started;
        // Recorded here because start is where a component first relies on its references; a clone
        // must have them in place by then.
        startSawMuzzle = bool(muzzle);
    }
};

/// A derived receiver that overrides a base method registered by name.
class BaseReceiver : public Behaviour<BaseReceiver> {
public:
    int base = 0;
    static void reflect(Reflector<BaseReceiver>& r) {
        r.method("Hit", &BaseReceiver::Hit).method("Only", &BaseReceiver::Only);
    }
    virtual void Hit() { ++base; }
    void Only() { ++base; }
};
// Registers nothing itself: both names are found through the base's record.
class BodyPart : public Behaviour<BodyPart, BaseReceiver> {
public:
    int derived = 0;
    void Hit() override { ++derived; }
};

struct CloneTest : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    GameObject* tpl = nullptr;
    GameObject* world = nullptr;

    void SetUp() override {
        engine.log().setEcho(false);
        scene = engine.activeScene();
        world = &engine.createObject("World");
        tpl = &scene->createTemplate("Soldier");
        GameObject& gun = scene->create("Gun", tpl);
        GameObject& muzzle = scene->create("Muzzle", &gun);
        // One metre ahead of the gun, so that a turned clone shows it in the muzzle's world
        // position.
        muzzle.transform().setLocalPosition({0, 0, 1});
        Holder& h = tpl->addComponent<Holder>();
        Holder& g = gun.addComponent<Holder>();
        h.muzzle = &muzzle;
        // This and g.partner form a cycle between two components, so neither can be pointed at its
        // copy until both copies exist.
        h.partner = &g;
        h.outside = world;
        // One entry inside the tree and one outside, to show that list elements are decided one by
        // one.
        h.all = {&muzzle, world};
        h.speed = 7;
        h.onHit.add(g, "Hit");
        g.partner = &h;
    }
};

// A template stays out of the running scene: it is inactive, its components have not had awake
// called, and a search by name doesn't find it.
TEST_F(CloneTest, TemplatesNeverWake) {
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(tpl->getComponent<Holder>()->woke, 0);
    EXPECT_EQ(engine.find("Soldier"), nullptr);
}

TEST_F(CloneTest, ReferencesInsideTheCopyPointAtTheCopies) {
    GameObject& c = engine.instantiate(*tpl, Vec3{5, 0, 0}, Quat::identity());
    Holder* h = c.getComponent<Holder>();
    GameObject* gun = c.findChild("Gun");
    ASSERT_TRUE(h && gun);
    EXPECT_EQ(h->muzzle.get(), c.findChild("Gun/Muzzle"));
    EXPECT_EQ(h->partner.get(), gun->getComponent<Holder>());
    EXPECT_EQ(gun->getComponent<Holder>()->partner.get(), h);
    EXPECT_EQ(h->outside.get(), world);
    ASSERT_EQ(h->all.size(), 2u);
    EXPECT_EQ(h->all[0].get(), c.findChild("Gun/Muzzle"));
    EXPECT_EQ(h->all[1].get(), world);
    EXPECT_FLOAT_EQ(h->speed, 7);
    // The wired event has to call the copied gun; the template's gun must still count no hits.
    h->onHit.invoke(engine.log());
    EXPECT_EQ(gun->getComponent<Holder>()->hits, 1);
    EXPECT_EQ(tpl->findChild("Gun")->getComponent<Holder>()->hits, 0);
    // The template is untouched.
    EXPECT_EQ(tpl->getComponent<Holder>()->muzzle.get(), tpl->findChild("Gun/Muzzle"));
}

// awake runs inside instantiate, but start waits for the next frame, which leaves the caller time
// to set values on the clone in between.
TEST_F(CloneTest, CloneWakesAtOnceAtItsPoseAndStartsBeforeItsFirstFrame) {
    GameObject& c = engine.instantiate(*tpl, Vec3{5, 0, 0}, Quat::euler(0, 90, 0), world);
    Holder* h = c.getComponent<Holder>();
    EXPECT_EQ(h->woke, 1);
    EXPECT_EQ(h->started, 0);
    EXPECT_EQ(c.parent(), world);
    Vec3 m = c.findChild("Gun/Muzzle")->transform().position();
    // A turn of 90 degrees about Y takes the muzzle's local (0, 0, 1) to (1, 0, 0); added to the
    // clone's (5, 0, 0), that gives x = 6 and z = 0.
    EXPECT_NEAR(m.x, 6, 1e-5);
    EXPECT_NEAR(m.z, 0, 1e-5);
    engine.frame(1.0f / 30);
    EXPECT_EQ(h->started, 1);
    EXPECT_TRUE(h->startSawMuzzle);
}

TEST_F(CloneTest, LiveObjectsCloneWithTheirCurrentValues) {
    GameObject& a = engine.instantiate(*tpl);
    a.getComponent<Holder>()->speed = 3;
    // Switched off before the second clone is made, so the copy has to take over the child's
    // inactive state as well as the field values.
    a.findChild("Gun")->setActive(false);
    GameObject& b = engine.instantiate(a);
    EXPECT_FLOAT_EQ(b.getComponent<Holder>()->speed, 3);
    EXPECT_FALSE(b.findChild("Gun")->activeSelf());
    EXPECT_FALSE(b.findChild("Gun")->getComponent<Holder>()->isActiveAndEnabled());
    // With the source destroyed, the copy's muzzle reference holds only if it points into the
    // copy's own tree.
    engine.destroy(a);
    engine.frame(1.0f / 30);
    EXPECT_EQ(b.getComponent<Holder>()->outside.get(), world);
    EXPECT_TRUE(b.getComponent<Holder>()->muzzle);
}

TEST_F(CloneTest, DerivedClassesOverrideMethodsCalledByName) {
    GameObject& g = engine.createObject("Part");
    BodyPart& p = g.addComponent<BodyPart>();
    EXPECT_EQ(BodyPart::info().name, "BodyPart");
    EXPECT_TRUE(BodyPart::info().isA("BaseReceiver"));
    g.sendMessage("Hit");
    EXPECT_EQ(p.derived, 1);  // virtual dispatch through the base's registration
    g.sendMessage("Only");
    EXPECT_EQ(p.base, 1);
    // Looking up by the base's type or by the base's name both find the derived component.
    EXPECT_EQ(g.getComponent<BaseReceiver>(), &p);
    EXPECT_EQ(g.getComponent("BaseReceiver"), &p);
}

TEST_F(CloneTest, MessagesReachComponentsAndParents) {
    GameObject& c = engine.instantiate(*tpl);
    GameObject* muzzle = c.findChild("Gun/Muzzle");
    // The muzzle has no component to take the call. The optional form must leave the log empty, so
    // it is checked before the plain form below writes its message.
    EXPECT_FALSE(muzzle->sendMessage("Hit", {}, Receiver::Optional));
    EXPECT_FALSE(engine.log().contains("no receiver"));
    // Passes the muzzle by and goes on past the first receiver: the gun and the root each count
    // one hit.
    EXPECT_TRUE(muzzle->sendMessageUpwards("Hit"));
    EXPECT_EQ(c.getComponent<Holder>()->hits, 1);
    EXPECT_EQ(c.findChild("Gun")->getComponent<Holder>()->hits, 1);
    EXPECT_FALSE(muzzle->sendMessage("Hit"));
    EXPECT_TRUE(engine.log().contains("no receiver"));
    // Goes down from the root, which takes the gun's count from 1 to 2.
    EXPECT_TRUE(c.broadcastMessage("Hit"));
    EXPECT_EQ(c.findChild("Gun")->getComponent<Holder>()->hits, 2);
}

}  // namespace
}  // namespace engine
