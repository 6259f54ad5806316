/*
 * Builds keyframe clips for the body and the third-person pistol, and the state machines that
 * choose between them. The clip functions write local angles in degrees and positions in metres to
 * bones named by their path from the root, so the paths and rest values must match the model that
 * plays them. The layer functions wrap those clips in states and link the states by parameters the
 * game sets. bodyController declares the parameters, then adds the movement, arms and off-hand
 * layers in that order; the pistol has a separate controller with triggers of its own.
 */
#include "content/rig/RigBodyAnims.h"

#include <string>
#include <utility>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/PlayerCharacter.h"

namespace content::rig {

namespace {

using engine::AnimationClip;
using engine::AnimatorLayer;
using engine::ConditionMode;
using engine::Curve;
using engine::WrapMode;
using game::PlayerCharacter;
namespace anim = game::anim;

// Bone paths under the body's root.
constexpr const char* kHips = "Hips";
constexpr const char* kSpine = "Hips/Spine";
constexpr const char* kChest = "Hips/Spine/Chest";
constexpr const char* kLUpperArm = "Hips/Spine/Chest/LeftShoulder/LeftUpperArm";
constexpr const char* kRUpperArm = "Hips/Spine/Chest/RightShoulder/RightUpperArm";
constexpr const char* kLLowerArm = "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm";
constexpr const char* kRLowerArm = "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm";
constexpr const char* kLUpperLeg = "Hips/LeftUpperLeg";
constexpr const char* kRUpperLeg = "Hips/RightUpperLeg";
constexpr const char* kLLowerLeg = "Hips/LeftUpperLeg/LeftLowerLeg";
constexpr const char* kRLowerLeg = "Hips/RightUpperLeg/RightLowerLeg";

// The hips' height curves hold the bone's whole local y, not an offset, so the gaits and the death
// clip are written around this value. If the mannequin's hips height changes without it, the body
// sinks or floats by the difference.
constexpr float kHipsHeight = 0.95f;  ///< m, the rest pose (RigBody.cpp builds it)
constexpr float kFade = 0.2f;         ///< s between movement states

using Keys = std::vector<std::pair<float, float>>;

// Turns (time in s, value) pairs into an engine curve. Callers list the pairs by rising time, and
// the looping clips repeat their first value at the end so that the pose does not jump at the
// wrap.
Curve curve(const Keys& keys) {
    std::vector<engine::CurveKey> k;
    for (auto [t, v] : keys)
        k.push_back({t, v});
    return Curve(k);
}

/// Holds a bone at Euler x (and y) degrees: a pose of one key.
void hold(AnimationClip& c, const char* path, float x, float y = 0) {
    c.addCurve(path, "localEulerAngles.x", Curve::constant(0, c.length, x));
    // With y at 0 no curve is added, so the clip leaves that axis out instead of holding it at 0.
    if (y != 0) c.addCurve(path, "localEulerAngles.y", Curve::constant(0, c.length, y));
}

/// A gait: thighs swing ±swing, knees bend up to knee on the forward swing, arms swing
/// ±arms, the spine leans forward by lean.
std::shared_ptr<AnimationClip> gait(const char* name, float cycle, float swing, float knee,
                                    float arms, float lean) {
    auto c = std::make_shared<AnimationClip>(name, cycle, WrapMode::Loop);
    // Half and quarter cycle: 0.5 and 0.25 s in the 1 s walk, 0.31 and 0.155 s in the 0.62 s
    // sprint.
    const float h = cycle / 2, q = cycle / 4;
    // Negative x swings a limb forward. In the walk the left thigh goes from -25 at 0 to 25 at 0.5
    // s and back by 1 s; the right thigh takes the opposite sign throughout, so the steps
    // alternate.
    c->addCurve(kLUpperLeg, "localEulerAngles.x",
                curve({{0, -swing}, {h, swing}, {cycle, -swing}}));
    c->addCurve(kRUpperLeg, "localEulerAngles.x", curve({{0, swing}, {h, -swing}, {cycle, swing}}));
    // The left thigh travels forward from h to the end of the cycle, so its knee peaks midway at h
    // + q: 45 degrees at 0.75 s in the walk.
    c->addCurve(kLLowerLeg, "localEulerAngles.x",
                curve({{0, 5}, {q, 5}, {h + q, knee}, {cycle, 5}}));
    c->addCurve(kRLowerLeg, "localEulerAngles.x",
                curve({{0, knee}, {q, 5}, {h + q, 5}, {cycle, knee}}));
    // Each arm swings against the leg of its own side: at time 0 the left thigh is forward and the
    // left arm back.
    c->addCurve(kLUpperArm, "localEulerAngles.x", curve({{0, arms}, {h, -arms}, {cycle, arms}}));
    c->addCurve(kRUpperArm, "localEulerAngles.x", curve({{0, -arms}, {h, arms}, {cycle, -arms}}));
    // The hips dip 2 cm, to 0.93 m, at 0, h and the cycle's end, where the legs are spread widest,
    // and regain the rest height at q and h + q as the thighs pass each other. That makes two bobs
    // a cycle, one a step.
    c->addCurve(kHips, "localPosition.y",
                curve({{0, kHipsHeight - 0.02f},
                       {q, kHipsHeight},
                       {h, kHipsHeight - 0.02f},
                       {h + q, kHipsHeight},
                       {cycle, kHipsHeight - 0.02f}}));
    // The walk passes 0 and gets no spine curve; the sprint holds the spine 14 degrees forward.
    if (lean != 0) hold(*c, kSpine, lean);
    return c;
}

std::shared_ptr<AnimationClip> idle() {
    auto c = std::make_shared<AnimationClip>("BodyIdle", 3.0f, WrapMode::Loop);
    // A slow breath: the chest tips 2 degrees by 1.5 s and is back at 0 when the 3 s loop wraps.
    c->addCurve(kChest, "localEulerAngles.x", curve({{0, 0}, {1.5f, 2}, {3, 0}}));
    c->addCurve(kLUpperArm, "localEulerAngles.z", Curve::constant(0, 3, -6));
    c->addCurve(kRUpperArm, "localEulerAngles.z", Curve::constant(0, 3, 6));
    return c;
}

std::shared_ptr<AnimationClip> crouch() {
    auto c = std::make_shared<AnimationClip>("BodyCrouch", 1.0f, WrapMode::Loop);
    // The hips come down 0.39 m from the rest height and 0.12 m back. The leg angles below have to
    // fold the legs by a matching amount, so change them together or the feet leave the ground.
    c->addCurve(kHips, "localPosition.y", Curve::constant(0, 1, 0.56f));
    c->addCurve(kHips, "localPosition.z", Curve::constant(0, 1, -0.12f));
    // The thighs differ by 5 degrees and the knees make up for it: -75 + 110 and -70 + 105 both
    // leave the shin at 35 degrees.
    hold(*c, kLUpperLeg, -75);
    hold(*c, kRUpperLeg, -70);
    hold(*c, kLLowerLeg, 110);
    hold(*c, kRLowerLeg, 105);
    hold(*c, kSpine, 18);
    return c;
}

/// Lying face down on the ground, whose height the prone placement leaves this far above
/// the body's origin.
std::shared_ptr<AnimationClip> prone(const char* name, float groundAboveOrigin) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
    // The hips lie 0.13 m above the ground: at 0.33 m for the swim clip, which passes 0.2, and at
    // 0.68 m for the prone one, which passes 0.55.
    c->addCurve(kHips, "localPosition.y", Curve::constant(0, 1, groundAboveOrigin + 0.13f));
    c->addCurve(kHips, "localPosition.z", Curve::constant(0, 1, 0.2f));
    // A positive pitch tips the whole body onto its face, since the other bones hang from the
    // hips; the death clip uses -88 to land on its back.
    hold(*c, kHips, 88);
    // At -150 the upper arms reach forward past the head; the opposite y signs mirror the two
    // sides.
    hold(*c, kLUpperArm, -150, 10);
    hold(*c, kRUpperArm, -150, -10);
    hold(*c, kLLowerArm, -30);
    hold(*c, kRLowerArm, -30);
    hold(*c, kSpine, -10);
    return c;
}

std::shared_ptr<AnimationClip> jump() {
    auto c = std::make_shared<AnimationClip>("BodyAir", 1.0f, WrapMode::Loop);
    // The left leg is drawn up further than the right, for a stride in the air. The pose is
    // constant, so it fits a fall of whatever length.
    hold(*c, kLUpperLeg, -35);
    hold(*c, kRUpperLeg, -15);
    hold(*c, kLLowerLeg, 60);
    hold(*c, kRLowerLeg, 40);
    hold(*c, kLUpperArm, -20);
    hold(*c, kRUpperArm, -20);
    return c;
}

std::shared_ptr<AnimationClip> death() {
    // ClampForever keeps the last pose once the clip has run out, so the body stays down; a
    // looping mode would stand it up again.
    auto c = std::make_shared<AnimationClip>("BodyDeath", 1.0f, WrapMode::ClampForever);
    // The body falls backward in 0.9 s: the hips drop from 0.95 to 0.14 m, slide 0.6 m back and
    // pitch to -88 degrees. The three hips curves end together so that the body settles in one
    // movement.
    c->addCurve(kHips, "localPosition.y", curve({{0, kHipsHeight}, {0.4f, 0.7f}, {0.9f, 0.14f}}));
    c->addCurve(kHips, "localPosition.z", curve({{0, 0}, {0.9f, -0.6f}}));
    c->addCurve(kHips, "localEulerAngles.x", curve({{0, 0}, {0.3f, -15}, {0.9f, -88}}));
    // The left leg buckles, its knee at 70 degrees by 0.4 s, and then stretches out to 15 as the
    // body lands.
    c->addCurve(kLUpperLeg, "localEulerAngles.x", curve({{0, 0}, {0.4f, -40}, {0.9f, -10}}));
    c->addCurve(kLLowerLeg, "localEulerAngles.x", curve({{0, 0}, {0.4f, 70}, {0.9f, 15}}));
    c->addCurve(kLUpperArm, "localEulerAngles.z", curve({{0, 0}, {0.9f, -70}}));
    c->addCurve(kRUpperArm, "localEulerAngles.z", curve({{0, 0}, {0.9f, 80}}));
    return c;
}

/// An arms pose held by the torso layer: upper and lower arm Euler x (forward is negative)
/// and the upper arms' inward turn.
std::shared_ptr<AnimationClip> arms(const char* name, float rUpper, float rLower, float lUpper,
                                    float lLower, float inward) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
    // The right arm takes the negated turn and the left arm the plain one, so one positive value
    // turns both toward the middle: 20 gives y -20 on the right and 20 on the left.
    hold(*c, kRUpperArm, rUpper, -inward);
    hold(*c, kRLowerArm, rLower);
    hold(*c, kLUpperArm, lUpper, inward);
    hold(*c, kLLowerArm, lLower);
    return c;
}

