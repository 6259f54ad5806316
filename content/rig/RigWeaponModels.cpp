/*
 * Assembles a weapon's visible model from tables of primitive parts and reports the objects the
 * weapon code works with. buildWeaponModel looks up the layout of the model kind, creates the
 * chain Sprint, Mesh, Model under the weapon, and adds the parts, then what is special to the
 * kind, then muzzle, ejection port and flashlight as the definition asks. The helpers fill one
 * WeaponModelParts, and later steps read what earlier ones wrote, so their order matters. Effects
 * start disabled or idle.
 */
#include "content/rig/RigWeaponModels.h"

#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "content/audio/SynthClips.h"
#include "content/look/SurfaceTextures.h"
#include "content/rig/RigAssets.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeaponAnims.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace content::rig {

namespace {

using namespace engine;
using look::Pattern;

/// The weapon's default aim position (WeaponBehavior.zoomX/YPosition, in the pitching
/// child's units): the model sits the other way round, so that its sight line (the model's
/// origin, looking along +Z) is the camera's axis while aiming.
constexpr Vec3 kSightOffset{0.07f, -0.032f, 0};

// The numeric value indexes kFinishes and forms part of the texture's resource path, so the order
// here and the rows there must change together.
enum class Finish { Blued, Steel, Black, Wood, Olive, Brass, Red };

// `pattern` picks the shared grey surface image; `tint` is multiplied into a copy of it by
// finishTexture.
struct FinishLook {
    Pattern pattern;
    Color tint;
};
// One row per Finish, in the enum's order. Tint channels stay within 0 to 1, so that the product
// fits a byte.
constexpr FinishLook kFinishes[] = {
    {Pattern::Metal, {0.22f, 0.23f, 0.26f, 1}},  // Blued
    {Pattern::Metal, {0.38f, 0.39f, 0.41f, 1}},  // Steel
    {Pattern::Metal, {0.1f, 0.1f, 0.1f, 1}},     // Black
    {Pattern::Wood, {0.5f, 0.3f, 0.15f, 1}},     // Wood
    {Pattern::Metal, {0.3f, 0.33f, 0.2f, 1}},    // Olive
    {Pattern::Metal, {0.8f, 0.62f, 0.28f, 1}},   // Brass
    {Pattern::Metal, {0.6f, 0.12f, 0.08f, 1}},   // Red
};

/// One primitive part, in metres in the model's space (sight line along +Z through the
/// origin). A cylinder whose z size is its largest lies along Z.
struct Part {
    const char* name;
    PrimitiveType type;
    // The part's centre, not an end: a barrel at z 0.17 that is 0.1 long runs from 0.12 to 0.22.
    Vec3 pos;
    // Full extents before `euler` is applied; addPart converts them to the primitive's own scale.
    Vec3 size;
    Finish finish;
    // Degrees, applied after a long cylinder has been laid along Z.
    Vec3 euler{};
};

using P = PrimitiveType;
using F = Finish;

/// A model kind: its parts, its muzzle and ejection port, and how far ahead of the eye its
/// sight line starts (m).
struct Layout {
    // Views one of the constant tables below, which live as long as the program, so a Layout can
    // be returned by value.
    std::span<const Part> parts;
    Vec3 muzzle;
    // Left at zero for kinds without a port; a definition that still asks for shells would eject
    // them at the model's origin.
    Vec3 eject;
    float relief;
};

// The front sight's top is at y -0.003, just under the sight line, so the aim point stays visible.
// DualPistol uses this table twice.
constexpr Part kPistol[] = {
    {"Receiver", P::Box, {0, -0.03f, 0.05f}, {0.03f, 0.035f, 0.17f}, F::Blued},
    {"Barrel", P::Cylinder, {0, -0.024f, 0.17f}, {0.014f, 0.014f, 0.1f}, F::Blued},
    {"Toggle", P::Cylinder, {0, -0.01f, -0.01f}, {0.013f, 0.013f, 0.06f}, F::Steel},
    {"Grip", P::Box, {0, -0.085f, -0.025f}, {0.028f, 0.1f, 0.042f}, F::Wood, {-20, 0, 0}},
    {"Magazine", P::Box, {0, -0.138f, -0.045f}, {0.022f, 0.018f, 0.032f}, F::Steel, {-20, 0, 0}},
    {"Trigger Guard", P::Box, {0, -0.056f, 0.03f}, {0.008f, 0.008f, 0.045f}, F::Blued},
    {"Front Sight", P::Box, {0, -0.008f, 0.21f}, {0.004f, 0.01f, 0.004f}, F::Black},
};
// The cylinder is barely longer than it is wide (0.045 against 0.042), which is enough for addPart
// to lay it along Z. Its rear face is at z 0.0375, and the rounds of addSpecialParts stick out
// behind it by about 8 mm.
constexpr Part kRevolver[] = {
    {"Frame", P::Box, {0, -0.035f, 0.04f}, {0.03f, 0.04f, 0.1f}, F::Blued},
    {"Cylinder", P::Cylinder, {0, -0.03f, 0.06f}, {0.042f, 0.042f, 0.045f}, F::Steel},
    {"Barrel", P::Cylinder, {0, -0.02f, 0.17f}, {0.016f, 0.016f, 0.16f}, F::Blued},
    {"Grip", P::Box, {0, -0.085f, -0.02f}, {0.028f, 0.09f, 0.04f}, F::Wood, {-25, 0, 0}},
    {"Hammer", P::Box, {0, -0.008f, -0.012f}, {0.008f, 0.014f, 0.012f}, F::Steel},
    {"Front Sight", P::Box, {0, -0.008f, 0.245f}, {0.004f, 0.01f, 0.004f}, F::Black},
};
constexpr Part kSmg[] = {
    {"Receiver", P::Cylinder, {0, -0.035f, 0.06f}, {0.036f, 0.036f, 0.32f}, F::Blued},
    {"Barrel", P::Cylinder, {0, -0.035f, 0.3f}, {0.016f, 0.016f, 0.18f}, F::Blued},
    {"Magazine", P::Box, {0, -0.14f, 0.12f}, {0.02f, 0.17f, 0.036f}, F::Steel},
    {"Grip", P::Box, {0, -0.1f, -0.05f}, {0.026f, 0.09f, 0.04f}, F::Black, {-15, 0, 0}},
    {"Stock Rod", P::Box, {0, -0.06f, -0.25f}, {0.012f, 0.012f, 0.3f}, F::Steel},
    {"Butt Plate", P::Box, {0, -0.08f, -0.4f}, {0.02f, 0.08f, 0.012f}, F::Steel},
    {"Front Sight", P::Box, {0, -0.01f, 0.37f}, {0.004f, 0.014f, 0.004f}, F::Black},
};
// The rear sight ends 2 mm below the sight line and the front sight 2 mm above it, so the front
// post shows over the rear one when aiming.
constexpr Part kAssaultRifle[] = {
    {"Receiver", P::Box, {0, -0.045f, 0.05f}, {0.045f, 0.065f, 0.32f}, F::Blued},
    {"Handguard", P::Box, {0, -0.038f, 0.27f}, {0.04f, 0.045f, 0.14f}, F::Wood},
    {"Barrel", P::Cylinder, {0, -0.03f, 0.4f}, {0.018f, 0.018f, 0.26f}, F::Blued},
    {"Magazine", P::Box, {0, -0.14f, 0.13f}, {0.026f, 0.15f, 0.045f}, F::Steel, {15, 0, 0}},
    {"Grip", P::Box, {0, -0.12f, -0.06f}, {0.028f, 0.09f, 0.04f}, F::Wood, {-15, 0, 0}},
    {"Stock", P::Box, {0, -0.065f, -0.26f}, {0.04f, 0.085f, 0.26f}, F::Wood},
    {"Rear Sight", P::Box, {0, -0.008f, 0}, {0.014f, 0.012f, 0.01f}, F::Black},
    {"Front Sight", P::Box, {0, -0.008f, 0.5f}, {0.004f, 0.02f, 0.004f}, F::Black},
};
// The scope spans y 0.019 to 0.051, above the sight line; the rings reach from y 0 up into it.
constexpr Part kBoltRifle[] = {
    {"Stock", P::Box, {0, -0.065f, -0.02f}, {0.045f, 0.06f, 0.78f}, F::Wood},
    {"Butt", P::Box, {0, -0.1f, -0.33f}, {0.045f, 0.12f, 0.16f}, F::Wood},
    {"Receiver", P::Cylinder, {0, -0.03f, 0}, {0.03f, 0.03f, 0.2f}, F::Blued},
    {"Barrel", P::Cylinder, {0, -0.03f, 0.45f}, {0.016f, 0.016f, 0.55f}, F::Blued},
    {"Bolt Handle", P::Box, {0.035f, -0.03f, -0.06f}, {0.04f, 0.01f, 0.01f}, F::Steel},
    {"Scope", P::Cylinder, {0, 0.035f, 0.02f}, {0.032f, 0.032f, 0.3f}, F::Black},
    {"Scope Ring Front", P::Box, {0, 0.012f, 0.1f}, {0.012f, 0.024f, 0.012f}, F::Black},
    {"Scope Ring Rear", P::Box, {0, 0.012f, -0.06f}, {0.012f, 0.024f, 0.012f}, F::Black},
};
constexpr Part kBattleRifle[] = {
    {"Stock", P::Box, {0, -0.068f, -0.12f}, {0.046f, 0.065f, 0.55f}, F::Wood},
    {"Butt", P::Box, {0, -0.1f, -0.36f}, {0.046f, 0.12f, 0.14f}, F::Wood},
    {"Handguard", P::Box, {0, -0.045f, 0.3f}, {0.042f, 0.04f, 0.3f}, F::Wood},
    {"Receiver", P::Box, {0, -0.03f, 0.02f}, {0.036f, 0.035f, 0.22f}, F::Blued},
    {"Barrel", P::Cylinder, {0, -0.025f, 0.5f}, {0.017f, 0.017f, 0.4f}, F::Blued},
    {"Rear Sight", P::Box, {0, -0.008f, -0.07f}, {0.014f, 0.016f, 0.012f}, F::Black},
    {"Front Sight", P::Box, {0, -0.008f, 0.68f}, {0.004f, 0.02f, 0.004f}, F::Black},
};
// "Light Body" ends at z 0.29, and addFlashlight puts its base at the same x and y at z 0.3, just
// in front. Moving one means moving the other.
constexpr Part kShotgun[] = {
    {"Receiver", P::Box, {0, -0.045f, 0.02f}, {0.045f, 0.06f, 0.2f}, F::Blued},
    {"Barrel", P::Cylinder, {0, -0.025f, 0.38f}, {0.022f, 0.022f, 0.55f}, F::Blued},
    {"Heat Shield", P::Box, {0, -0.01f, 0.36f}, {0.03f, 0.008f, 0.42f}, F::Steel},
    {"Tube", P::Cylinder, {0, -0.055f, 0.3f}, {0.02f, 0.02f, 0.42f}, F::Blued},
    {"Pump", P::Box, {0, -0.058f, 0.22f}, {0.04f, 0.04f, 0.14f}, F::Wood},
    {"Stock", P::Box, {0, -0.075f, -0.24f}, {0.045f, 0.08f, 0.34f}, F::Wood, {-6, 0, 0}},
    {"Light Body", P::Cylinder, {0.03f, -0.05f, 0.24f}, {0.026f, 0.026f, 0.1f}, F::Black},
};
// The barrels are absent here because they have to turn: addSpecialParts adds them under a
// spinning object at z 0.4, whose front ends at the layout's muzzle, 0.56.
constexpr Part kMachineGun[] = {
    {"Receiver", P::Box, {0, -0.07f, 0.04f}, {0.08f, 0.1f, 0.36f}, F::Blued},
    {"Handle", P::Box, {0, -0.005f, 0.08f}, {0.015f, 0.03f, 0.12f}, F::Black},
    {"Ammo Box", P::Box, {0.085f, -0.11f, 0.05f}, {0.07f, 0.1f, 0.13f}, F::Olive},
    {"Grip", P::Box, {0, -0.15f, -0.1f}, {0.03f, 0.09f, 0.04f}, F::Black, {-15, 0, 0}},
    {"Fore Grip", P::Box, {0, -0.16f, 0.2f}, {0.03f, 0.1f, 0.035f}, F::Black},
    {"Barrel Housing", P::Cylinder, {0, -0.06f, 0.28f}, {0.075f, 0.075f, 0.06f}, F::Steel},
};
constexpr Part kRocketLauncher[] = {
    {"Tube", P::Cylinder, {0, -0.06f, 0.08f}, {0.05f, 0.05f, 0.95f}, F::Olive},
    {"Grip", P::Box, {0, -0.12f, 0.02f}, {0.028f, 0.09f, 0.04f}, F::Black, {-10, 0, 0}},
    {"Fore Grip", P::Box, {0, -0.12f, 0.2f}, {0.028f, 0.08f, 0.035f}, F::Black},
    {"Sight", P::Box, {-0.03f, -0.02f, 0.05f}, {0.012f, 0.04f, 0.05f}, F::Black},
    {"Blast Shield", P::Cylinder, {0, -0.06f, -0.35f}, {0.07f, 0.07f, 0.06f}, F::Steel},
};
// The drum has three equal sizes; the "at least as large" test in addPart still lays it along Z,
// so its flat faces point forward and back.
constexpr Part kGrenadeLauncher[] = {
    {"Drum", P::Cylinder, {0, -0.07f, 0.05f}, {0.12f, 0.12f, 0.12f}, F::Blued},
    {"Barrel", P::Cylinder, {0, -0.05f, 0.26f}, {0.045f, 0.045f, 0.3f}, F::Blued},
    {"Frame", P::Box, {0, -0.04f, 0.08f}, {0.03f, 0.03f, 0.3f}, F::Steel},
    {"Grip", P::Box, {0, -0.15f, -0.05f}, {0.03f, 0.09f, 0.04f}, F::Wood, {-15, 0, 0}},
    {"Stock", P::Box, {0, -0.09f, -0.25f}, {0.04f, 0.08f, 0.28f}, F::Wood},
};
// The fuse is tallest along Y, so unlike the barrels it stands upright.
constexpr Part kGrenade[] = {
    {"Body", P::Sphere, {0, -0.07f, 0.05f}, {0.06f, 0.08f, 0.06f}, F::Olive},
    {"Lever", P::Box, {0.0f, -0.025f, 0.055f}, {0.012f, 0.05f, 0.006f}, F::Steel, {0, 0, 15}},
    {"Fuse", P::Cylinder, {0, -0.025f, 0.05f}, {0.018f, 0.02f, 0.018f}, F::Steel},
};
constexpr Part kKnife[] = {
    {"Blade", P::Box, {0, -0.05f, 0.14f}, {0.004f, 0.03f, 0.17f}, F::Steel},
    {"Guard", P::Box, {0, -0.055f, 0.05f}, {0.012f, 0.06f, 0.008f}, F::Blued},
    {"Handle",
     P::Cylinder,
     {
         0,
         -0.055f,
         0,
     },
     {0.022f, 0.022f, 0.1f},
     F::Wood},
};
// The arrow runs from z 0 to 0.6, and its tip is the layout's muzzle.
constexpr Part kBow[] = {
    {"Riser", P::Box, {0, -0.05f, 0.25f}, {0.03f, 0.2f, 0.03f}, F::Wood},
    {"Upper Limb", P::Box, {0, 0.15f, 0.2f}, {0.02f, 0.3f, 0.015f}, F::Wood, {-18, 0, 0}},
    {"Lower Limb", P::Box, {0, -0.25f, 0.2f}, {0.02f, 0.3f, 0.015f}, F::Wood, {18, 0, 0}},
    {"String", P::Box, {0, -0.05f, 0.13f}, {0.002f, 0.66f, 0.002f}, F::Steel},
    {"Arrow", P::Cylinder, {0, -0.05f, 0.3f}, {0.008f, 0.008f, 0.6f}, F::Steel},
};

// The muzzle and port positions are typed in by hand to fit the tables: the assault rifle's barrel
// is centred at z 0.4 and 0.26 long, so its muzzle is at 0.53. After a change to a barrel, update
// its row here.
Layout layoutOf(Model m) {
    switch (m) {
        // Bare hands have no parts, but still get a muzzle point and a relief for the distance
        // from the eye.
        case Model::Hands:
            return {{}, {0, -0.05f, 0.2f}, {}, 0.42f};
        case Model::Grenade:
            return {kGrenade, {0, -0.07f, 0.1f}, {}, 0.42f};
        case Model::Knife:
            return {kKnife, {0, -0.05f, 0.23f}, {}, 0.42f};
        case Model::Pistol:
            return {kPistol, {0, -0.024f, 0.225f}, {0.02f, -0.01f, 0.03f}, 0.42f};
        case Model::Revolver:
            return {kRevolver, {0, -0.02f, 0.255f}, {}, 0.42f};
        // Describes a single pistol on the sight line; addSpecialParts moves it to the right and
        // adds the left one.
        case Model::DualPistol:
            return {kPistol, {0, -0.024f, 0.225f}, {0.02f, -0.01f, 0.03f}, 0.42f};
        case Model::BoltRifle:
            return {kBoltRifle, {0, -0.03f, 0.73f}, {0.02f, -0.02f, 0.02f}, 0.36f};
        case Model::Smg:
            return {kSmg, {0, -0.035f, 0.4f}, {0.022f, -0.025f, 0.1f}, 0.42f};
        case Model::AssaultRifle:
            return {kAssaultRifle, {0, -0.03f, 0.53f}, {0.025f, -0.03f, 0.1f}, 0.36f};
        case Model::BattleRifle:
            return {kBattleRifle, {0, -0.025f, 0.7f}, {0.02f, -0.02f, 0.05f}, 0.36f};
        case Model::Shotgun:
            return {kShotgun, {0, -0.025f, 0.66f}, {0.025f, -0.03f, 0.05f}, 0.36f};
        case Model::MachineGun:
            return {kMachineGun, {0, -0.06f, 0.56f}, {0.045f, -0.06f, 0.05f}, 0.42f};
        case Model::RocketLauncher:
            return {kRocketLauncher, {0, -0.06f, 0.56f}, {}, 0.42f};
        case Model::GrenadeLauncher:
            return {kGrenadeLauncher, {0, -0.05f, 0.41f}, {}, 0.42f};
        case Model::Bow:
            return {kBow, {0, -0.05f, 0.6f}, {}, 0.42f};
    }
    // Reached by a kind without a case: it gets no parts, a muzzle at the origin and no relief.
    return {};
}

/// The tinted surface image of a finish: the renderer multiplies it by "_Color", which the
/// weapon's shading writes, so the tint lives in the image.
std::shared_ptr<Texture> finishTexture(Resources& res, Finish f) {
    const std::string path = "look/weapon/" + std::to_string(int(f));
    // Each finish is computed once per resource store; later parts with the same finish share the
    // image.
    if (auto kept = res.get<Texture>(path)) return kept;
    const FinishLook& fl = kFinishes[int(f)];
    std::shared_ptr<Texture> grey = look::surfaceTexture(res, fl.pattern);
    // Made the size of the source because the loop below writes `dst` at the source's indices,
    // four bytes a pixel.
    auto tex = std::make_shared<Texture>(grey->width(), grey->height());
    const std::vector<uint8_t>& src = grey->pixels();
    std::vector<uint8_t>& dst = tex->editPixels();
    // Testing i + 3 keeps the loop from reading past the end if the last pixel were incomplete.
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        // The source is grey, so its red channel stands for all three. A full 255 under the Blued
        // red tint of 0.22 gives 56, as the conversion drops the fraction.
        const float g = float(src[i]) / 255;
        dst[i] = uint8_t(g * fl.tint.r * 255);
        dst[i + 1] = uint8_t(g * fl.tint.g * 255);
        dst[i + 2] = uint8_t(g * fl.tint.b * 255);
        dst[i + 3] = 255;
    }
    res.put(path, tex);
    return tex;
}

