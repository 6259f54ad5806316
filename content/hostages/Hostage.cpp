/*
 * Builds a civilian body and writes its animation in code, as curves on bones that are addressed
 * by path. The path constants are joined once from the model's name and the avatar's bone labels,
 * so the clips work only while the hierarchy uses the same names. buildPerson has to come first,
 * because it adds the clip player that those paths start from; addFollowClips or addLyingClip then
 * fills that player and picks its default clip.
 */
#include "content/hostages/Hostage.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Scene.h"

namespace content::hostages {

namespace {

using engine::AnimationClip;
using engine::Curve;
using engine::HumanBone;
using engine::WrapMode;

// Starts at the model's name and adds one "/label" per bone in the order given, so a caller must
// list the whole chain from the hips down; a skipped bone would give a path that matches nothing.
std::string path(std::initializer_list<HumanBone> bones) {
    std::string p = soldiers::kModel;
    for (HumanBone b : bones)
        p += "/" + std::string(engine::Avatar::boneLabel(b));
    return p;
}

const std::string kLegL = path({HumanBone::Hips, HumanBone::LeftUpperLeg});
const std::string kLegR = path({HumanBone::Hips, HumanBone::RightUpperLeg});
// Extends kLegL, so it must stay below it: constants in one source file are initialised in the
// order they are written.
const std::string kKneeL =
    kLegL + "/" + std::string(engine::Avatar::boneLabel(HumanBone::LeftLowerLeg));
const std::string kKneeR =
    kLegR + "/" + std::string(engine::Avatar::boneLabel(HumanBone::RightLowerLeg));
const std::string kSpine = path({HumanBone::Hips, HumanBone::Spine});
const std::string kChest = kSpine + "/" + std::string(engine::Avatar::boneLabel(HumanBone::Chest));
const std::string kArmL = kChest + "/" +
                          std::string(engine::Avatar::boneLabel(HumanBone::LeftShoulder)) + "/" +
                          std::string(engine::Avatar::boneLabel(HumanBone::LeftUpperArm));
const std::string kArmR = kChest + "/" +
                          std::string(engine::Avatar::boneLabel(HumanBone::RightShoulder)) + "/" +
                          std::string(engine::Avatar::boneLabel(HumanBone::RightUpperArm));

/// A swing of `degrees` and back, once over `length`, starting forwards (or back).
Curve swing(float length, float degrees, bool back = false) {
    // For a length of 1 and 25 degrees the keys are 0, 25, 0, -25, 0 at 0, 0.25, 0.5, 0.75 and 1
    // s. The first and last match, so a looping clip has no jump.
    const float d = back ? -degrees : degrees;
    return Curve({{0, 0}, {length / 4, d}, {length / 2, 0}, {length * 3 / 4, -d}, {length, 0}});
}

/// Legs and arms in opposition, `degrees` of leg swing; the knees bend on the back swing.
std::shared_ptr<AnimationClip> stride(const char* name, float cycle, float degrees, float lean) {
    auto c = std::make_shared<AnimationClip>(name, cycle, WrapMode::Loop);
    c->addCurve(kLegL, "localEulerAngles.x", swing(cycle, degrees));
    c->addCurve(kLegR, "localEulerAngles.x", swing(cycle, degrees, true));
    // Peaks at three quarters of the cycle, just when the left leg's swing reaches -degrees; the
    // right knee peaks at one quarter for the same reason. At 25 degrees the knee goes from 5 to
    // 35.
    c->addCurve(kKneeL, "localEulerAngles.x",
                Curve({{0, 5}, {cycle / 2, 5}, {cycle * 3 / 4, degrees * 1.4f}, {cycle, 5}}));
    c->addCurve(kKneeR, "localEulerAngles.x",
                Curve({{0, 5}, {cycle / 4, degrees * 1.4f}, {cycle / 2, 5}, {cycle, 5}}));
    // Mirrored against the left leg, at four fifths of its angle: 20 degrees for a 25 degree
    // stride.
    c->addCurve(kArmL, "localEulerAngles.x", swing(cycle, degrees * 0.8f, true));
    c->addCurve(kArmR, "localEulerAngles.x", swing(cycle, degrees * 0.8f));
    c->addCurve(kSpine, "localEulerAngles.x", Curve::constant(0, cycle, lean));
    return c;
}

}  // namespace

engine::GameObject& buildPerson(engine::Scene& s, const char* name,
                                const soldiers::Civilian& look) {
    engine::GameObject& root = s.create(name);
    engine::GameObject& model = soldiers::addCivilianBody(s, root, look);
    // The clip player on the root moves the bones; the mannequin's animator would write its
    // rest pose over them.
    if (auto* animator = model.getComponent<engine::Animator>()) animator->setEnabled(false);
    auto& anim = root.addComponent<engine::Animation>();
    // There is no clip to play yet; the function that adds the clips decides whether they start by
    // themselves.
    anim.playAutomatically = false;
    return root;
}

void addFollowClips(engine::Animation& anim) {
    auto idle = std::make_shared<AnimationClip>("Idled", 3, WrapMode::Loop);
    idle->addCurve(kSpine, "localEulerAngles.z", swing(3, 2));
    // The arms are held 6 degrees to either side with opposite signs, while only the spine sways.
    idle->addCurve(kArmL, "localEulerAngles.z", Curve::constant(0, 3, -6));
    idle->addCurve(kArmR, "localEulerAngles.z", Curve::constant(0, 3, 6));
    // ClampForever holds the last pose, so the body stays down once the clip ends.
    auto death = std::make_shared<AnimationClip>("Death01", kDeathLength, WrapMode::ClampForever);
    // A fall backwards onto the ground, knees giving way first.
    death->addCurve(soldiers::kModel, "localEulerAngles.x",
                    Curve::easeInOut(0.2f, 0, kDeathLength, -88));
    // The lift shares the tilt's times, 0.2 s to kDeathLength, so both finish together; the knees
    // are already bending from 0 to 0.4 s.
    death->addCurve(soldiers::kModel, "localPosition.y",
                    Curve::easeInOut(0.2f, 0, kDeathLength, 0.14f));
    for (const std::string* knee : {&kKneeL, &kKneeR})
        death->addCurve(*knee, "localEulerAngles.x", Curve::easeInOut(0, 0, 0.4f, 35));
    for (auto c :
         {idle, stride("Walk", kWalkCycle, 25, 3), stride("Run", kRunCycle, 45, 12), death})
        anim.addClip(c);
    // The default clip, started with the scene by the flag below.
    anim.clip = idle;
    anim.playAutomatically = true;
}

void addLyingClip(engine::Animation& anim) {
    auto lying =
        std::make_shared<AnimationClip>("Lying Down", kLyingLength, WrapMode::ClampForever);
    lying->addCurve(soldiers::kModel, "localEulerAngles.x",
                    Curve::easeInOut(0, 0, kLyingLength, -88));
    lying->addCurve(soldiers::kModel, "localPosition.y",
                    Curve::easeInOut(0, 0, kLyingLength, 0.14f));
    // Only the left leg gets curves, so it ends bent at hip and knee while the right one stays
    // straight.
    lying->addCurve(kKneeL, "localEulerAngles.x", Curve::easeInOut(0, 0, kLyingLength, 40));
    lying->addCurve(kLegL, "localEulerAngles.x", Curve::easeInOut(0, 0, kLyingLength, -30));
    anim.addClip(lying);
    anim.clip = lying;
    anim.playAutomatically = false;  // the hostage plays it when the scene starts
}

}  // namespace content::hostages