std::shared_ptr<AnimationClip> reload() {
    auto c = std::make_shared<AnimationClip>("ArmsReload", 1.0f, WrapMode::Loop);
    // The right arm keeps still on the weapon while the left one works. The left arm's curves
    // begin and end alike, so the motion repeats each second for as long as the state lasts.
    hold(*c, kRUpperArm, -35, -10);
    hold(*c, kRLowerArm, -60);
    c->addCurve(kLUpperArm, "localEulerAngles.x", curve({{0, -40}, {0.5f, -15}, {1, -40}}));
    c->addCurve(kLLowerArm, "localEulerAngles.x", curve({{0, -80}, {0.5f, -40}, {1, -80}}));
    return c;
}

std::shared_ptr<AnimationClip> offhandThrow() {
    auto c = std::make_shared<AnimationClip>("OffhandThrow", 0.8f, WrapMode::Once);
    // The arm is furthest back over the shoulder at 0.35 s and ends at -50, not at its starting
    // -30; the layer's fade to Empty covers that difference.
    c->addCurve(kLUpperArm, "localEulerAngles.x", curve({{0, -30}, {0.35f, -170}, {0.8f, -50}}));
    c->addCurve(kLLowerArm, "localEulerAngles.x", curve({{0, -60}, {0.35f, -90}, {0.8f, -10}}));
    return c;
}

