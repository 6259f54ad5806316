/*
 * Builds the jointed body and the rifle from primitive shapes, as trees of scene objects. The
 * three public body functions differ in the Palette they fill; buildBody then works outward from
 * the hips, making joints with bone() and dressing them with part(). Bones are left unscaled and
 * shapes hang beneath them as leaves, so a shape's size does not stretch the joints further down.
 * addRifle works apart from the body: it puts the gun and its IK targets side by side under one
 * holder and returns the record that refers to them.
 */
#include "content/soldiers/SoldierModel.h"

#include <memory>
#include <string>

#include "content/audio/SynthClips.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::soldiers {

namespace {

using engine::Color;
using engine::GameObject;
using engine::HumanBone;
using engine::PrimitiveType;
using engine::Scene;
using engine::Vec3;
using Mat = std::shared_ptr<engine::Material>;

constexpr const char* kAvatar = "Soldier";

/// Uniform colours: a side reads by its cloth and helmet at 30 m.
struct Palette {
    // palette() and addCivilianBody fill these by position, and they share one type, so reordering
    // them compiles and silently swaps colours.
    Mat cloth, trousers, vest, helmet, skin, glove, boot;
    bool soldier = true;  ///< helmet with a brim, shoulder pads and pouches
};

// Makes new materials on each call, so two bodies built from it share none. Both lists stop at the
// boots, which leaves `soldier` at its default of true.
Palette palette(Side side) {
    auto m = [](Color c) { return std::make_shared<engine::Material>(c); };
    if (side == Side::Enemy)
        return {m({0.36f, 0.38f, 0.22f, 1}), m({0.52f, 0.47f, 0.33f, 1}),
                m({0.13f, 0.14f, 0.10f, 1}), m({0.30f, 0.32f, 0.19f, 1}),
                m({0.78f, 0.60f, 0.48f, 1}), m({0.10f, 0.09f, 0.08f, 1}),
                m({0.16f, 0.12f, 0.08f, 1})};
    return {m({0.40f, 0.48f, 0.58f, 1}), m({0.34f, 0.40f, 0.48f, 1}), m({0.17f, 0.21f, 0.27f, 1}),
            m({0.32f, 0.38f, 0.46f, 1}), m({0.78f, 0.60f, 0.48f, 1}), m({0.10f, 0.09f, 0.08f, 1}),
            m({0.10f, 0.10f, 0.11f, 1})};
}

// The object takes the avatar's own label for the bone. Clips address bones by their path from
// "Model", so an object inserted between two bones would change the path of every bone below it.
GameObject& bone(Scene& s, HumanBone b, GameObject& parent, const Vec3& local) {
    GameObject& g = s.create(std::string(engine::Avatar::boneLabel(b)), &parent);
    g.transform().setLocalPosition(local);
    return g;
}

// The material is shared, not copied: changing it later recolours every part of the body that was
// given the same one.
GameObject& part(Scene& s, GameObject& on, const char* name, PrimitiveType shape, const Vec3& pos,
                 const Vec3& size, const Mat& mat, const Vec3& euler = {}) {
    GameObject& g = s.create(name, &on);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalEulerAngles(euler);
    g.transform().setLocalScale(size);
    g.addComponent<engine::MeshRenderer>(shape).sharedMaterial = mat;
    return g;
}

// Hangs three joints straight down, with no rotation in the rest pose, and returns the last so
// that the caller can fix a hand or boot to it. A capsule is centred halfway along its segment,
// and its y scale is half the length plus a quarter of the thickness, so neighbours overlap at the
// joint. For the upper arm, 0.28 long and 0.1 thick, that gives a centre at -0.14 and a y scale of
// 0.14 + 0.025 = 0.165.
GameObject& limb(Scene& s, GameObject& parent, HumanBone upperBone, HumanBone lowerBone,
                 HumanBone endBone, const Vec3& at, float upper, float lower, float thick,
                 const Mat& mat) {
    GameObject& u = bone(s, upperBone, parent, at);
    part(s, u, "UpperMesh", PrimitiveType::Capsule, {0, -upper / 2, 0},
         {thick, upper / 2 + thick / 4, thick}, mat);
    GameObject& l = bone(s, lowerBone, u, {0, -upper, 0});
    part(s, l, "LowerMesh", PrimitiveType::Capsule, {0, -lower / 2, 0},
         {thick * 0.85f, lower / 2 + thick / 4, thick * 0.85f}, mat);
    return bone(s, endBone, l, {0, -lower, 0});
}

// Left is -x, so one set of offsets serves both arms. The upper arm starts 0.08 + 0.13 = 0.21 m
// from the middle of the chest.
void arm(Scene& s, GameObject& chest, bool left, const Palette& p) {
    const float side = left ? -1.0f : 1.0f;
    GameObject& shoulder = bone(s, left ? HumanBone::LeftShoulder : HumanBone::RightShoulder, chest,
                                {0.08f * side, 0.22f, 0});
    if (p.soldier)
        part(s, shoulder, "ShoulderPad", PrimitiveType::Sphere, {0.1f * side, 0, 0},
             {0.15f, 0.12f, 0.15f}, p.vest);
    GameObject& hand = limb(s, shoulder, left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm,
                            left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm,
                            left ? HumanBone::LeftHand : HumanBone::RightHand, {0.13f * side, 0, 0},
                            0.28f, 0.26f, 0.1f, p.cloth);
    part(s, hand, "HandMesh", PrimitiveType::Box, {0, -0.05f, 0}, {0.07f, 0.1f, 0.09f}, p.glove);
}

// The lengths must agree with kHipsHeight: 0.95 - 0.05 - 0.42 - 0.42 leaves the foot bone 0.06 m
// above the root. Changing one without the other makes the feet float or sink.
void leg(Scene& s, GameObject& hips, bool left, const Palette& p) {
    const float side = left ? -1.0f : 1.0f;
    GameObject& foot = limb(s, hips, left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg,
                            left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg,
                            left ? HumanBone::LeftFoot : HumanBone::RightFoot,
                            {0.1f * side, -0.05f, 0}, 0.42f, 0.42f, 0.15f, p.trousers);
    part(s, foot, "Boot", PrimitiveType::Box, {0, -0.01f, 0.05f}, {0.12f, 0.13f, 0.28f}, p.boot);
}

void head(Scene& s, GameObject& chest, const Palette& p) {
    GameObject& neck = bone(s, HumanBone::Neck, chest, {0, 0.27f, 0});
    part(s, neck, "NeckMesh", PrimitiveType::Cylinder, {0, 0.04f, 0}, {0.1f, 0.05f, 0.1f}, p.skin);
    GameObject& h = bone(s, HumanBone::Head, neck, {0, 0.08f, 0});
    part(s, h, "HeadMesh", PrimitiveType::Sphere, {0, 0.1f, 0.01f}, {0.19f, 0.22f, 0.21f}, p.skin);
    // A half dome over the skull with a brim all round.
    part(s, h, "Helmet", PrimitiveType::Sphere, {0, 0.16f, -0.005f}, {0.26f, 0.2f, 0.28f},
         p.helmet);
    // Without the brim the same dome, coloured from Civilian::hair, reads as hair.
    if (p.soldier)
        part(s, h, "HelmetBrim", PrimitiveType::Cylinder, {0, 0.13f, 0}, {0.3f, 0.008f, 0.32f},
             p.helmet);
}

// Parents are made before their children, since bone() and part() need the parent to attach to.
// The result is the "Model" child, not `root`.
GameObject& buildBody(Scene& s, GameObject& root, const Palette& p) {
    GameObject& model = s.create(kModel, &root);
    GameObject& hips = bone(s, HumanBone::Hips, model, {0, kHipsHeight, 0});
    part(s, hips, "PelvisMesh", PrimitiveType::Box, {0, -0.02f, 0}, {0.33f, 0.18f, 0.21f},
         p.trousers);
    part(s, hips, "Belt", PrimitiveType::Box, {0, 0.06f, 0}, {0.35f, 0.05f, 0.23f}, p.vest);
    GameObject& spine = bone(s, HumanBone::Spine, hips, {0, 0.1f, 0});
    part(s, spine, "BellyMesh", PrimitiveType::Box, {0, 0.1f, 0}, {0.31f, 0.22f, 0.2f}, p.cloth);
    GameObject& chest = bone(s, HumanBone::Chest, spine, {0, 0.22f, 0});
    part(s, chest, "ChestMesh", PrimitiveType::Box, {0, 0.1f, 0}, {0.4f, 0.32f, 0.23f}, p.cloth);
    part(s, chest, "Vest", PrimitiveType::Box, {0, 0.06f, 0}, {0.43f, 0.34f, 0.29f}, p.vest);
    // The vest's front face lies at 0.29 / 2 = 0.145 and the pouches reach from 0.135 to 0.185, so
    // they sit 1 cm into it.
    for (float x : {-0.12f, 0.0f, 0.12f})
        if (p.soldier)
            part(s, chest, "VestPouch", PrimitiveType::Box, {x, -0.04f, 0.16f},
                 {0.1f, 0.11f, 0.05f}, p.vest);
    head(s, chest, p);
    arm(s, chest, true, p);
    arm(s, chest, false, p);
    leg(s, hips, true, p);
    leg(s, hips, false, p);
    // The animator gets the avatar alone; no controller is assigned here.
    model.addComponent<engine::Animator>().setAvatar(
        std::make_shared<engine::Avatar>(engine::Avatar::standard(kAvatar)));
    return model;
}

}  // namespace

