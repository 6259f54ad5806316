/*
 * Keys short clips from literal times and values and wires them into animator controllers whose
 * states bear the names of the triggers that start them. weaponController declares the triggers,
 * then adds the holder layer and the model layer. The two layers address different transforms by
 * path from the animator's object, so a shot can play over a sprint pose. The paths and state
 * names are plain strings: a renamed object, trigger or state must be changed on both sides.
 * spinController is separate and has no triggers.
 */
#include "content/rig/RigWeaponAnims.h"

#include <string>

#include "engine/anim/AnimationClip.h"

namespace content::rig {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::ConditionMode;
using engine::Curve;

constexpr float kRestLength = 1;  ///< s: a rest state's length, so its normalised time runs

// One curve key: seconds from the clip's start, then the value, in degrees for Euler channels and
// in the parent's units for positions.
struct Key {
    float t;
    float v;
};

/// A once-playing clip of `length` s moving `path`'s channels through the keys given.
class ClipBuilder {
public:
    ClipBuilder(const char* name, float length, std::string_view path)
        : clip_(std::make_shared<AnimationClip>(name, length, engine::WrapMode::Once)),
          path_(path) {}
    // Adds one channel and returns the builder, so that calls chain. The callers list keys in
    // rising time and end them at the clip's length.
    ClipBuilder& curve(const char* property, std::initializer_list<Key> keys) {
        std::vector<engine::CurveKey> k;
        for (const Key& key : keys)
            k.push_back({key.t, key.v});
        clip_->addCurve(path_, property, Curve(std::move(k)));
        return *this;
    }
    // The builder is a temporary in the chains below; the clip outlives it through the shared
    // pointer.
    std::shared_ptr<const AnimationClip> done() { return clip_; }

private:
    std::shared_ptr<AnimationClip> clip_;
    std::string path_;
};

/// A rest state (named "Idle") and one state per (trigger, clip) that returns to rest.
void addTriggeredStates(
    AnimatorLayer& layer,
    std::initializer_list<std::pair<const char*, std::shared_ptr<const AnimationClip>>> states) {
    // The rest state goes in first because the next line reaches it as the last state added.
    layer.addState("Idle").length = kRestLength;
    layer.states.back().loop = true;
    for (const auto& [trigger, clip] : states) {
        // The trigger's name doubles as the state's name. At normalised time 1, the clip's end,
        // the state fades back to rest: "Fire" kicks for 0.12 s, then blends over 0.05 s.
        layer.addState(trigger, clip).addTransition("Idle").exitAt(1).fade(0.05f);
        // Starting from any state lets a new trigger cut into a motion still running, such as a
        // shot during a reload.
        layer.addAnyStateTransition(trigger).when(ConditionMode::If, trigger).fade(0.03f);
    }
}

/// The base layer: sprint and switch poses of the "Sprint" part.
void addHolderLayer(AnimatorController& ctl, bool pistol) {
    const std::string_view p = kSprintPart;
    // Sprint pose: a rifle is swung across the chest, a pistol lowered close to the hip.
    const float sx = pistol ? 0.02f : -0.03f, sy = pistol ? -0.05f : -0.03f;
    // Degrees. SprintIn ends on these four values and SprintOut starts on them, so a change here
    // keeps both clips in step.
    const float yaw = pistol ? 10 : -35, pitch = pistol ? 25 : 10;
    auto sprint = ClipBuilder("SprintIn", 0.25f, p)
                      .curve("localPosition.x", {{0, 0}, {0.25f, sx}})
                      .curve("localPosition.y", {{0, 0}, {0.25f, sy}})
                      .curve("localEulerAngles.x", {{0, 0}, {0.25f, pitch}})
                      .curve("localEulerAngles.y", {{0, 0}, {0.25f, yaw}})
                      .done();
    auto sprintOut = ClipBuilder("SprintOut", 0.2f, p)
                         .curve("localPosition.x", {{0, sx}, {0.2f, 0}})
                         .curve("localPosition.y", {{0, sy}, {0.2f, 0}})
                         .curve("localEulerAngles.x", {{0, pitch}, {0.2f, 0}})
                         .curve("localEulerAngles.y", {{0, yaw}, {0.2f, 0}})
                         .done();
    // A switch drops the weapon out of view; the incoming one rises into place.
    auto down = ClipBuilder("SwitchOut", 0.2f, p)
                    .curve("localPosition.y", {{0, 0}, {0.2f, -0.12f}})
                    .curve("localEulerAngles.x", {{0, 0}, {0.2f, 30}})
                    .done();
    // Starts on the values SwitchOut ends on, 0.12 down and 30 degrees, so the weapon rises from
    // where it was dropped.
    auto up = ClipBuilder("SwitchIn", 0.3f, p)
                  .curve("localPosition.y", {{0, -0.12f}, {0.3f, 0}})
                  .curve("localEulerAngles.x", {{0, 30}, {0.3f, 0}})
                  .done();
    auto still = ClipBuilder("Rest", 0.1f, p)
                     .curve("localPosition.y", {{0, 0}, {0.1f, 0}})
                     .curve("localEulerAngles.x", {{0, 0}, {0.1f, 0}})
                     .done();
    AnimatorLayer& base = ctl.addLayer("Holder");
    base.addState("Idle").length = kRestLength;
    base.states.back().loop = true;
    // Sprinting holds its pose until it is reversed.
    base.addState("Sprinting", sprint);
    // The way out of "Sprinting", which has no exit of its own.
    base.addState("SprintingReverse", sprintOut).addTransition("Idle").exitAt(1).fade(0.05f);
    // Plays the same drop as "Switch". Neither state has an exit, so the weapon stays down until
    // another holder trigger arrives.
    base.addState("SprintBack", down);
    base.addState("Switch", down);
    base.addState("SwitchReverse", up).addTransition("Idle").exitAt(1).fade(0.05f);
    base.addState("IdleForward", still).addTransition("Idle").exitAt(1).fade(0);
    // Each holder trigger needs a state of the same name above; a name added to the list alone
    // would lead to no state.
    for (std::string_view t : kHolderTriggers)
        base.addAnyStateTransition(std::string(t))
            .when(ConditionMode::If, std::string(t))
            .fade(0.05f);
}

/// The second layer: shot, reload, melee and pull motions of the "Model" part.
void addModelLayer(AnimatorController& ctl, float reloadTime) {
    // Gives "Sprint/Mesh/Model", the chain of children that buildWeaponModel creates. Its middle
    // name is written out here and must match there.
    const std::string p = std::string(kSprintPart) + "/Mesh/" + std::string(kModelPart);
    // The recoil peaks at 0.03 s, as long as the fade into it, and eases back by 0.12 s. `side`
    // adds a slight sideways push, opposite for "Fire" and "Fire2".
    auto kick = [&](const char* name, float side) {
        return ClipBuilder(name, 0.12f, p)
            .curve("localPosition.z", {{0, 0}, {0.03f, -0.035f}, {0.12f, 0}})
            .curve("localPosition.x", {{0, 0}, {0.03f, side}, {0.12f, 0}})
            .curve("localEulerAngles.x", {{0, 0}, {0.03f, -6}, {0.12f, 0}})
            .done();
    };
    // The floor keeps the keys apart: with a reload time of 0 they would all fall at time 0. For
    // 2.5 s the weapon is down by 0.5 s, holds until 2 s and is back at 2.5 s.
    const float r = reloadTime > 0.3f ? reloadTime : 0.3f;
    auto reload =
        ClipBuilder("Reload", r, p)
            .curve("localPosition.y", {{0, 0}, {0.2f * r, -0.06f}, {0.8f * r, -0.06f}, {r, 0}})
            .curve("localEulerAngles.z", {{0, 0}, {0.2f * r, 25}, {0.8f * r, 25}, {r, 0}})
            .curve("localEulerAngles.x", {{0, 0}, {0.2f * r, 12}, {0.8f * r, 12}, {r, 0}})
            .done();
    // A staged reload holds the tilt between its stages.
    auto between = ClipBuilder("ReloadBetween", 0.3f, p)
                       .curve("localPosition.y", {{0, -0.04f}, {0.3f, -0.06f}})
                       .curve("localEulerAngles.z", {{0, 20}, {0.3f, 25}})
                       .done();
    // Picks up the height and roll that ReloadBetween ends on, and brings both to zero.
    auto end = ClipBuilder("ReloadEnd", 0.35f, p)
                   .curve("localPosition.y", {{0, -0.06f}, {0.35f, 0}})
                   .curve("localEulerAngles.z", {{0, 25}, {0.35f, 0}})
                   .done();
    auto neutral = ClipBuilder("Neutral", 0.15f, p)
                       .curve("localPosition.y", {{0, 0}, {0.15f, 0}})
                       .curve("localEulerAngles.z", {{0, 0}, {0.15f, 0}})
                       .done();
    auto ready = ClipBuilder("Ready", 0.35f, p)
                     .curve("localPosition.y", {{0, -0.08f}, {0.35f, 0}})
                     .curve("localEulerAngles.x", {{0, 25}, {0.35f, 0}})
                     .done();
    // Winds up to one side by 0.1 s, sweeps across and forward by 0.2 s, then recovers. A `dir` of
    // -1 mirrors the sideways move and the yaw, not the forward thrust.
    auto swing = [&](const char* name, float dir) {
        return ClipBuilder(name, 0.35f, p)
            .curve("localPosition.x",
                   {{0, 0}, {0.1f, 0.08f * dir}, {0.2f, -0.1f * dir}, {0.35f, 0}})
            .curve("localPosition.z", {{0, 0}, {0.1f, -0.04f}, {0.2f, 0.12f}, {0.35f, 0}})
            .curve("localEulerAngles.y", {{0, 0}, {0.1f, 30 * dir}, {0.2f, -40 * dir}, {0.35f, 0}})
            .done();
    };
    auto pull =
        ClipBuilder("Pull", 0.5f, p).curve("localPosition.z", {{0, 0}, {0.5f, -0.08f}}).done();
    AnimatorLayer& base = ctl.addLayer("Model");
    addTriggeredStates(base, {{"Ready", ready},
                              {"Neutral", neutral},
                              {"Fire", kick("Fire", 0.004f)},
                              {"Fire2", kick("Fire2", -0.004f)},
                              {"Reload", reload},
                              {"ReloadBetween", between},
                              {"ReloadEnd", end},
                              {"Melee", swing("Melee", 1)},
                              {"MeleeSwingLeft", swing("MeleeSwingLeft", -1)},
                              {"MeleeSwingRight", swing("MeleeSwingRight", 1)}});
    // A drawn bow or a pulled pin stays back until released ("Fire").
    base.addState("Pull", pull);
    // "Pull" is added apart from the others because the helper would give it an exit to rest at
    // the clip's end.
    base.addAnyStateTransition("Pull").when(ConditionMode::If, "Pull").fade(0.05f);
}

}  // namespace

// Each call builds a new controller, since the reload length and the sprint pose are baked into
// its clips. The holder layer must be added first to be the base layer.
std::shared_ptr<const AnimatorController> weaponController(bool pistol, float reloadTime) {
    auto ctl = std::make_shared<AnimatorController>(pistol ? "PistolWeapon" : "LongWeapon");
    for (std::string_view t : kHolderTriggers)
        ctl->addTrigger(std::string(t));
    for (std::string_view t : kModelTriggers)
        ctl->addTrigger(std::string(t));
    addHolderLayer(*ctl, pistol);
    addModelLayer(*ctl, reloadTime);
    return ctl;
}

// The empty path addresses the animator's own object. A straight line from 0 to 360 degrees turns
// at constant speed and loops without a visible jump; a period of 0.12 s makes 500 turns a minute.
std::shared_ptr<const AnimatorController> spinController(float period) {
    auto spin = std::make_shared<AnimationClip>("Spin", period, engine::WrapMode::Loop);
    spin->addCurve("", "localEulerAngles.z", Curve::linear(0, 0, period, 360));
    auto ctl = std::make_shared<AnimatorController>("BarrelSpin");
    ctl->addLayer("Base").addState("Spin", spin);
    return ctl;
}

}  // namespace content::rig