void addMovementLayer(engine::AnimatorController& ctl) {
    const std::string state(anim::kMoveState), speed(anim::kForwardSpeed);
    AnimatorLayer& base = ctl.addLayer("Movement");
    base.addState("Idle", idle());
    // Walk alone takes its playback speed from a parameter; the other states of this layer set
    // none.
    base.addState("Walk", gait("BodyWalk", 1.0f, 25, 45, 18, 0)).speedParameter = speed;
    base.addState("Sprint", gait("BodySprint", 0.62f, 42, 80, 40, 14));
    base.addState("Crouch", crouch());
    base.addState("Air", jump());
    // Swim and Prone share one pose and differ in the ground height they are given.
    base.addState("Swim", prone("BodySwim", 0.2f));
    base.addState("Prone", prone("BodyProne", 0.55f));
    base.addState("Dead", death());
    using MS = PlayerCharacter;
    // Both swimming values lead to the one Swim state. kStanding is absent because it needs the
    // speed as well and is split between Walk and Idle below.
    const std::pair<const char*, int> byState[] = {
        {"Dead", MS::kDead},       {"Prone", MS::kProne}, {"Swim", MS::kSwimming},
        {"Swim", MS::kSwimAiming}, {"Air", MS::kInAir},   {"Sprint", MS::kSprinting},
        {"Crouch", MS::kCrouched}};
    for (auto [name, value] : byState)
        base.addAnyStateTransition(name)
            .when(ConditionMode::Equals, state, float(value))
            .fade(kFade);
    // Standing: walking forward or backward (the state plays at "ForwardSpeed"), or idle.
    const float stand = float(MS::kStanding), still = 0.1f;
    // Conditions on one transition must hold together, so the two directions need a transition
    // each: standing at a speed of 0.5 matches this one, -0.5 the next, and 0.05 the one to Idle.
    base.addAnyStateTransition("Walk")
        .when(ConditionMode::Equals, state, stand)
        .when(ConditionMode::Greater, speed, still)
        .fade(kFade);
    base.addAnyStateTransition("Walk")
        .when(ConditionMode::Equals, state, stand)
        .when(ConditionMode::Less, speed, -still)
        .fade(kFade);
    base.addAnyStateTransition("Idle")
        .when(ConditionMode::Equals, state, stand)
        .when(ConditionMode::Greater, speed, -still)
        .when(ConditionMode::Less, speed, still)
        .fade(kFade);
}