MeshRenderer& addPart(Scene& s, GameObject& parent, const Part& part) {
    GameObject& g = s.create(part.name, &parent);
    g.transform().setLocalPosition(part.pos);
    // These two primitives are two units high along Y while the others measure one, hence the
    // halving below.
    const bool tall = part.type == P::Cylinder || part.type == P::Capsule;
    Quat turn = Quat::euler(part.euler.x, part.euler.y, part.euler.z);
    Vec3 scale = part.size;
    // Lays a long part down: its Y axis becomes Z, so the length goes into the Y scale. A barrel
    // of {0.014, 0.014, 0.1} gets the scale {0.014, 0.05, 0.014}.
    if (tall && part.size.z >= part.size.x && part.size.z >= part.size.y) {
        // The quarter turn is on the right so that it acts first; the part's own angles then tilt
        // the part already laid down.
        turn = turn * Quat::euler(90, 0, 0);
        scale = {part.size.x, part.size.z / 2, part.size.y};
    } else if (tall) {
        // An upright cylinder needs just the halving: the grenade's fuse, 0.02 high, gets a Y
        // scale of 0.01.
        scale.y /= 2;
    }
    g.transform().setLocalRotation(turn);
    g.transform().setLocalScale(scale);
    auto& mr = g.addComponent<MeshRenderer>(part.type);
    mr.material().texture = finishTexture(s.engine().resources(), part.finish);
    mr.material().textureScale = {2, 2};
    mr.shadowCasting = ShadowCasting::Off;
    return mr;
}

