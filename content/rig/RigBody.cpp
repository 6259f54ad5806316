/*
 * Builds the visible body from primitives: a tree of bones with mesh parts hung on them, then
 * weapon models, one for the hand and one for the chest per weapon. addMannequin comes before
 * fitBody, which copies the controller of the Animator that addMannequin puts on the body.
 * addTpWeapons fills one record per slot in ThirdPersonWeapons, holding pointers to the models and
 * their muzzle points. Bone offsets are relative to the parent bone, so moving one bone moves
 * everything below it.
 */
#include "content/rig/RigBody.h"

#include <memory>

#include "combat/FPSRigidBodyWalker.h"
#include "combat/PlayerCharacter.h"
#include "combat/ThirdPersonWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/rig/RigBodyAnims.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content::rig {

namespace {

using engine::Color;
using engine::GameObject;
using engine::HumanBone;
using engine::PrimitiveType;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

/// The mannequin's colours: blue-grey fatigues, a dark vest, a grey helmet.
struct Palette {
    // One material per colour, shared by the parts wearing it, so changing one recolours them
    // together.
    std::shared_ptr<engine::Material> cloth, vest, pouch, helmet, skin, glove, boot;
};

Palette palette() {
    auto m = [](Color c) { return std::make_shared<engine::Material>(c); };
    // Designated initialisers have to follow the order in which Palette declares its members.
    return {.cloth = m({0.36f, 0.41f, 0.46f, 1}),
            .vest = m({0.14f, 0.16f, 0.17f, 1}),
            .pouch = m({0.22f, 0.24f, 0.22f, 1}),
            .helmet = m({0.30f, 0.34f, 0.36f, 1}),
            .skin = m({0.82f, 0.64f, 0.52f, 1}),
            .glove = m({0.10f, 0.09f, 0.08f, 1}),
            .boot = m({0.12f, 0.10f, 0.09f, 1})};
}

GameObject& bone(Scene& s, HumanBone b, GameObject& parent, const Vec3& local) {
    GameObject& g = s.create(std::string(engine::Avatar::boneLabel(b)), &parent);
    g.transform().setLocalPosition(local);
    return g;
}

/// A mesh part on a bone: it moves with the bone and is no bone itself.
GameObject& part(Scene& s, GameObject& on, const char* name, PrimitiveType shape, const Vec3& pos,
                 const Vec3& size, const std::shared_ptr<engine::Material>& mat,
                 const Vec3& euler = {}) {
    GameObject& g = s.create(name, &on);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalEulerAngles(euler);
    g.transform().setLocalScale(size);
    g.addComponent<engine::MeshRenderer>(shape).sharedMaterial = mat;
    return g;
}

// Neck and head bones end up 1.52 and 1.6 m above the feet: hips 0.95, spine 0.1, chest 0.22, neck
// 0.25, head 0.08.
void head(Scene& s, GameObject& chest, const Palette& p) {
    GameObject& neck = bone(s, HumanBone::Neck, chest, {0, 0.25f, 0});
    part(s, neck, "NeckMesh", PrimitiveType::Cylinder, {0, 0.04f, 0}, {0.1f, 0.05f, 0.1f}, p.skin);
    GameObject& h = bone(s, HumanBone::Head, neck, {0, 0.08f, 0});
    part(s, h, "HeadMesh", PrimitiveType::Sphere, {0, 0.1f, 0.01f}, {0.19f, 0.22f, 0.21f}, p.skin);
    // A helmet: a squashed dome over the skull and a thin brim.
    part(s, h, "Helmet", PrimitiveType::Sphere, {0, 0.16f, 0}, {0.25f, 0.18f, 0.27f}, p.helmet);
    part(s, h, "HelmetBrim", PrimitiveType::Cylinder, {0, 0.14f, 0.005f}, {0.28f, 0.006f, 0.3f},
         p.helmet);
}

// The arm is built hanging straight down, with side mirroring the x offsets alone. The upper arm
// starts at 1.47 m, the elbow is at 1.19 and the wrist at 0.93, which is why the fingers point
// along -Y in the hand's space.
void arm(Scene& s, GameObject& chest, bool left, const Palette& p) {
    const float side = left ? -1.0f : 1.0f;
    GameObject& shoulder = bone(s, left ? HumanBone::LeftShoulder : HumanBone::RightShoulder, chest,
                                {0.08f * side, 0.2f, 0});
    GameObject& upper = bone(s, left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm, shoulder,
                             {0.12f * side, 0, 0});
    part(s, upper, "UpperArmMesh", PrimitiveType::Capsule, {0, -0.13f, 0}, {0.1f, 0.15f, 0.1f},
         p.cloth);
    GameObject& lower =
        bone(s, left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm, upper, {0, -0.28f, 0});
    part(s, lower, "LowerArmMesh", PrimitiveType::Capsule, {0, -0.12f, 0}, {0.085f, 0.14f, 0.085f},
         p.cloth);
    GameObject& hand =
        bone(s, left ? HumanBone::LeftHand : HumanBone::RightHand, lower, {0, -0.26f, 0});
    part(s, hand, "HandMesh", PrimitiveType::Box, {0, -0.05f, 0}, {0.06f, 0.1f, 0.09f}, p.glove);
}

// The offsets add up to the ground: 0.95 - 0.05 - 0.42 - 0.42 puts the foot bone at 0.06 m, and
// the boot, 0.12 m high and centred on it, has its sole at 0. Changing a leg length means changing
// the hip height in addMannequin too.
void leg(Scene& s, GameObject& hips, bool left, const Palette& p) {
    const float side = left ? -1.0f : 1.0f;
    GameObject& upper = bone(s, left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg, hips,
                             {0.1f * side, -0.05f, 0});
    part(s, upper, "UpperLegMesh", PrimitiveType::Capsule, {0, -0.2f, 0}, {0.15f, 0.23f, 0.15f},
         p.cloth);
    GameObject& lower =
        bone(s, left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg, upper, {0, -0.42f, 0});
    part(s, lower, "LowerLegMesh", PrimitiveType::Capsule, {0, -0.2f, 0}, {0.12f, 0.22f, 0.12f},
         p.cloth);
    GameObject& foot =
        bone(s, left ? HumanBone::LeftFoot : HumanBone::RightFoot, lower, {0, -0.42f, 0});
    part(s, foot, "Boot", PrimitiveType::Box, {0, 0, 0.05f}, {0.11f, 0.12f, 0.27f}, p.boot);
}

void torso(Scene& s, GameObject& hips, const Palette& p) {
    part(s, hips, "PelvisMesh", PrimitiveType::Box, {0, -0.02f, 0}, {0.32f, 0.18f, 0.2f}, p.cloth);
    GameObject& spine = bone(s, HumanBone::Spine, hips, {0, 0.1f, 0});
    part(s, spine, "BellyMesh", PrimitiveType::Box, {0, 0.1f, 0}, {0.3f, 0.22f, 0.19f}, p.cloth);
    GameObject& chest = bone(s, HumanBone::Chest, spine, {0, 0.22f, 0});
    part(s, chest, "ChestMesh", PrimitiveType::Box, {0, 0.1f, 0}, {0.38f, 0.3f, 0.22f}, p.cloth);
    // The vest is wider and deeper than the chest box, standing 2.5 cm proud at the front, so
    // their front faces do not coincide and flicker.
    part(s, chest, "Vest", PrimitiveType::Box, {0, 0.07f, 0}, {0.41f, 0.3f, 0.27f}, p.vest);
    // The pouches reach from 0.125 to 0.175 m forward, sunk 1 cm into the vest's front at 0.135.
    for (float x : {-0.11f, 0.0f, 0.11f})
        part(s, chest, "VestPouch", PrimitiveType::Box, {x, -0.02f, 0.15f}, {0.09f, 0.1f, 0.05f},
             p.pouch);
    head(s, chest, p);
    arm(s, chest, true, p);
    arm(s, chest, false, p);
}

// ---------------------------------------------------------------- third-person weapons

constexpr Vec3 kGripInHand{0, -0.07f, 0.02f};  ///< m in the hand bone's space
const Color kSteel{0.16f, 0.16f, 0.17f, 1};
const Color kWood{0.42f, 0.27f, 0.14f, 1};
const Color kFlash{1, 0.8f, 0.4f, 1};

/// The rotation of a model under the weapon-model parent that points its barrel (+Z) along
/// the fingers and its top (+Y) out of the back of the hand.
Quat inHand(const Vec3& parentAngles) {
    // Maps the model's +Z to the hand's -Y and its +Y to the hand's +Z.
    const Quat wanted = Quat::lookRotation({0, -1, 0}, {0, 0, 1});
    // The parent's rotation is applied on top of the result, so its inverse goes in front: parent
    // * (inverse * wanted) leaves just wanted.
    return Quat::euler(parentAngles).inverse() * wanted;
}

GameObject& gunPart(Scene& s, GameObject& on, const char* name, PrimitiveType shape,
                    const Vec3& pos, const Vec3& size, const Color& c, const Vec3& euler = {}) {
    GameObject& g = s.create(name, &on);
    g.transform().setLocalPosition(pos);
    g.transform().setLocalEulerAngles(euler);
    g.transform().setLocalScale(size);
    g.addComponent<engine::MeshRenderer>(shape).material().color = c;
    return g;
}

/// The muzzle's flash quad (off until the weapon fires) and the smoke and shell points.
void muzzle(Scene& s, GameObject& model, float length, game::MultiDimensionalWeapons& rec) {
    GameObject& flash = s.create("MuzzleFlash", &model);
    flash.transform().setLocalPosition({0, 0.01f, length});
    flash.transform().setLocalScale({0.12f, 0.12f, 0.12f});
    auto& mr = flash.addComponent<engine::MeshRenderer>(PrimitiveType::Quad);
    mr.material().color = kFlash;
    mr.material().blend = engine::BlendMode::Additive;
    mr.material().lit = false;
    mr.shadowCasting = engine::ShadowCasting::Off;
    // Only the renderer is switched off; the object stays active, so the flash is shown by
    // enabling the component the record points to.
    mr.setEnabled(false);
    rec.muzzleFlashRenderer = &mr;
    GameObject& smoke = s.create("MuzzleSmokePos", &model);
    smoke.transform().setLocalPosition({0, 0.01f, length});
    rec.muzzleSmokePos = &smoke;
    GameObject& shell = s.create("ShellEjectPos", &model);
    // Fixed near the model's origin; unlike the flash and smoke points it does not depend on the
    // length.
    shell.transform().setLocalPosition({0.02f, 0.03f, 0.02f});
    rec.shellEjectPos = &shell;
}

void pistolModel(Scene& s, GameObject& model, game::MultiDimensionalWeapons& rec) {
    gunPart(s, model, "Grip", PrimitiveType::Box, {0, -0.04f, -0.01f}, {0.03f, 0.09f, 0.04f},
            kSteel, {12, 0, 0});
    // The slide ends at z = 0.095, so the muzzle points at 0.1 sit just in front of it.
    gunPart(s, model, "Slide", PrimitiveType::Box, {0, 0.025f, 0.01f}, {0.032f, 0.032f, 0.17f},
            kSteel);
    gunPart(s, model, "Magazine", PrimitiveType::Box, {0, -0.05f, -0.01f}, {0.024f, 0.08f, 0.03f},
            {0.1f, 0.1f, 0.1f, 1});
    muzzle(s, model, 0.1f, rec);
    // Only the pistol model carries an Animator; rifleModel adds none.
    model.addComponent<engine::Animator>().setRuntimeAnimatorController(tpPistolController());
}

void rifleModel(Scene& s, GameObject& model, game::MultiDimensionalWeapons& rec) {
    constexpr float l = 1;  // m, a long gun's length
    gunPart(s, model, "Stock", PrimitiveType::Box, {0, -0.01f, 0.1f * l}, {0.045f, 0.07f, 0.8f * l},
            kWood);
    // A cylinder is 2 units long, so 0.3 makes a 0.6 m barrel: centred at 0.45 it runs from 0.15
    // to 0.75, where the muzzle points go. Keep the three numbers in step.
    gunPart(s, model, "Barrel", PrimitiveType::Cylinder, {0, 0.03f, 0.45f * l},
            {0.02f, 0.3f * l, 0.02f}, kSteel, {90, 0, 0});
    gunPart(s, model, "Bolt", PrimitiveType::Box, {0.03f, 0.035f, 0.05f}, {0.03f, 0.015f, 0.015f},
            kSteel);
    muzzle(s, model, 0.75f * l, rec);
}

/// What the weapon hangs on the chest: a holster for a pistol, stripper-clip pouches for a
/// long gun. Its pose is in the chest bone's space.
GameObject& chestModel(Scene& s, GameObject& models, const WeaponDef& def) {
    GameObject& back = s.create(tpModelName(def) + " Chest", &models);
    // The same test as in addTpWeapons, so hand and chest models agree on the kind of weapon.
    if (def.tpWeaponAnimType == game::PlayerCharacter::kPistol) {
        back.transform().setLocalPosition({-0.13f, 0.12f, 0.15f});
        gunPart(s, back, "Holster", PrimitiveType::Box, {}, {0.07f, 0.13f, 0.05f},
                {0.2f, 0.15f, 0.1f, 1}, {0, 0, -20});
    } else {
        back.transform().setLocalPosition({0, -0.12f, 0.13f});
        for (float x : {-0.12f, -0.04f, 0.04f, 0.12f})
            gunPart(s, back, "ClipPouch", PrimitiveType::Box, {x, 0, 0}, {0.07f, 0.06f, 0.05f},
                    {0.36f, 0.3f, 0.2f, 1});
    }
    return back;
}

}  // namespace

