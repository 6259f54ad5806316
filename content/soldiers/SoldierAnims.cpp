/*
 * Makes the soldiers' animation in code: clips from keyed bone curves, and the controllers that
 * choose between them. Small builders return one clip each, baseLayer and an upper-body function
 * put the clips into states joined by conditions, and controller declares the parameters and adds
 * both layers. The base layer moves legs and body while the upper layer poses the arms, so a
 * soldier can walk and aim at once. The rifle and melee controllers share the base layer and
 * differ above it. Each controller is built on first use and then shared as a constant.
 */
#include "content/soldiers/SoldierAnims.h"

#include <string>
#include <utility>
#include <vector>

#include "combat/CombatNames.h"
#include "content/soldiers/SoldierModel.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animator.h"

namespace content::soldiers {

namespace {

using engine::AnimationClip;
using engine::ConditionMode;
using engine::Curve;
using engine::WrapMode;
namespace names = game::soldier;

// Bone paths under the soldier root (the animator sits on the root, the bones on "Model").
constexpr const char* kHips = "Model/Hips";
// The curves find their bones by these paths, so each must spell out the chain of object names in
// the model exactly. The shoulders have no curves of their own but still belong in the arm paths.
constexpr const char* kSpine = "Model/Hips/Spine";
constexpr const char* kChest = "Model/Hips/Spine/Chest";
constexpr const char* kHead = "Model/Hips/Spine/Chest/Neck/Head";
constexpr const char* kLUpperArm = "Model/Hips/Spine/Chest/LeftShoulder/LeftUpperArm";
constexpr const char* kRUpperArm = "Model/Hips/Spine/Chest/RightShoulder/RightUpperArm";
constexpr const char* kLLowerArm = "Model/Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm";
constexpr const char* kRLowerArm =
    "Model/Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm";
constexpr const char* kLUpperLeg = "Model/Hips/LeftUpperLeg";
constexpr const char* kRUpperLeg = "Model/Hips/RightUpperLeg";
constexpr const char* kLLowerLeg = "Model/Hips/LeftUpperLeg/LeftLowerLeg";
constexpr const char* kRLowerLeg = "Model/Hips/RightUpperLeg/RightLowerLeg";

constexpr float kFade = 0.2f;  ///< s between locomotion states

using Keys = std::vector<std::pair<float, float>>;
using Clip = std::shared_ptr<AnimationClip>;

// Turns time and value pairs into a curve. The callers list the keys in rising time.
Curve curve(const Keys& keys) {
    std::vector<engine::CurveKey> k;
    for (auto [t, v] : keys)
        k.push_back({t, v});
    return Curve(k);
}

// Keeps one channel at a fixed value for the whole clip. It reads the clip's length, so the clip
// must have its final length before the call.
void hold(AnimationClip& c, const char* path, const char* channel, float v) {
    c.addCurve(path, channel, Curve::constant(0, c.length, v));
}

/// Thighs swing ±swing, knees bend to `knee` on the forward swing, arms swing ±arms, the
/// spine leans forward by `lean`, the hips sink by `sink`.
Clip gait(const char* name, float cycle, float swing, float knee, float arms, float lean,
          float sink = 0) {
    auto c = std::make_shared<AnimationClip>(name, cycle, WrapMode::Loop);
    // Half and quarter of a cycle, the moments the keys are set at. For the walk of 1.1 s they are
    // 0.55 and 0.275, with the third quarter at 0.825.
    const float h = cycle / 2, q = cycle / 4, y = kHipsHeight - sink;
    // The thighs mirror each other, one forward while the other is back. In the walk the left goes
    // from -24 to 24 at 0.55 s and returns to -24 at 1.1 s. The last key repeats the first, so the
    // loop closes without a jump.
    c->addCurve(kLUpperLeg, "localEulerAngles.x",
                curve({{0, -swing}, {h, swing}, {cycle, -swing}}));
    c->addCurve(kRUpperLeg, "localEulerAngles.x", curve({{0, swing}, {h, -swing}, {cycle, swing}}));
    c->addCurve(kLLowerLeg, "localEulerAngles.x",
                curve({{0, 5}, {q, 5}, {h + q, knee}, {cycle, 5}}));
    c->addCurve(kRLowerLeg, "localEulerAngles.x",
                curve({{0, knee}, {q, 5}, {h + q, 5}, {cycle, knee}}));
    // Each arm swings against the leg on its own side, as in a natural stride.
    c->addCurve(kLUpperArm, "localEulerAngles.x", curve({{0, arms}, {h, -arms}, {cycle, arms}}));
    c->addCurve(kRUpperArm, "localEulerAngles.x", curve({{0, -arms}, {h, arms}, {cycle, -arms}}));
    // The hips drop by 0.03 when the legs are furthest apart and rise as they pass, so they bob
    // twice a cycle, once for each step.
    c->addCurve(kHips, "localPosition.y",
                curve({{0, y - 0.03f}, {q, y}, {h, y - 0.03f}, {h + q, y}, {cycle, y - 0.03f}}));
    hold(*c, kSpine, "localEulerAngles.x", lean);
    return c;
}

Clip idle() {
    auto c = std::make_shared<AnimationClip>("SoldierIdle", 3.0f, WrapMode::Loop);
    // A slow breath: the chest tips 2 degrees and comes back over three seconds. The thighs are
    // turned 3 degrees opposite ways to set the feet apart.
    c->addCurve(kChest, "localEulerAngles.x", curve({{0, 0}, {1.5f, 2}, {3, 0}}));
    hold(*c, kLUpperLeg, "localEulerAngles.z", -3);
    hold(*c, kRUpperLeg, "localEulerAngles.z", 3);
    return c;
}

/// A crouch; `step` > 0 shuffles the feet forward.
Clip crouch(const char* name, float step) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop);
    hold(*c, kHips, "localPosition.y", 0.58f);
    hold(*c, kSpine, "localEulerAngles.x", 20);
    // The thighs shift in opposite directions about the crouched pose. With a step of 12 the left
    // goes -92, -68, -92 and the right -8, -32, -8. With a step of 0 all three keys are equal, so
    // the same code gives the still crouch.
    c->addCurve(kLUpperLeg, "localEulerAngles.x",
                curve({{0, -80 - step}, {0.5f, -80 + step}, {1, -80 - step}}));
    c->addCurve(kRUpperLeg, "localEulerAngles.x",
                curve({{0, -20 + step}, {0.5f, -20 - step}, {1, -20 + step}}));
    hold(*c, kLLowerLeg, "localEulerAngles.x", 110);
    hold(*c, kRLowerLeg, "localEulerAngles.x", 105);
    return c;
}

