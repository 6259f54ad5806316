// Costs of the animation pass: 200 soldier animators (a two-layer controller, a walk cycle of
// a few curves, a torso layer, a placeholder skeleton) stepped by one animate hook; and the
// poses of fifty soldiers' mannequins, bones written as the pass writes them and every part
// read back as the renderer reads it, which is what marking and settling poses costs.
#include <benchmark/benchmark.h>

#include <string>

#include "content/soldiers/SoldierModel.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Quat.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace engine;

constexpr int kSoldiers = 200;
constexpr float kFrame = 1.0f / 30;  // s

std::shared_ptr<AnimatorController> soldierController() {
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
    for (const char* leg : {"Hips/LeftUpperLeg", "Hips/RightUpperLeg"})
        walk->addCurve(leg, "localEulerAngles.x",
                       Curve({{0, -30, 0, 0}, {0.5f, 30, 0, 0}, {1, -30, 0, 0}}));
    for (const char* arm : {"Hips/Spine/Chest/LeftUpperArm", "Hips/Spine/Chest/RightUpperArm"})
        walk->addCurve(arm, "localEulerAngles.x",
                       Curve({{0, 20, 0, 0}, {0.5f, -20, 0, 0}, {1, 20, 0, 0}}));
    auto idle = std::make_shared<AnimationClip>("Idle", 2.0f, WrapMode::Loop);
    idle->addCurve("Hips/Spine/Chest", "localEulerAngles.x",
                   Curve({{0, 0, 0, 0}, {1, 3, 0, 0}, {2, 0, 0, 0}}));
    auto reload = std::make_shared<AnimationClip>("Reload", 1.5f, WrapMode::Once);
    reload->addCurve("Hips/Spine/Chest/LeftUpperArm", "localEulerAngles.x",
                     Curve::easeInOut(0, 0, 1.5f, -70));
    reload->addCurve("Hips/Spine/Chest/RightUpperArm", "localEulerAngles.x",
                     Curve::easeInOut(0, 0, 1.5f, -60));

    auto c = std::make_shared<AnimatorController>("Soldier");
    c->addFloat("Forward").addTrigger("Reload");
    AnimatorLayer& base = c->addLayer("Base");
    base.addState("Idle", idle);
    base.addState("Walk", walk);
    base.findState("Idle")->addTransition("Walk").when(ConditionMode::Greater, "Forward", 0.5f);
    base.findState("Walk")->addTransition("Idle").when(ConditionMode::Less, "Forward", 0.5f);
    AnimatorLayer& torso = c->addLayer("Torso", 1);
    torso.addState("Empty");
    torso.addState("Reload", reload);
    torso.findState("Empty")->addTransition("Reload").when(ConditionMode::If, "Reload");
    torso.findState("Reload")->addTransition("Empty").exitAt(1);
    return c;
}

GameObject& soldierBody(Engine& e, int i) {
    GameObject& root = e.createObject("Soldier" + std::to_string(i));
    GameObject& hips = e.createObject("Hips", &root);
    for (const char* leg : {"LeftUpperLeg", "RightUpperLeg"})
        e.createObject("LeftLowerLeg", &e.createObject(leg, &hips));
    GameObject& chest = e.createObject("Chest", &e.createObject("Spine", &hips));
    e.createObject("Head", &e.createObject("Neck", &chest));
    for (const char* side : {"Left", "Right"}) {
        GameObject& upper = e.createObject(std::string(side) + "UpperArm", &chest);
        GameObject& lower = e.createObject(std::string(side) + "LowerArm", &upper);
        lower.transform().setLocalPosition({0, -0.3f, 0});
        e.createObject(std::string(side) + "Hand", &lower)
            .transform()
            .setLocalPosition({0, -0.3f, 0});
    }
    return root;
}

/// Sets both hands on a weapon grip in the IK pass, as the soldiers' IK handler does.
class Grip : public Behaviour<Grip> {
public:
    void onAnimatorIK(int) override {
        auto* a = getComponent<Animator>();
        Vec3 p = transform().position() + Vec3(0.1f, 1.2f, 0.4f);
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a->setIKPosition(AvatarIKGoal::LeftHand, p);
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
        a->setIKPosition(AvatarIKGoal::RightHand, p + Vec3(0.1f, 0, -0.2f));
        a->setLookAtWeight(1, 0.8f, 1, 1, 1);
        a->setLookAtPosition(p + Vec3(0, 0.3f, 5));
    }
};