void addArmsLayer(engine::AnimatorController& ctl) {
    const std::string arm(anim::kArmsState), type(anim::kWeaponType);
    AnimatorLayer& l = ctl.addLayer("Arms", 0);
    // Empty has no clip, and no transition of this layer leads back to it: after the first arms
    // state the layer moves among the posed states.
    l.addState("Empty");
    l.addState("Lowered", arms("ArmsLowered", -25, -55, -35, -70, 20));
    // The pistol is held out on nearly straight arms, with elbows at -6 and -14. The rifle pose
    // bends the right elbow to -50 and reaches further forward with the left arm.
    l.addState("AimPistol", arms("ArmsAimPistol", -84, -6, -80, -14, 16));
    l.addState("AimRifle", arms("ArmsAimRifle", -42, -50, -78, -22, 28));
    l.addState("Reload", reload());
    l.addState("Switch", arms("ArmsSwitch", -8, -40, -10, -20, 8));
    using PC = PlayerCharacter;
    constexpr float kFadeArms = 0.15f;
    l.addAnyStateTransition("Lowered")
        .when(ConditionMode::Equals, arm, float(PC::kArmsLowered))
        .fade(kFadeArms);
    l.addAnyStateTransition("Reload")
        .when(ConditionMode::Equals, arm, float(PC::kArmsReloading))
        .fade(kFadeArms);
    l.addAnyStateTransition("Switch")
        .when(ConditionMode::Equals, arm, float(PC::kArmsSwitching))
        .fade(kFadeArms);
    // Raised, just fired and blocking hold the weapon up: the pistol in both hands, a long
    // gun at the shoulder.
    for (int raised : {PC::kArmsRaised, PC::kArmsFired, PC::kArmsBlocking}) {
        // The weapon type splits each of the three values in two, so just one of the pair can
        // match. Every type other than kPistol takes the rifle pose, so a new weapon type gets it
        // without a change here.
        l.addAnyStateTransition("AimPistol")
            .when(ConditionMode::Equals, arm, float(raised))
            .when(ConditionMode::Equals, type, float(PC::kPistol))
            .fade(kFadeArms);
        l.addAnyStateTransition("AimRifle")
            .when(ConditionMode::Equals, arm, float(raised))
            .when(ConditionMode::NotEqual, type, float(PC::kPistol))
            .fade(kFadeArms);
    }
}