// Creates an empty named child that marks a place; callers hang renderers, lights or further parts
// on it.
GameObject& point(Scene& s, GameObject& parent, const char* name, const Vec3& pos) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(pos);
    return g;
}

void addParts(Scene& s, GameObject& model, std::span<const Part> parts, const Vec3& shift = {}) {
    // Takes each part by value, because the shift is written into it and the tables are constant.
    for (Part p : parts) {
        p.pos = p.pos + shift;
        addPart(s, model, p);
    }
}

// Sets up a system that stays idle until the weapon emits from it. Particles are simulated in
// world space, so a puff hangs where it left the barrel while the weapon moves on, and each grows
// to four times its size as it fades.
ParticleSystem& smoke(Scene& s, GameObject& parent, const char* name, int perEmit, float lifetime,
                      float alpha) {
    GameObject& g = s.create(name, &parent);
    auto& ps = g.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.rateOverTime = float(perEmit);  // the weapon emits this many per puff
    ps.startLifetime = {lifetime * 0.7f, lifetime * 1.3f};
    ps.startSpeed = {0.05f, 0.25f};
    ps.startSize = {0.04f, 0.08f};
    ps.startColor = {0.8f, 0.8f, 0.78f, alpha};
    ps.gravityModifier = -0.01f;
    ps.drag = 0.8f;
    ps.shape = ParticleSystem::Shape::Sphere;
    ps.shapeRadius = 0.01f;
    ps.colorOverLifetime = true;
    ps.endSizeMultiplier = 4;
    ps.maxParticles = 200;
    ps.material().blend = BlendMode::Transparent;
    ps.material().lit = false;
    return ps;
}