void stepSoldiers(benchmark::State& state, bool ik) {
    Engine e;
    e.log().setEcho(false);
    auto& system = e.addSystem<AnimationSystem>(e);
    auto controller = soldierController();
    if (ik) {
        // The soldiers' controller with an IK pass on the base layer.
        auto withIK = std::make_shared<AnimatorController>(*controller);
        withIK->layers[0].ikPass = true;
        controller = withIK;
    }
    auto avatar = std::make_shared<Avatar>(Avatar::standard("Soldier"));
    std::vector<Animator*> animators;
    for (int i = 0; i < kSoldiers; ++i) {
        GameObject& body = soldierBody(e, i);
        body.transform().setPosition({float(i % 20) * 2, 0, float(i / 20) * 2});
        Animator& a = body.addComponent<Animator>();
        a.setRuntimeAnimatorController(controller);
        a.setAvatar(avatar);
        if (ik) body.addComponent<Grip>();
        a.play(i % 2 ? "Walk" : "Idle", 0, float(i % 7) / 7);
        animators.push_back(&a);
    }
    e.frame(kFrame);  // binds every animator; later animate() calls reuse this frame time
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kSoldiers; ++i) {
            // Half the soldiers walk; they change their minds now and then.
            bool walking = ((i + frame / 90) % 2) == 0;
            animators[size_t(i)]->setFloat("Forward", walking ? 1.0f : 0.0f, 0.1f, kFrame);
            if ((i + frame) % 120 == 0) animators[size_t(i)]->setTrigger("Reload");
        }
        system.animate();
    }
    state.counters["animators"] = kSoldiers;
}

// 200 animators, two layers, walk and reload curves, skeleton rotations written each frame.
void BM_Step200Animators(benchmark::State& state) {
    stepSoldiers(state, false);
}
BENCHMARK(BM_Step200Animators)->Unit(benchmark::kMicrosecond);

// The same with an IK pass: both hands on a grip and a look-at target for every soldier.
void BM_Step200AnimatorsWithIK(benchmark::State& state) {
    stepSoldiers(state, true);
}
BENCHMARK(BM_Step200AnimatorsWithIK)->Unit(benchmark::kMicrosecond);

// Fifty mannequins: each frame every bone of each turns a little (the pass writes them parent
// first) and the root moves (the agent's pose), then every drawn part's version and world
// matrix is read, as the shadow and view passes read them.
void BM_FiftyMannequinPoses(benchmark::State& state) {
    constexpr int kBodies = 50;
    Engine e;
    e.log().setEcho(false);
    std::vector<GameObject*> roots;
    std::vector<std::vector<Transform*>> bones;
    std::vector<const Transform*> parts;
    e.scenes().add("Mannequins", [&](Scene& s) {
        for (int i = 0; i < kBodies; ++i) {
            GameObject& root = s.create("Soldier " + std::to_string(i));
            root.transform().setPosition({float(i % 10) * 2, 0, float(i / 10) * 2});
            content::soldiers::addBody(s, root, content::soldiers::Side::Enemy);
            roots.push_back(&root);
            // The bones, parent first: the objects of the model that carry no drawn part.
            auto& list = bones.emplace_back();
            auto collect = [&list](auto& self, GameObject& g) -> void {
                for (size_t c = 0; c < g.childCount(); ++c) {
                    GameObject& child = *g.child(c);
                    if (child.getComponent<MeshRenderer>()) continue;
                    list.push_back(&child.transform());
                    self(self, child);
                }
            };
            collect(collect, *root.findChild(content::soldiers::kModel));
            for (const MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true))
                parts.push_back(&r->transform());
        }
    });
    e.loadSceneNow("Mannequins");
    int frame = 0;
    uint32_t seen = 0;
    for (auto _ : state) {
        ++frame;
        const Quat turn = Quat::euler(float(frame % 20), 0, 0);
        for (int i = 0; i < kBodies; ++i) {
            for (Transform* t : bones[size_t(i)])
                t->setLocalRotation(turn);
            roots[size_t(i)]->transform().setPosition({float(i % 10) * 2, 0, float(frame % 7)});
        }
        for (const Transform* t : parts)
            seen += t->version() + uint32_t(t->localToWorldMatrix().m[12]);
    }
    benchmark::DoNotOptimize(seen);
    state.counters["parts"] = double(parts.size());
    state.counters["bones"] = double(bones.front().size());
}
BENCHMARK(BM_FiftyMannequinPoses)->Unit(benchmark::kMicrosecond);

}  // namespace