Clip air() {
    // A fixed pose that loops, because the length of a jump is set by the link and not by the
    // clip.
    auto c = std::make_shared<AnimationClip>("SoldierAir", 1.0f, WrapMode::Loop);
    hold(*c, kLUpperLeg, "localEulerAngles.x", -45);
    hold(*c, kRUpperLeg, "localEulerAngles.x", -10);
    hold(*c, kLLowerLeg, "localEulerAngles.x", 70);
    hold(*c, kRLowerLeg, "localEulerAngles.x", 30);
    return c;
}

Clip land() {
    auto c = std::make_shared<AnimationClip>("SoldierLand", 0.35f, WrapMode::Once);
    // Begins with the left leg as the air pose leaves it, at -45 and 70, and the hips low, then
    // straightens up over the clip.
    c->addCurve(kHips, "localPosition.y", curve({{0, 0.75f}, {0.35f, kHipsHeight}}));
    c->addCurve(kLUpperLeg, "localEulerAngles.x", curve({{0, -45}, {0.35f, 0}}));
    c->addCurve(kLLowerLeg, "localEulerAngles.x", curve({{0, 70}, {0.35f, 0}}));
    return c;
}

/// A fall that ends lying: `pitch` -88 on the back, 88 on the face; `twist` turns the body
/// while it goes down; `slump` folds the knees first.
Clip death(const char* name, float pitch, float twist, float slump, float length) {
    // ClampForever keeps the last pose, so the body stays down after the clip has run out.
    auto c = std::make_shared<AnimationClip>(name, length, WrapMode::ClampForever);
    // The fall has two parts, and the last tenth of the clip is still. At a length of 1.1 s the
    // knees have folded at 0.495 s and the body lies at 0.99 s.
    const float mid = length * 0.45f, end = length * 0.9f;
    c->addCurve(kHips, "localPosition.y",
                curve({{0, kHipsHeight}, {mid, kHipsHeight - slump}, {end, 0.14f}}));
    // The sign of the pitch chooses the side: a fall on the back carries the hips 0.6 backwards, a
    // fall on the face 0.6 forwards.
    c->addCurve(kHips, "localPosition.z", curve({{0, 0}, {end, pitch < 0 ? -0.6f : 0.6f}}));
    // A fifth of the pitch is reached at the middle key. For -88 that is -17.6, so the body sinks
    // first and tips over afterwards.
    c->addCurve(kHips, "localEulerAngles.x", curve({{0, 0}, {mid, pitch * 0.2f}, {end, pitch}}));
    c->addCurve(kHips, "localEulerAngles.y", curve({{0, 0}, {end, twist}}));
    c->addCurve(kLUpperLeg, "localEulerAngles.x", curve({{0, 0}, {mid, -50}, {end, -8}}));
    c->addCurve(kLLowerLeg, "localEulerAngles.x", curve({{0, 0}, {mid, 80}, {end, 12}}));
    c->addCurve(kRLowerLeg, "localEulerAngles.x", curve({{0, 0}, {mid, 40}, {end, 5}}));
    c->addCurve(kLUpperArm, "localEulerAngles.z", curve({{0, 0}, {end, -75}}));
    c->addCurve(kRUpperArm, "localEulerAngles.z", curve({{0, 0}, {end, 80}}));
    c->addCurve(kHead, "localEulerAngles.y", curve({{0, 0}, {end, 30}}));
    return c;
}