/// The flash quad (additive, facing the eye), the flash light and the smokes at the muzzle.
void addMuzzle(Scene& s, GameObject& model, const Vec3& muzzle, const WeaponDef& def,
               WeaponModelParts& out) {
    GameObject& flash = point(s, model, "Muzzle Flash", muzzle + Vec3{0, 0, 0.03f});
    // Weapons that fire several projectiles per shot get the wider flash.
    flash.transform().setLocalScale(def.projectileCount > 1 ? Vec3{0.2f, 0.2f, 1}
                                                            : Vec3{0.13f, 0.13f, 1});
    auto& fr = flash.addComponent<MeshRenderer>(P::Quad);
    fr.material().blend = BlendMode::Additive;
    fr.material().lit = false;
    fr.material().color = {1, 0.72f, 0.35f, 1};
    fr.material().texture = dotTexture(64);
    // The tint starts with zero alpha and the renderer disabled, so nothing shows before the first
    // shot.
    fr.material().setColor(Material::kTintColor, {1, 1, 1, 0});
    fr.shadowCasting = ShadowCasting::Off;
    fr.setEnabled(false);
    out.muzzleFlash = &flash;
    GameObject& light = point(s, model, "Muzzle Light", muzzle + Vec3{0, 0.02f, 0.05f});
    auto& l = light.addComponent<Light>();
    l.type = LightType::Point;
    l.color = {1, 0.75f, 0.45f, 1};
    l.range = 6;
    // Dark as well as disabled: the weapon code must raise the intensity besides enabling the
    // light.
    l.intensity = 0;
    l.setEnabled(false);
    out.muzzleLight = &light;
    // Sits on the muzzle itself, while the flash and its light are set a few centimetres ahead of
    // it.
    out.shotOrigin = &point(s, model, "Shot Origin", muzzle);
    // Four particles a puff here, against one longer-lived and fainter particle from the barrel
    // smoke below.
    out.muzzleSmoke = &smoke(s, model, "Muzzle Smoke", 4, 1, 0.35f);
    out.barrelSmoke = &smoke(s, model, "Barrel Smoke", 1, 1.6f, 0.18f);
}

