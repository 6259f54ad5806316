/*
 * Builds guns from scaled boxes and cylinders, and a posed mannequin to hold them. gunModel
 * creates a root object and picks a recipe by kind; the recipes call piece, which adds one child
 * primitive in gun space, so moving the root moves the whole gun. shopPoses makes a controller
 * whose held arm poses are reached by trigger, and shopCharacter plays it on a new mannequin.
 * rightHand then finds the bone a gun can be parented to. The bone paths tie both the clips and
 * that lookup to the mannequin's hierarchy.
 */
#include "content/shell/ShopModels.h"

#include <cmath>
#include <string>

#include "combat/WeaponSelectionIK.h"
#include "content/rig/RigBody.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "store/StoreNames.h"

namespace content::shell {

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::Curve;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vec3;

constexpr Color kSteel{0.16f, 0.17f, 0.19f, 1};
constexpr Color kPolymer{0.09f, 0.09f, 0.1f, 1};

/// One primitive of a gun: its shape, centre and size in gun space (m), dark steel or the
/// gun's own colour.
void piece(engine::Scene& s, GameObject& gun, PrimitiveType shape, const Vec3& at, const Vec3& size,
           const Color& color, bool alongZ = false) {
    GameObject& g = s.create("Part", &gun);
    g.transform().setLocalPosition(at);
    // The quarter turn about X lays the cylinder's own Y axis along the gun's Z, which is why the
    // scale below swaps the last two sizes. A barrel 0.42 long and 0.026 thick gets the scale
    // (0.026, 0.21, 0.026).
    if (alongZ) g.transform().setLocalEulerAngles({90, 0, 0});
    // A cylinder is 2 long and 1 wide: its size is given as (diameter, diameter, length).
    g.transform().setLocalScale(alongZ ? Vec3{size.x, size.z / 2, size.y} : size);
    auto& mr = g.addComponent<engine::MeshRenderer>(shape);
    mr.material().color = color;
    mr.shadowCasting = engine::ShadowCasting::Off;
}

// `z0` is the rear end of the barrel; half the length is added because piece places a shape by its
// centre. From 0.306 with length 0.42, the centre is 0.516 and the muzzle 0.726.
void barrel(engine::Scene& s, GameObject& gun, float z0, float length, float width, float y) {
    piece(s, gun, PrimitiveType::Cylinder, {0, y, z0 + length / 2}, {width, width, length}, kSteel,
          true);
}

/// Long guns: receiver, barrel, stock, pistol grip and magazine, sized by kind.
struct LongGun {
    // The defaults are the rifle's, in metres, so changing one also changes every kind that
    // doesn't override it. `height` also lifts the barrel, stock, pump and scope, not just the
    // receiver.
    float receiver = 0.36f, barrel = 0.42f, stock = 0.28f, mag = 0.16f, height = 0.075f;
    bool scope = false, drum = false, pump = false;
};

// Offsets are fractions of the part lengths, so neighbouring parts still meet when a kind changes
// them. The receiver spans -0.15 to 0.85 of its length and the barrel starts at that 0.85. For the
// rifle, the receiver ends at 0.306 and the barrel at 0.726.
void longGun(engine::Scene& s, GameObject& gun, const ShopGun& def, const LongGun& g) {
    const float h = g.height;
    piece(s, gun, PrimitiveType::Box, {0, h * 0.7f, g.receiver * 0.35f}, {0.05f, h, g.receiver},
          def.color);
    barrel(s, gun, g.receiver * 0.85f, g.barrel, 0.026f, h * 0.85f);
    // The stock's front lies at -0.05 of its length, inside the receiver's rear end, so no gap
    // shows: -0.014 against -0.054 on the rifle.
    piece(s, gun, PrimitiveType::Box, {0, h * 0.55f, -g.stock * 0.55f}, {0.045f, h * 1.2f, g.stock},
          kPolymer);
    piece(s, gun, PrimitiveType::Box, {0, -0.04f, 0}, {0.035f, 0.1f, 0.04f}, kPolymer, false);
    // A drum wins over a box magazine, so the LMG can leave `mag` at its default; with no drum, a
    // `mag` of 0 draws neither. The box keeps its top at y = 0.02 and grows downwards: 0.16
    // reaches -0.14.
    if (g.drum)
        piece(s, gun, PrimitiveType::Cylinder, {0, -0.02f, g.receiver * 0.4f},
              {0.14f, 0.14f, 0.06f}, kSteel, true);
    else if (g.mag > 0)
        piece(s, gun, PrimitiveType::Box, {0, -g.mag / 2 + 0.02f, g.receiver * 0.45f},
              {0.03f, g.mag, 0.06f}, kSteel);
    if (g.pump)
        piece(s, gun, PrimitiveType::Cylinder, {0, h * 0.35f, g.receiver + 0.12f},
              {0.05f, 0.05f, 0.22f}, kPolymer, true);
    if (g.scope)
        piece(s, gun, PrimitiveType::Cylinder, {0, h * 1.6f, g.receiver * 0.4f},
              {0.05f, 0.05f, 0.3f}, kSteel, true);
}

// `slide` sets the whole length: the slide box spans -0.2 to 0.8 of it and the barrel 0.7 to 1.05.
// With 0.17 the slide ends at 0.136 and the muzzle at 0.1785.
void handGun(engine::Scene& s, GameObject& gun, const ShopGun& def, float slide, bool drum) {
    piece(s, gun, PrimitiveType::Box, {0, 0.06f, slide * 0.3f}, {0.035f, 0.045f, slide}, def.color);
    piece(s, gun, PrimitiveType::Box, {0, -0.01f, 0}, {0.03f, 0.1f, 0.045f}, kPolymer);
    if (drum)
        piece(s, gun, PrimitiveType::Cylinder, {0, 0.06f, 0.03f}, {0.05f, 0.05f, 0.05f}, kSteel,
              true);
    barrel(s, gun, slide * 0.7f, slide * 0.35f, 0.018f, 0.065f);
}

// Bone paths under the character's root, as the mannequin names them.
constexpr const char* kLUpperArm = "Hips/Spine/Chest/LeftShoulder/LeftUpperArm";
constexpr const char* kRUpperArm = "Hips/Spine/Chest/RightShoulder/RightUpperArm";
constexpr const char* kLLowerArm = "Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm";
constexpr const char* kRLowerArm = "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm";
constexpr const char* kRHand =
    "Hips/Spine/Chest/RightShoulder/RightUpperArm/RightLowerArm/RightHand";
constexpr float kPoseFade = 0.25f;  ///< s between poses

/// A held pose: arm bones at Euler x degrees (upper arms turned inward by `inward`).
std::shared_ptr<AnimationClip> pose(const char* name, float rUpper, float rLower, float lUpper,
                                    float lLower, float inward) {
    // Constant curves make the clip a still, so its length and looping don't show; the arms move
    // between poses through the transition's fade.
    auto c = std::make_shared<AnimationClip>(name, 1.0f, engine::WrapMode::Loop);
    auto hold = [&](const char* path, float x, float y) {
        c->addCurve(path, "localEulerAngles.x", Curve::constant(0, 1, x));
        if (y != 0) c->addCurve(path, "localEulerAngles.y", Curve::constant(0, 1, y));
    };
    // Opposite signs mirror the turn: an `inward` of 30 gives y = -30 on the right arm and 30 on
    // the left. The lower arms pass 0 and so get no y curve.
    hold(kRUpperArm, rUpper, -inward);
    hold(kRLowerArm, rLower, 0);
    hold(kLUpperArm, lUpper, inward);
    hold(kLLowerArm, lLower, 0);
    return c;
}

}  // namespace