Clip crouchDeath() {
    auto c = std::make_shared<AnimationClip>("SoldierDeathCrouch", 1.0f, WrapMode::ClampForever);
    // The first keys repeat the hip height and leg angles of the still crouch, so the fall starts
    // from the pose the soldier was in. He then tips 85 degrees about z, onto his side.
    c->addCurve(kHips, "localPosition.y", curve({{0, 0.58f}, {0.8f, 0.15f}}));
    c->addCurve(kHips, "localEulerAngles.z", curve({{0, 0}, {0.8f, 85}}));
    c->addCurve(kLUpperLeg, "localEulerAngles.x", curve({{0, -80}, {0.8f, -40}}));
    c->addCurve(kLLowerLeg, "localEulerAngles.x", curve({{0, 110}, {0.8f, 60}}));
    c->addCurve(kRUpperLeg, "localEulerAngles.x", curve({{0, -20}, {0.8f, -30}}));
    c->addCurve(kRLowerLeg, "localEulerAngles.x", curve({{0, 105}, {0.8f, 50}}));
    return c;
}

/// Turning the head and chest left and right, looking for someone.
Clip searching() {
    auto c = std::make_shared<AnimationClip>("SoldierSearching", 4.0f, WrapMode::Once);
    // The head hangs below the chest, so the turns add up: 35 and 25 degrees make him look 60
    // degrees to each side.
    c->addCurve(kChest, "localEulerAngles.y", curve({{0, 0}, {1, -35}, {3, 35}, {4, 0}}));
    c->addCurve(kHead, "localEulerAngles.y", curve({{0, 0}, {1, -25}, {3, 25}, {4, 0}}));
    return c;
}

Clip dogBite() {
    auto c = std::make_shared<AnimationClip>("SoldierDogBite", 1.5f, WrapMode::Once);
    // Bends the spine quickly to 30 degrees, holds it nearly there, then straightens.
    c->addCurve(kSpine, "localEulerAngles.x", curve({{0, 0}, {0.3f, 30}, {1.2f, 25}, {1.5f, 0}}));
    return c;
}

/// Arms held on the rifle, upper arm forward `up` degrees, elbow bent `bend`; the IK pass
/// then puts the hands on the grip and the handguard.
Clip carry(const char* name, float up, float bend, float kick = 0) {
    // A kick makes this a single short clip of 0.15 s; without one it is a looping pose.
    const float len = kick > 0 ? 0.15f : 1.0f;
    auto c = std::make_shared<AnimationClip>(name, len, kick > 0 ? WrapMode::Once : WrapMode::Loop);
    // A positive `up` becomes a negative angle, since negative x swings the arm forward. The left
    // arm reaches further for the handguard: with 80 and 30 the right arm gets -80 and -30, the
    // left -90 and -10.
    hold(*c, kRUpperArm, "localEulerAngles.x", -up);
    hold(*c, kRUpperArm, "localEulerAngles.z", 15);
    hold(*c, kRLowerArm, "localEulerAngles.x", -bend);
    hold(*c, kLUpperArm, "localEulerAngles.x", -up - 10);
    hold(*c, kLUpperArm, "localEulerAngles.y", 30);
    hold(*c, kLLowerArm, "localEulerAngles.x", -bend + 20);
    // The arms match the aiming pose when given the same angles, so firing shows as a jolt of the
    // chest that fades to 0 by the end.
    if (kick > 0) c->addCurve(kChest, "localEulerAngles.x", curve({{0, -kick}, {len, 0}}));
    return c;
}