/// Small rounds in a ring about the axis at `centre`, facing along Z.
void addRounds(Scene& s, GameObject& model, const Vec3& centre, float radius, float size,
               WeaponModelParts& out) {
    // Six places 60 degrees apart, starting at +X and turning towards +Y. With a radius of 0.012
    // the second round lies at (0.006, 0.0104) from the centre.
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 6.2831853f / 6;
        Part round{"Round",
                   P::Cylinder,
                   centre + Vec3{radius * std::cos(a), radius * std::sin(a), 0},
                   {size, size, size * 1.4f},
                   F::Brass};
        // Stored in ring order, so an index in `rounds` is also a place on the ring.
        out.rounds.push_back(&addPart(s, model, round).gameObject());
    }
}

/// The parts only one weapon kind has, that its code shows, hides or spins.
void addSpecialParts(Scene& s, GameObject& model, const WeaponDef& def, WeaponModelParts& out) {
    audio::SynthClips clips(s.engine().resources());
    switch (def.model) {
        case Model::Revolver:
            addRounds(s, model, {0, -0.03f, 0.035f}, 0.012f, 0.008f, out);
            break;
        case Model::GrenadeLauncher:
            addRounds(s, model, {0, -0.07f, -0.012f}, 0.038f, 0.026f, out);
            break;
        case Model::DualPistol: {
            // Two pistols a hand's width either side of the sight line.
            constexpr float kApart = 0.11f;
            // Moves the pistol already built to the right. The left one is added afterwards, or it
            // would be shifted too.
            for (size_t i = 0; i < model.childCount(); ++i)
                model.child(i)->transform().setLocalPosition(
                    model.child(i)->transform().localPosition() + Vec3{kApart, 0, 0});
            addParts(s, model, kPistol, {-kApart, 0, 0});
            const Layout l = layoutOf(Model::Pistol);
            // Includes the 0.03 by which addMuzzle puts a flash ahead of the muzzle, since the
            // flash is later moved to this point: x 0.11, z 0.255.
            out.rightMuzzle = l.muzzle + Vec3{kApart, 0, 0.03f};
            out.leftMuzzle = l.muzzle + Vec3{-kApart, 0, 0.03f};
            out.rightShell = l.eject + Vec3{kApart, 0, 0};
            // Mirrors the port as well as the offset, so the left pistol ejects to the left: x is
            // -0.13, against 0.13 on the right.
            out.leftShell = Vec3{-l.eject.x - kApart, l.eject.y, l.eject.z};
            break;
        }
        case Model::MachineGun: {
            // The barrels hang on an object of their own, centred on their axis, so the spin clip
            // can turn them without turning the receiver.
            GameObject& cluster = point(s, model, "Barrel Cluster", {0, -0.06f, 0.4f});
            for (int i = 0; i < 6; ++i) {
                const float a = float(i) * 6.2831853f / 6;
                addPart(s, cluster,
                        {"Barrel",
                         P::Cylinder,
                         {0.022f * std::cos(a), 0.022f * std::sin(a), 0},
                         {0.014f, 0.014f, 0.32f},
                         F::Blued});
            }
            auto& spin = cluster.addComponent<Animator>();
            // Half a turn takes 0.06 s. The animator is left disabled, so the cluster stands still
            // until the weapon enables it.
            spin.setRuntimeAnimatorController(spinController(0.12f));
            spin.setEnabled(false);
            auto& whirr = cluster.addComponent<AudioSource>();
            whirr.clip = clips.get("click", synth::click);
            whirr.loop = true;
            whirr.playOnAwake = true;
            whirr.volume = 0.35f;
            whirr.spatialBlend = 0;
            // The whirr is a looped click, disabled like the animator; the weapon reaches both
            // through `spinBarrel`.
            whirr.setEnabled(false);
            out.spinBarrel = &cluster;
            break;
        }
        case Model::RocketLauncher: {
            // Warhead and nose share this parent, so one object stands for the loaded rocket. The
            // warhead spans z 0.54 to 0.74 in the model and so sticks out of the tube, which ends
            // at 0.555.
            GameObject& rocket = point(s, model, "Rocket", {0, -0.06f, 0.6f});
            addPart(s, rocket,
                    {"Warhead", P::Capsule, {0, 0, 0.04f}, {0.085f, 0.085f, 0.2f}, F::Olive});
            addPart(s, rocket, {"Nose", P::Sphere, {0, 0, 0.13f}, {0.04f, 0.04f, 0.06f}, F::Steel});
            out.rocket = &rocket;
            break;
        }
        case Model::Shotgun: {
            Part hand{
                "Hand Shell", P::Cylinder, {0.03f, -0.09f, 0.06f}, {0.02f, 0.02f, 0.065f}, F::Red};
            // Has the size of the pooled shotgun shell, and is inactive until a reload shows it.
            out.handShell = &addPart(s, model, hand).gameObject();
            out.handShell->setActive(false);
            break;
        }
        case Model::BattleRifle: {
            // A little above the middle of the receiver, where the empty clip leaves the rifle.
            out.clipPos = &point(s, model, "Clip Port", {0, 0.01f, 0.02f});
            GameObject& clip = s.createTemplate("Spent Clip");
            // The body has to exist before setUpSpentShell runs, which sets the angular drag on
            // the body it finds and does nothing about it otherwise.
            clip.addComponent<Rigidbody>().setMass(0.02f);
            clip.addComponent<BoxCollider>().setSize({0.012f, 0.01f, 0.06f});
            setUpSpentShell(s, clip);  // thrown out beside the player's capsule
            addPart(s, clip, {"Strip", P::Box, {}, {0.012f, 0.01f, 0.06f}, F::Steel});
            out.clipTemplate = &clip;
            break;
        }
        default:
            break;
    }
}