GameObject& addBody(Scene& s, GameObject& root, Side side) {
    return buildBody(s, root, palette(side));
}

GameObject& addBody(Scene& s, GameObject& root, const Uniform& look) {
    auto m = [](Color c) { return std::make_shared<engine::Material>(c); };
    Palette p = palette(Side::Enemy);  // skin, gloves and boots as every soldier's
    p.cloth = m(look.cloth);
    p.trousers = m(look.trousers);
    p.vest = m(look.vest);
    p.helmet = m(look.helmet);
    return buildBody(s, root, p);
}

GameObject& addCivilianBody(Scene& s, GameObject& root, const Civilian& look) {
    auto m = [](Color c) { return std::make_shared<engine::Material>(c); };
    const Mat shirt = m(look.shirt), skin = m({0.78f, 0.60f, 0.48f, 1});
    // The shirt fills both the cloth and vest slots, so the vest box passes for part of the shirt,
    // and the skin in the glove slot gives bare hands.
    Palette p{shirt, m(look.trousers), shirt, m(look.hair), skin, skin, m(look.shoes)};
    p.soldier = false;
    return buildBody(s, root, p);
}

game::AI::WeaponReferences addRifle(Scene& s, GameObject& holder) {
    const Color steel{0.14f, 0.14f, 0.15f, 1}, wood{0.40f, 0.26f, 0.14f, 1};
    auto mat = [](Color c) { return std::make_shared<engine::Material>(c); };
    game::AI::WeaponReferences w;
    w.weaponId = "AK";
    // The holder sits on the right shoulder and faces the aim point: the stock at the
    // shoulder, the barrel along +z.
    GameObject& model = s.create("Rifle", &holder);
    model.transform().setLocalPosition({-0.06f, -0.02f, 0.05f});
    part(s, model, "Stock", PrimitiveType::Box, {0, -0.02f, 0.05f}, {0.05f, 0.09f, 0.26f},
         mat(wood));
    part(s, model, "Receiver", PrimitiveType::Box, {0, 0, 0.3f}, {0.06f, 0.08f, 0.3f}, mat(steel));
    part(s, model, "Magazine", PrimitiveType::Box, {0, -0.1f, 0.33f}, {0.04f, 0.14f, 0.06f},
         mat(steel), {-15, 0, 0});
    part(s, model, "Handguard", PrimitiveType::Box, {0, 0, 0.55f}, {0.055f, 0.06f, 0.2f},
         mat(wood));
    // A cylinder's length runs along y, so the 90 degree turn about x lays it along the barrel's
    // z. With the y scale as half the length, the barrel ends at 0.75 + 0.12 = 0.87, just short of
    // the muzzle at 0.88.
    part(s, model, "Barrel", PrimitiveType::Cylinder, {0, 0.01f, 0.75f}, {0.02f, 0.12f, 0.02f},
         mat(steel), {90, 0, 0});
    GameObject& muzzle = s.create("Muzzle", &model);
    muzzle.transform().setLocalPosition({0, 0.01f, 0.88f});
    // With no start on awake, no loop and a zero rate, the flash emits nothing until other code
    // triggers it.
    auto& flash = muzzle.addComponent<engine::ParticleSystem>();
    flash.playOnAwake = false;
    flash.looping = false;
    flash.rateOverTime = 0;
    flash.startColor = {1, 0.8f, 0.4f, 1};
    w.weaponModel = &model;
    w.muzzle.emplace_back(&flash);

    // The targets hang from the holder, not the rifle model, so moving the model means moving them
    // too. Less the model's 0.05 offset, the left hand's z of 0.55 is 0.50 on the rifle, within
    // the handguard's 0.45 to 0.65.
    GameObject& ik = s.create("IK Holder", &holder);
    auto target = [&](const char* name, const Vec3& at) -> engine::Ref<GameObject> {
        GameObject& g = s.create(name, &ik);
        g.transform().setLocalPosition(at);
        return &g;
    };
    w.ikHolder = &ik;
    w.rightHandTarget = target("RightHandTarget", {-0.06f, -0.08f, 0.26f});
    w.rightHandRotation = target("RightHandRotation", {-0.06f, -0.08f, 0.26f});
    // The hand's fingers (its -y) point along the barrel, its back to the right.
    w.rightHandRotation->transform().setLocalEulerAngles({-90, 0, 90});
    // The left hand has no separate rotation object, so this target carries the turn as well as
    // the position.
    w.leftHandTarget = target("LeftHandTarget", {-0.06f, -0.06f, 0.55f});
    w.leftHandTarget->transform().setLocalEulerAngles({-90, 0, -90});
    w.rightElbowTarget = target("RightElbowTarget", {0.25f, -0.45f, -0.05f});
    w.leftElbowTarget = target("LeftElbowTarget", {-0.4f, -0.45f, 0.3f});
    w.lookTarget = nullptr;  // the head follows the soldier's own look point

    audio::SynthClips clips(s.engine().resources());
    w.weaponStats.shootSound = clips.get("shot", engine::synth::shot, engine::synth::Weapon::Rifle);
    return w;
}

}  // namespace content::soldiers