/// Clears "onAir": on entering the landing, so that the next link jumps again, and after each
/// step in the air, after the transitions were weighed. The link handler raises it again each
/// frame while the agent crosses; the first frame it does not, the soldier lands.
class ClearOnAir : public engine::StateMachineBehaviour {
public:
    // One class serves both states: true clears the flag on each update, false on entry alone.
    explicit ClearOnAir(bool everyStep) : everyStep_(everyStep) {}
    // The copy keeps the mode it was made with.
    std::unique_ptr<StateMachineBehaviour> clone() const override {
        return std::make_unique<ClearOnAir>(*this);
    }
    void onStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        if (!everyStep_) a.setBool(names::kOnAir, false);
    }
    void onStateUpdate(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        if (everyStep_) a.setBool(names::kOnAir, false);
    }

private:
    bool everyStep_;
};

void hookLanding(engine::AnimatorState& state) {
    state.behaviours.push_back(std::make_shared<ClearOnAir>(false));
}

void hookAir(engine::AnimatorState& state) {
    state.behaviours.push_back(std::make_shared<ClearOnAir>(true));
}

/// The locomotion region of each state: every state leads to every other by these.
struct Region {
    const char* state;
    bool crouched;
    float forwardAbove, forwardBelow;  ///< -1: no bound
};
// The ranges meet at the thresholds, standing ones in three steps and crouched ones in two, as
// there is no crouched run. A speed exactly on a threshold is neither above nor below it, so the
// soldier keeps his present state.
constexpr Region kRegions[] = {
    {kIdle, false, -1, kMovingForward},      {kWalk, false, kMovingForward, kRunningForward},
    {kRun, false, kRunningForward, -1},      {kCrouchIdle, true, -1, kMovingForward},
    {kCrouchWalk, true, kMovingForward, -1},
};

// All conditions of a transition hold together. Entering the walk needs a stance below the crouch
// value, a speed above kMovingForward and a speed below kRunningForward.
void enterWhen(engine::AnimatorTransition& t, const Region& r) {
    t.when(r.crouched ? ConditionMode::Greater : ConditionMode::Less, std::string(names::kStance),
           kCrouchStance);
    // A bound of -1 fails this test and adds no condition, so the run has no upper limit and the
    // idle states no lower one.
    if (r.forwardAbove >= 0)
        t.when(ConditionMode::Greater, std::string(names::kForward), r.forwardAbove);
    if (r.forwardBelow >= 0)
        t.when(ConditionMode::Less, std::string(names::kForward), r.forwardBelow);
    t.fade(kFade);
}