/// The flashlight under the barrel: the beam follows `lightBase`, the cone shows it.
void addFlashlight(Scene& s, GameObject& model, WeaponModelParts& out) {
    // The position is fixed for every kind and fits the shotgun's "Light Body"; another weapon
    // given a flashlight would get the beam at this same place.
    GameObject& base = point(s, model, "Light Base", {0.03f, -0.05f, 0.3f});
    out.lightBase = &base;
    GameObject& cone = point(s, base, "Light Cone", {0, 0, 0.35f});
    cone.transform().setLocalRotation(Quat::euler(90, 0, 0));
    // A cylinder is two units high, so 0.32 makes the beam 0.64 long. Centred at z 0.35, it starts
    // 0.03 ahead of the base.
    cone.transform().setLocalScale({0.12f, 0.32f, 0.12f});
    auto& cr = cone.addComponent<MeshRenderer>(P::Cylinder);
    cr.material().blend = BlendMode::Additive;
    cr.material().lit = false;
    cr.material().color = {1, 0.95f, 0.8f, 0.05f};
    cr.shadowCasting = ShadowCasting::Off;
    // Cone, spot and glow all start disabled, and `out` hands each over separately, so switching
    // the light on means enabling all three.
    cr.setEnabled(false);
    out.lightCone = &cr;
    auto& spot = point(s, base, "Spot", {}).addComponent<Light>();
    spot.type = LightType::Spot;
    spot.spotAngle = 40;
    spot.range = 25;
    spot.intensity = 1.6f;
    spot.color = {1, 0.96f, 0.85f, 1};
    spot.setEnabled(false);
    out.spot = &spot;
    // A short-range light that brightens what is right around the lamp, which the forward spot
    // leaves dark.
    auto& glow = point(s, base, "Glow", {0, 0, 0.08f}).addComponent<Light>();
    glow.type = LightType::Point;
    glow.range = 0.6f;
    glow.intensity = 0.8f;
    glow.setEnabled(false);
    out.point = &glow;
}

}  // namespace