/// A melee weapon's swing across the body: the right arm draws back on `side` (+1 the right)
/// and cuts through to the other.
std::shared_ptr<AnimationClip> swing(const char* name, float side) {
    auto c = std::make_shared<AnimationClip>(name, 0.5f, WrapMode::Once);
    c->addCurve(kRUpperArm, "localEulerAngles.x",
                curve({{0, -50}, {0.12f, -95}, {0.3f, -70}, {0.5f, -50}}));
    // Only the sideways turn depends on `side`: with 1 it goes from -45 through -60 to 50, with -1
    // from 45 through 60 to -50. Both end at 0.
    c->addCurve(kRUpperArm, "localEulerAngles.y",
                curve({{0, -45 * side}, {0.12f, -60 * side}, {0.3f, 50 * side}, {0.5f, 0}}));
    // The elbow opens from -100 to -15 while the arm cuts across, so the reach is longest at 0.3
    // s.
    c->addCurve(kRLowerArm, "localEulerAngles.x",
                curve({{0, -90}, {0.12f, -100}, {0.3f, -15}, {0.5f, -60}}));
    return c;
}

/// The off-hand strike: the left arm jabs forward and comes back.
std::shared_ptr<AnimationClip> offhandStrike() {
    auto c = std::make_shared<AnimationClip>("OffhandStrike", 0.45f, WrapMode::Once);
    // The jab lands at 0.15 s, when the elbow has opened from -90 to -10; coming back takes twice
    // as long.
    c->addCurve(kLUpperArm, "localEulerAngles.x", curve({{0, -30}, {0.15f, -85}, {0.45f, -30}}));
    c->addCurve(kLLowerArm, "localEulerAngles.x", curve({{0, -90}, {0.15f, -10}, {0.45f, -70}}));
    return c;
}