void baseLayer(engine::AnimatorController& c) {
    engine::AnimatorLayer& base = c.addLayer(kBaseLayer);
    base.defaultState = kIdle;
    // Matched to kRegions by index, so the order must be the same, and a new region needs a clip
    // at the same place.
    const Clip clips[] = {idle(), gait("SoldierWalk", 1.1f, 24, 40, 10, 3),
                          gait("SoldierRun", 0.7f, 42, 80, 30, 14, 0.04f),
                          crouch("SoldierCrouchIdle", 0), crouch("SoldierCrouchWalk", 12)};
    for (size_t i = 0; i < std::size(kRegions); ++i) {
        engine::AnimatorState& s = base.addState(kRegions[i].state, clips[i]);
        // Links every region's state straight to the other four. The soldier can go from a run to
        // a crouch without passing through the states between.
        for (const Region& r : kRegions)
            if (&r != &kRegions[i]) enterWhen(s.addTransition(r.state), r);
    }
    hookAir(base.addState(kAir, air()));
    hookLanding(base.addState(kLand, land()));
    // The air hook lowers the flag after each step, so this fires on the first frame the link
    // handler has not raised it again.
    base.findState(kAir)
        ->addTransition(kLand)
        .when(ConditionMode::IfNot, std::string(names::kOnAir))
        .fade(0.1f);
    base.findState(kLand)->addTransition(kIdle).exitAt(0.95f).fade(kFade);
    // No condition in this graph leads into the searching or dog-bite states. Once one has been
    // started directly, it plays and returns to idle by itself.
    base.addState(std::string(names::kSearching), searching())
        .addTransition(kIdle)
        .exitAt(0.95f)
        .fade(0.3f);
    base.addState(std::string(names::kDogBite), dogBite())
        .addTransition(kIdle)
        .exitAt(0.95f)
        .fade(0.3f);

    // Deaths end the graph: no state leaves them.
    const Clip deaths[] = {death("SoldierDeath1", -88, 20, 0.3f, 1.1f),
                           death("SoldierDeath2", 88, -30, 0.45f, 1.0f),
                           death("SoldierDeath3", -88, 70, 0.6f, 1.4f)};
    // The parameter counts from 1: a value of 1 picks the first clip, and 0 stands for no death.
    // The loop runs to a constant from CharacterStats, so the list above needs at least that many
    // clips.
    for (int i = 0; i < game::CharacterStats::kDeathAnimations; ++i) {
        const std::string name = kDeathPrefix + std::to_string(i + 1);
        base.addState(name, deaths[i]);
        base.addAnyStateTransition(name)
            .when(ConditionMode::Equals, std::string(names::kDeadAnim), float(i + 1))
            .fade(0.15f);
    }
    base.addState(kDeathCrouch, crouchDeath());
    // Dying in a crouch goes by a separate flag and not by a number, because the clip has to start
    // from the crouched pose.
    base.addAnyStateTransition(kDeathCrouch)
        .when(ConditionMode::If, std::string(names::kDead))
        .fade(0.15f);
    // No transition leads here, so this death has to be started by its state name.
    base.addState(std::string(names::kHeadShotDeath), death("SoldierHeadShot", 88, 0, 0.7f, 0.8f));
    // Coming from any state, a jump can interrupt standing, walking, running or crouching with one
    // rule.
    base.addAnyStateTransition(kAir).when(ConditionMode::If, std::string(names::kOnAir)).fade(0.1f);
}

void upperBody(engine::AnimatorController& c) {
    engine::AnimatorLayer& upper = c.addLayer(kUpperBodyLayer, 1);
    // Turned on for this layer so the hands can be put on the rifle after the pose; the melee
    // version leaves it off.
    upper.ikPass = true;
    upper.defaultState = "Carry";
    // Transitions name their target, which may be added later, as "Aim" is here. The spelling must
    // therefore match the state's name exactly.
    upper.addState("Carry", carry("SoldierCarry", 35, 70))
        .addTransition("Aim")
        .when(ConditionMode::If, std::string(names::kAim))
        .fade(0.2f);
    upper.addState("Aim", carry("SoldierAim", 80, 30))
        .addTransition("Carry")
        .when(ConditionMode::IfNot, std::string(names::kAim))
        .fade(0.3f);
    upper.findState("Aim")
        ->addTransition("Fire")
        .when(ConditionMode::If, std::string(names::kShoot))
        .fade(0.02f);
    // A shot returns to aiming. One fired from the carry pose does too, and if the aim flag is
    // down, the next transition takes the arms back to the carry.
    upper.addState("Fire", carry("SoldierFire", 80, 30, 6))
        .addTransition("Aim")
        .exitAt(1)
        .fade(0.05f);
    upper.findState("Carry")
        ->addTransition("Fire")
        .when(ConditionMode::If, std::string(names::kShoot))
        .fade(0.02f);
    // A dead soldier's arms fall with the body: an empty state animates nothing.
    upper.addState("Limp").length = 1;
    // Two rules are needed because the numbered deaths raise the number and the crouched death
    // raises the flag.
    upper.addAnyStateTransition("Limp")
        .when(ConditionMode::Greater, std::string(names::kDeadAnim), 0)
        .fade(0.1f);
    upper.addAnyStateTransition("Limp")
        .when(ConditionMode::If, std::string(names::kDead))
        .fade(0.1f);
}