// Returns pointers to objects that belong to the scene; members for features the weapon lacks keep
// their defaults. `hipPose` is in the pitching child's units, as kSightOffset is.
WeaponModelParts buildWeaponModel(Scene& s, GameObject& weapon, const WeaponDef& def,
                                  const Vec3& hipPose) {
    WeaponModelParts out;
    const Layout layout = layoutOf(def.model);
    // Pose and offset are scaled to metres, then the relief and muzzle, already in metres, are
    // added. For a pistol whose pose cancels kSightOffset this leaves (0, -0.024, 0.645). The 0.11
    // for the dual pistols repeats kApart in addSpecialParts and must change with it.
    out.muzzleFromEye =
        (hipPose + kSightOffset) * kPoseScale + Vec3{0, 0, layout.relief} +
        (def.model == Model::DualPistol ? layout.muzzle + Vec3{0.11f, 0, 0} : layout.muzzle);
    // The clips of weaponController find these children by name, so the names and the nesting of
    // Sprint, Mesh and Model are part of the animation's contract.
    GameObject& sprint = s.create(std::string(kSprintPart), &weapon);
    GameObject& mesh = s.create("Mesh", &sprint);
    // Divided by kPoseScale because this position is in the weapon's units, while the relief is in
    // metres.
    mesh.transform().setLocalPosition(kSightOffset + Vec3{0, 0, layout.relief / kPoseScale});
    out.mesh = &mesh;
    GameObject& model = s.create(std::string(kModelPart), &mesh);
    // Cancels the pose scale, so the part tables and the points below can be written in metres.
    model.transform().setLocalScale(Vec3::one() * (1 / kPoseScale));
    addParts(s, model, layout.parts);
    addSpecialParts(s, model, def, out);
    // Hands need the chain of transforms and the muzzle distance, but no shot origin, shells or
    // flashlight.
    if (def.model == Model::Hands) return out;
    // Weapons that shoot get the full muzzle set; unarmed ones and those with a melee swing delay
    // get just the shot origin.
    if (!def.unarmed && def.meleeSwingDelay == 0) {
        addMuzzle(s, model, layout.muzzle, def, out);
        if (def.model == Model::DualPistol) {
            // Flash and shot origin start at the right pistol. The light and the smokes stay where
            // addMuzzle put them, midway between the two.
            out.muzzleFlash->transform().setLocalPosition(out.rightMuzzle);
            out.shotOrigin->transform().setLocalPosition(out.rightMuzzle);
        }
    } else {
        out.shotOrigin = &point(s, model, "Shot Origin", layout.muzzle);
    }
    if (def.shell) {
        // `rightShell` was filled by addSpecialParts, another reason for that call to come first.
        const Vec3 at = def.model == Model::DualPistol ? out.rightShell : layout.eject;
        out.shellEject = &point(s, model, "Shell Eject", at);
        out.shellEject->transform().setLocalRotation(Quat::euler(0, 90, 0));  // out to the right
    }
    if (def.flashlight) addFlashlight(s, model, out);
    return out;
}

}  // namespace content::rig