Vec3 foreGrip(GunKind kind) {
    switch (kind) {
        case GunKind::Pistol:
        case GunKind::Revolver:
        case GunKind::MachinePistol:
            return {0, -0.02f, 0.0f};
        case GunKind::Smg:
            return {0, 0.02f, 0.22f};
        case GunKind::Minigun:
            return {0, 0.12f, 0.15f};
        case GunKind::Rocket:
            return {0, -0.05f, 0.3f};
        // Rifle, shotgun, sniper, LMG and grenade gun share this point, which lies ahead of the
        // receiver in each. A new kind lands here too unless it gets its own case.
        default:
            return {0, 0.03f, 0.4f};
    }
}

GameObject& gunModel(engine::Scene& s, GameObject& parent, const ShopGun& def) {
    // The switch has no default: a kind without a case yields a root with no parts.
    GameObject& gun = s.create(def.name, &parent);
    switch (def.kind) {
        case GunKind::Pistol:
            handGun(s, gun, def, 0.17f, false);
            break;
        case GunKind::Revolver:
            handGun(s, gun, def, 0.2f, true);
            break;
        case GunKind::MachinePistol:
            handGun(s, gun, def, 0.19f, false);
            piece(s, gun, PrimitiveType::Box, {0, -0.1f, 0}, {0.025f, 0.1f, 0.04f}, kSteel);
            break;
        case GunKind::Smg:
            longGun(s, gun, def, {.receiver = 0.26f, .barrel = 0.16f, .stock = 0.18f});
            break;
        case GunKind::Rifle:
            longGun(s, gun, def, {});
            break;
        case GunKind::Shotgun:
            longGun(s, gun, def, {.barrel = 0.48f, .mag = 0, .pump = true});
            break;
        case GunKind::Sniper:
            longGun(
                s, gun, def,
                {.receiver = 0.4f, .barrel = 0.62f, .stock = 0.34f, .mag = 0.08f, .scope = true});
            break;
        case GunKind::Lmg:
            longGun(
                s, gun, def,
                {.receiver = 0.42f, .barrel = 0.5f, .stock = 0.3f, .height = 0.095f, .drum = true});
            break;
        case GunKind::Grenade:
            longGun(s, gun, def, {.receiver = 0.3f, .barrel = 0, .stock = 0.24f, .mag = 0});
            // This wide tube, from z = 0.17 to 0.51, serves as the barrel, whose length is set to
            // 0 above.
            piece(s, gun, PrimitiveType::Cylinder, {0, 0.07f, 0.34f}, {0.11f, 0.11f, 0.34f},
                  def.color, true);
            break;
        case GunKind::Rocket:
            piece(s, gun, PrimitiveType::Cylinder, {0, 0.1f, 0.2f}, {0.12f, 0.12f, 1.0f}, def.color,
                  true);
            piece(s, gun, PrimitiveType::Box, {0, -0.01f, 0}, {0.03f, 0.12f, 0.045f}, kPolymer);
            piece(s, gun, PrimitiveType::Box, {-0.07f, 0.14f, 0.1f}, {0.03f, 0.06f, 0.08f}, kSteel);
            break;
        case GunKind::Minigun:
            for (int i = 0; i < 6; ++i) {
                // 1.047 rad is about 60 degrees, so six barrels close the ring around y = 0.1.
                // Neighbours sit 0.035 apart and are 0.022 thick, which keeps them visibly
                // separate.
                const float a = float(i) * 1.047f;
                piece(s, gun, PrimitiveType::Cylinder,
                      {0.035f * std::cos(a), 0.1f + 0.035f * std::sin(a), 0.45f},
                      {0.022f, 0.022f, 0.6f}, kSteel, true);
            }
            piece(s, gun, PrimitiveType::Box, {0, 0.1f, 0.05f}, {0.14f, 0.14f, 0.3f}, def.color);
            piece(s, gun, PrimitiveType::Box, {0, 0.24f, 0.05f}, {0.03f, 0.08f, 0.16f}, kPolymer);
            piece(s, gun, PrimitiveType::Box, {0.1f, -0.02f, 0.02f}, {0.1f, 0.14f, 0.16f}, kSteel);
            break;
    }
    return gun;
}