std::string tpModelName(const WeaponDef& def) {
    return std::string(def.name) + " TP";
}

void addMannequin(Scene& s, GameObject& body) {
    const Palette p = palette();
    GameObject& hips = bone(s, HumanBone::Hips, body, {0, 0.95f, 0});
    torso(s, hips, p);
    leg(s, hips, true, p);
    leg(s, hips, false, p);
    auto& a = body.addComponent<engine::Animator>();
    a.setAvatar(std::make_shared<engine::Avatar>(engine::Avatar::standard(kBodyAvatar)));
    a.setRuntimeAnimatorController(bodyController());
}

void addTpWeapons(Scene& s, GameObject& body, std::span<const WeaponDef> weapons) {
    GameObject& models = s.create(kTpWeaponModels, &body);
    auto& tpw = models.addComponent<game::ThirdPersonWeapons>();
    // Sized once before the loop, as rec refers into this list and growing it could leave the
    // reference dangling. Slots without a weapon keep a default record.
    tpw.thirdPersonWeaponModels.resize(kWeaponSlots);
    // A default PlayerCharacter supplies the parent angles, so the models suit those angles only;
    // a character given other ones needs models built to match.
    const game::PlayerCharacter defaults;
    const Quat rot = inHand(defaults.weaponModelParentAngles);
    for (const WeaponDef& def : weapons) {
        if (def.slot < 0 || def.slot >= kWeaponSlots) continue;  // addWeapons logs it
        game::MultiDimensionalWeapons& rec = tpw.thirdPersonWeaponModels[size_t(def.slot)];
        GameObject& model = s.create(tpModelName(def), &models);
        // The offset is wanted in the hand's space, so the parent's turn is undone here as well as
        // in the rotation.
        model.transform().setLocalPosition(Quat::euler(defaults.weaponModelParentAngles).inverse() *
                                           kGripInHand);
        model.transform().setLocalRotation(rot);
        // Every type other than pistol gets the long gun.
        if (def.tpWeaponAnimType == game::PlayerCharacter::kPistol)
            pistolModel(s, model, rec);
        else
            rifleModel(s, model, rec);
        rec.weaponObject = &model;
        rec.weaponObjectBack = &chestModel(s, models, def);
    }
}

void fitBody(game::PlayerCharacter& pc, const game::FPSRigidBodyWalker& walker) {
    // The mannequin's origin is at its feet and the player's position is the capsule's
    // centre, so each stance sits half its capsule below the player. Prone keeps the standing
    // offset (one value serves prone and standing); the prone pose lies that much higher.
    const float stand = walker.standingCapsuleheight * 0.5f;
    const float crouch = walker.crouchingCapsuleHeight * 0.5f;
    // For example, a standing height of 1.8 m gives 0.9 for all three upright offsets.
    pc.modelUp = pc.modelUpFP = pc.modelUpRun = stand;
    pc.modelUpCrouch = pc.modelUpCrouchUnarmed = crouch;
    // The mannequin is built in metres at full size, so no stance rescales it.
    pc.tpMeshScale = pc.modelStandScale = pc.modelCrouchScale = 1;
    // Looks on the character's own object, so pc must sit on the body given to addMannequin;
    // without an Animator fpBodyController keeps its value.
    if (auto* a = pc.gameObject().getComponent<engine::Animator>())
        pc.fpBodyController = a->runtimeAnimatorController();
}

}  // namespace content::rig