/// The layer of what the arms do on their own: the off-hand throw, the off-hand strike and
/// a melee weapon's two swings, each started by its trigger from rest and back at its end.
void addOffhandLayer(engine::AnimatorController& ctl) {
    AnimatorLayer& l = ctl.addLayer("Offhand", 0);
    l.addState("Empty");
    struct Move {
        std::string state;
        std::shared_ptr<AnimationClip> clip;
        std::string_view trigger;
    };
    const Move moves[] = {{"Throw", offhandThrow(), anim::kPull},
                          {"OffhandMelee", offhandStrike(), anim::kOffhandMelee},
                          {"SwingLeft", swing("SwingLeft", 1), anim::kSwingLeft},
                          {"SwingRight", swing("SwingRight", -1), anim::kSwingRight}};
    for (const auto& [state, clip, trigger] : moves) {
        l.addState(state, clip);
        // A move starts from Empty alone, so one move cannot cut into another.
        l.findState("Empty")
            ->addTransition(state)
            .when(ConditionMode::If, std::string(trigger))
            .fade(0.1f);
        // No condition is set: the state leaves when its clip has played through once.
        l.findState(state)->addTransition("Empty").exitAt(1).fade(0.1f);
    }
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> bodyController() {
    auto ctl = std::make_shared<engine::AnimatorController>("PlayerBody");
    // The lists cover what the game sets on the body, which is more than the three layers read.
    // Keep a name here even if no transition uses it.
    for (auto name :
         {anim::kMoveX, anim::kMoveY, anim::kStrafeAmt, anim::kSwimBlend, anim::kForwardSpeed})
        ctl->addFloat(std::string(name));
    for (auto name : {anim::kMoveDir, anim::kProneTransition, anim::kMoveState, anim::kWeaponType,
                      anim::kArmsState})
        ctl->addInt(std::string(name));
    ctl->addBool(std::string(anim::kShotgunAnim)).addBool(std::string(anim::kOffhandMeleeBash));
    for (auto name : {anim::kPull, anim::kFire, anim::kBowPull, anim::kThrow, anim::kReloadSingle,
                      anim::kReloadLast, anim::kOffhandMelee, anim::kSwingLeft, anim::kSwingRight})
        ctl->addTrigger(std::string(name));
    // The order of these calls gives the layers their indices 0, 1 and 2, so a new layer belongs
    // at the end.
    addMovementLayer(*ctl);
    addArmsLayer(*ctl);
    addOffhandLayer(*ctl);
    return ctl;
}

std::shared_ptr<const engine::AnimatorController> tpPistolController() {
    auto slide = std::make_shared<AnimationClip>("TpPistolFire", 0.12f, WrapMode::Once);
    // The slide kicks back 35 mm in 0.04 s and returns in 0.08 s. Its first and last keys are the
    // rest position, so they must follow the model if that moves.
    slide->addCurve("Slide", "localPosition.z",
                    curve({{0, 0.01f}, {0.04f, -0.025f}, {0.12f, 0.01f}}));
    auto mag = std::make_shared<AnimationClip>("TpPistolReload", 1.0f, WrapMode::Once);
    // The magazine drops 0.15 m by 0.3 s, stays out until 0.7 s and is home again at 1 s.
    mag->addCurve("Magazine", "localPosition.y",
                  curve({{0, -0.05f}, {0.3f, -0.2f}, {0.7f, -0.2f}, {1, -0.05f}}));

    auto ctl = std::make_shared<engine::AnimatorController>("TpPistol");
    for (auto name : {anim::kFire, anim::kReload, anim::kIdle})
        ctl->addTrigger(std::string(name));
    AnimatorLayer& l = ctl->addLayer("Pistol");
    l.addState("Idle");
    l.addState("Fire", slide);
    l.addState("Reload", mag);
    // Without a fade the kick shows at full strength; a blend would swallow much of a 0.12 s clip.
    l.findState("Idle")
        ->addTransition("Fire")
        .when(ConditionMode::If, std::string(anim::kFire))
        .fade(0);
    l.findState("Idle")
        ->addTransition("Reload")
        .when(ConditionMode::If, std::string(anim::kReload))
        .fade(0.05f);
    l.findState("Fire")->addTransition("Idle").exitAt(1).fade(0);
    // Reload ends on the Idle trigger and not at the clip's end, so whoever sets the triggers
    // decides how long it lasts. Until then a Fire trigger has no transition to take, since Fire
    // starts from Idle.
    l.findState("Reload")
        ->addTransition("Idle")
        .when(ConditionMode::If, std::string(anim::kIdle))
        .fade(0.1f);
    return ctl;
}

}  // namespace content::rig