std::shared_ptr<const engine::AnimatorController> shopPoses() {
    auto ctl = std::make_shared<engine::AnimatorController>("ShopCharacter");
    namespace T = game::trigger;
    for (auto name : {T::kRifleIdled, T::kMiniGun, T::kPistolIdled, T::kPistolIdledRelaxed})
        ctl->addTrigger(std::string(name));
    engine::AnimatorLayer& base = ctl->addLayer("Pose");
    base.addState("Rifle", pose("ShopRifle", -50, -55, -78, -30, 30));
    base.addState("MiniGun", pose("ShopMiniGun", -20, -70, -40, -60, 20));
    base.addState("Pistol", pose("ShopPistol", -84, -6, -80, -14, 16));
    base.addState("PistolRelaxed", pose("ShopPistolRelaxed", -35, -25, -10, -10, 8));
    const std::pair<std::string_view, const char*> entries[] = {
        {T::kRifleIdled, "Rifle"},
        {T::kMiniGun, "MiniGun"},
        {T::kPistolIdled, "Pistol"},
        {T::kPistolIdledRelaxed, "PistolRelaxed"},
    };
    // Any-state transitions let each pose follow any other with four entries instead of twelve
    // pairwise ones. The state names here must match those added above.
    for (auto [trigger, state] : entries)
        base.addAnyStateTransition(state)
            .when(engine::ConditionMode::If, std::string(trigger))
            .fade(kPoseFade);
    return ctl;
}

GameObject& shopCharacter(engine::Scene& s, GameObject& parent, bool reachingHand) {
    GameObject& c = s.create("ShopCharacter", &parent);
    rig::addMannequin(s, c);
    auto* anim = c.getComponent<engine::Animator>();
    // addMannequin has to run first: the Animator fetched from the character is used without a
    // null check.
    anim->setRuntimeAnimatorController(shopPoses());
    if (reachingHand) c.addComponent<game::WeaponSelectionIK>().anim = anim;
    return c;
}

GameObject& rightHand(GameObject& character) {
    // The path must exist below `character`, since the result is dereferenced directly; an object
    // from shopCharacter is what this expects.
    return *character.findChild(kRHand);
}

}  // namespace content::shell