/// The knife blow: the right arm raised behind the head and brought down across the body,
/// looping while "MeeleAttack" holds; the blow lands at kBlowHit of each swing.
Clip blow() {
    auto c = std::make_shared<AnimationClip>("SoldierBlow", kBlowLength, WrapMode::Loop);
    // The arm goes up to -165 at 0.35 s and is down at -60 when the blow lands. The keys stay in
    // order just as long as kBlowHit lies between 0.35 and kBlowLength. First and last keys are
    // equal, so repeated blows join smoothly.
    c->addCurve(kRUpperArm, "localEulerAngles.x",
                curve({{0, -40}, {0.35f, -165}, {kBlowHit, -60}, {kBlowLength, -40}}));
    c->addCurve(kRLowerArm, "localEulerAngles.x",
                curve({{0, -60}, {0.35f, -70}, {kBlowHit, -10}, {kBlowLength, -60}}));
    c->addCurve(kChest, "localEulerAngles.y",
                curve({{0, 0}, {0.35f, -20}, {kBlowHit, 25}, {kBlowLength, 0}}));
    c->addCurve(kSpine, "localEulerAngles.x", curve({{0, 8}, {kBlowHit, 22}, {kBlowLength, 8}}));
    hold(*c, kLUpperArm, "localEulerAngles.x", -35);
    // Placed on the same key time as the end of the downstroke, so the damage event and the
    // visible hit coincide. Moving kBlowHit moves both.
    c->addEvent(kBlowHit, game::method::kEnableMeeleAttack);
    return c;
}

/// A melee soldier's upper body: the carry pose, the blow while "MeeleAttack" holds, limp
/// once dead.
void meleeUpperBody(engine::AnimatorController& c) {
    // Has no aiming or firing states, so a shoot trigger changes nothing in the arms of a melee
    // soldier.
    engine::AnimatorLayer& upper = c.addLayer(kUpperBodyLayer, 1);
    upper.defaultState = "Carry";
    upper.addState("Carry", carry("SoldierKnifeCarry", 20, 80))
        .addTransition(kBlow)
        .when(ConditionMode::If, std::string(names::kMeeleAttack))
        .fade(0.1f);
    // Lowering the flag ends the loop at any point of the swing. If that is before kBlowHit, the
    // arm fades back to the carry pose.
    upper.addState(kBlow, blow())
        .addTransition("Carry")
        .when(ConditionMode::IfNot, std::string(names::kMeeleAttack))
        .fade(0.2f);
    upper.addState("Limp").length = 1;
    upper.addAnyStateTransition("Limp")
        .when(ConditionMode::Greater, std::string(names::kDeadAnim), 0)
        .fade(0.1f);
    upper.addAnyStateTransition("Limp")
        .when(ConditionMode::If, std::string(names::kDead))
        .fade(0.1f);
}

std::shared_ptr<const engine::AnimatorController> controller(bool melee) {
    auto c = std::make_shared<engine::AnimatorController>(melee ? "MeleeSoldier" : "Soldier");
    // Both controllers declare the same parameters, including those one of them never tests. The
    // shared soldier code can then set any of them without asking which kind it drives.
    c->addFloat(std::string(names::kForward))
        .addFloat(std::string(names::kStance))
        .addBool(std::string(names::kAim))
        .addBool(std::string(names::kAlert))
        .addTrigger(std::string(names::kShoot))
        .addBool(std::string(names::kDisableIK))
        .addBool(std::string(names::kMeeleAttack))
        .addBool(std::string(names::kOnAir))
        .addBool(std::string(names::kDead))
        .addInt(std::string(names::kDeadAnim))
        .addBool(std::string(names::kStealth));
    // The base layer must be added first: it becomes layer 0, the one the yard test reads the air
    // and landing states from.
    baseLayer(*c);
    if (melee)
        meleeUpperBody(*c);
    else
        upperBody(*c);
    return c;
}

}  // namespace

// The static is built on the first call and handed to every later caller. It is constant because a
// change would show in all soldiers using it.
std::shared_ptr<const engine::AnimatorController> soldierController() {
    static const std::shared_ptr<const engine::AnimatorController> shared = controller(false);
    return shared;
}

// Kept in a static of its own, so a scene without melee soldiers never builds it.
std::shared_ptr<const engine::AnimatorController> meleeSoldierController() {
    static const std::shared_ptr<const engine::AnimatorController> shared = controller(true);
    return shared;
}

// Searches the rifle soldier's controller alone, so the knife blow is not found here. An unknown
// layer or state gives null, which the caller has to check.
std::shared_ptr<const engine::AnimationClip> soldierClip(std::string_view layer,
                                                         std::string_view state) {
    for (const engine::AnimatorLayer& l : soldierController()->layers)
        if (l.name == layer)
            if (const engine::AnimatorState* s = l.findState(state)) return s->clip;
    return nullptr;
}

}  // namespace content::soldiers
