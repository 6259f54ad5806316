/*
 * Builds damageable props out of engine primitives. Each builder makes a root object that carries
 * the layer or tag, the collider, the sound and the gameplay component, and hangs meshes below it
 * where they need a scale of their own. Small helpers supply the textured mesh, the silent audio
 * source and the splinter burst. The behaviour itself lives in the gameplay components; the code
 * here only sets their fields, so those fields must agree with the colliders, clips and children
 * made beside them. A stuck arrow is the exception in that it needs a finished target to attach
 * to.
 */
#include "content/props/Props.h"

#include "combat/AmmoPickup.h"
#include "combat/AppleFall.h"
#include "combat/ArrowObject.h"
#include "combat/BreakableObject.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/MineExplosion.h"
#include "content/audio/SynthClips.h"
#include "content/look/SurfaceTextures.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::props {

namespace {

using namespace engine;

constexpr Color kDrumRed{0.62f, 0.16f, 0.1f, 1};
constexpr Color kDrumBand{0.22f, 0.22f, 0.2f, 1};
constexpr Color kCrateWood{0.6f, 0.45f, 0.27f, 1};
constexpr Color kMineOlive{0.25f, 0.27f, 0.17f, 1};
constexpr Color kPlate{0.4f, 0.4f, 0.36f, 1};
constexpr Color kLanternGlass{1, 0.82f, 0.45f, 1};
constexpr Color kShaft{0.45f, 0.32f, 0.2f, 1};
constexpr uint32_t kBlastLayers =  // everything but the detectors and the rig's lean collider
    PhysicsWorld::kAllLayers & ~(1u << game::layer::kIgnoreRaycast) & ~(1u << game::layer::kLean);

// Alpha is kept and nothing is clamped, so a factor above 1 can push a channel past 1.
Color tinted(const Color& c, float t) {
    return {c.r * t, c.g * t, c.b * t, c.a};
}

MeshRenderer& mesh(GameObject& g, PrimitiveType type, const Color& c, look::Pattern pattern,
                   Scene& s) {
    auto& mr = g.addComponent<MeshRenderer>(type);
    mr.material().color = c;
    mr.material().texture = look::surfaceTexture(s.engine().resources(), pattern);
    return mr;
}

// The source stays silent until something plays it. `clip` may be null, as for the mine, whose
// sounds are held elsewhere.
AudioSource& source(GameObject& g, audio::SynthClips::Clip clip) {
    auto& a = g.addComponent<AudioSource>();
    a.playOnAwake = false;
    a.spatialBlend = 1;
    a.clip = std::move(clip);
    return a;
}

/// A one-off burst the prop fires as it goes: `count` bits of `c` thrown out and falling.
ParticleSystem& splinters(GameObject& g, int count, const Color& c) {
    auto& p = g.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.looping = false;
    p.rateOverTime = float(count);
    p.startLifetime = {0.6f, 1.1f};
    p.startSpeed = {2, 4.5f};
    p.startSize = {0.05f, 0.12f};
    p.startColor = c;
    p.gravityModifier = 1;
    p.shape = ParticleSystem::Shape::Sphere;
    p.shapeRadius = 0.4f;
    // In world space the thrown bits keep their own paths and do not follow the prop if it moves.
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
    return p;
}

}  // namespace

// Position and name are left to the caller, so one routine serves both placed barrels and pool
// copies. It adds components without looking for existing ones, so call it once per object.
void dressBarrel(Scene& s, GameObject& g, int poolIndex, float tint) {
    g.setLayer(game::layer::kProp);
    g.setTag(std::string(game::tag::kMetal));
    auto& col = g.addComponent<CylinderCollider>();
    col.setRadius(kBarrelRadius);
    col.setHeight(kBarrelHeight);
    GameObject& drum = s.create("Drum", &g);
    // The cylinder mesh is 2 tall and 1 across at unit scale, so 0.45 gives the 0.9 height and 0.6
    // the diameter. The scale sits on a child to leave the root, and with it the collider,
    // unscaled.
    drum.transform().setLocalScale({2 * kBarrelRadius, kBarrelHeight / 2, 2 * kBarrelRadius});
    mesh(drum, PrimitiveType::Cylinder, tinted(kDrumRed, tint), look::Pattern::Metal, s);
    for (float y : {-0.25f, 0.25f}) {
        GameObject& band = s.create("Band", &g);
        band.transform().setLocalPosition({0, y, 0});
        // A band is 0.62 across against the drum's 0.6, so it stands 1 cm proud and its side does
        // not flicker against the drum's.
        band.transform().setLocalScale(
            {2 * kBarrelRadius + 0.02f, 0.02f, 2 * kBarrelRadius + 0.02f});
        mesh(band, PrimitiveType::Cylinder, kDrumBand, look::Pattern::Metal, s);
    }
    auto& boom = g.addComponent<game::ExplosiveObject>();
    boom.objectPoolIndex = poolIndex;
    boom.blastMask = kBlastLayers;
    audio::SynthClips clips(s.engine().resources());
    // The remainder picks one of three sounds by pool index: 0 gives 0, 4 gives 1 and 5 gives 2.
    // The index must not be negative, or the remainder could be too.
    boom.aSource = &source(g, clips.get("explosion", synth::explosion, poolIndex % 3));
}

GameObject& barrel(Scene& s, const std::string& name, const Vec3& base, float tint) {
    GameObject& g = s.create(name);
    // The barrel's origin is its centre, so it is lifted by half its height, 0.45, to stand on
    // `base`.
    g.transform().setPosition(base + Vec3{0, kBarrelHeight / 2, 0});
    dressBarrel(s, g, 0, tint);
    return g;
}

GameObject& crate(Scene& s, const std::string& name, const Vec3& base, float tint) {
    GameObject& g = s.create(name);
    g.setLayer(game::layer::kProp);
    g.setTag(std::string(game::tag::kWood));
    g.transform().setPosition(base + Vec3{0, kCrateSize / 2, 0});
    // Here the root itself is scaled, sizing the mesh and collider together. Children inherit that
    // scale, which is why stuckArrow() has to undo it.
    g.transform().setLocalScale(Vec3::one() * kCrateSize);
    g.addComponent<BoxCollider>();
    mesh(g, PrimitiveType::Box, tinted(kCrateWood, tint), look::Pattern::Planks, s);
    splinters(g, 24, kCrateWood);
    audio::SynthClips clips(s.engine().resources());
    source(g, clips.get("footstep", synth::footstep, synth::Surface::Wood, 2));
    g.addComponent<game::BreakableObject>();
    return g;
}

GameObject& mine(Scene& s, const std::string& name, const Vec3& base, float spawnChance) {
    GameObject& g = s.create(name);
    g.setLayer(game::layer::kProp);
    g.setTag(std::string(game::tag::kMetal));
    // Raised a little: it settles on the ground below when it starts.
    g.transform().setPosition(base + Vec3{0, 0.1f, 0});
    auto& col = g.addComponent<CylinderCollider>();
    col.setRadius(0.16f);
    col.setHeight(0.08f);
    GameObject& body = s.create("Charge", &g);
    body.transform().setLocalPosition({0, 0.04f, 0});
    body.transform().setLocalScale({0.32f, 0.04f, 0.32f});
    mesh(body, PrimitiveType::Cylinder, kMineOlive, look::Pattern::Metal, s);
    GameObject& plate = s.create("Plate", &g);
    // The charge is 0.08 tall and spans 0 to 0.08 above the origin. The plate is 0.02 tall, so
    // centring it at 0.09 rests it exactly on top.
    plate.transform().setLocalPosition({0, 0.09f, 0});
    plate.transform().setLocalScale({0.12f, 0.01f, 0.12f});
    mesh(plate, PrimitiveType::Cylinder, kPlate, look::Pattern::Metal, s);
    audio::SynthClips clips(s.engine().resources());
    // The mine has two sounds, so the source starts without a clip and both clips are handed to
    // MineExplosion below.
    source(g, nullptr);
    auto& m = g.addComponent<game::MineExplosion>();
    m.randomSpawnChance = spawnChance;
    m.blastMask = kBlastLayers;
    m.explosionFX = clips.get("explosion", synth::explosion, 2);
    m.beepFx = clips.get("click", synth::click);
    GameObject& detector = s.create("Detector", &g);
    detector.setLayer(game::layer::kIgnoreRaycast);  // shots and blasts pass it
    auto& sphere = detector.addComponent<SphereCollider>();
    sphere.setRadius(kMineDetection);
    sphere.setIsTrigger(true);
    // The same component serves in two roles, told apart by this flag. Only the root's copy
    // receives the spawn chance, blast mask and clips.
    detector.addComponent<game::MineExplosion>().isRadiusCollider = true;
    return g;
}

GameObject& lantern(Scene& s, const std::string& name, const Vec3& centre) {
    GameObject& g = s.create(name);
    g.setLayer(game::layer::kProp);
    g.setTag(std::string(game::tag::kGlass));
    g.transform().setPosition(centre);
    g.addComponent<SphereCollider>().setRadius(kLanternSize / 2);
    auto& rb = g.addComponent<Rigidbody>();
    rb.setMass(1.5f);
    // Gravity is off but the body is not kinematic, so the lantern hangs still and can yet be
    // pushed.
    rb.setUseGravity(false);
    GameObject& glass = s.create("Glass", &g);
    glass.transform().setLocalScale(Vec3::one() * kLanternSize);
    auto& mr = mesh(glass, PrimitiveType::Sphere, kLanternGlass, look::Pattern::Metal, s);
    mr.material().lit = false;  // it glows
    audio::SynthClips clips(s.engine().resources());
    source(g, clips.get("footstep", synth::footstep, synth::Surface::Metal, 1));
    g.addComponent<game::AppleFall>();
    return g;
}

GameObject& stuckArrow(Scene& s, GameObject& target, const Vec3& local, const Vec3& localEuler) {
    GameObject& g = s.create("Stuck Arrow", &target);
    g.setTag(std::string(game::tag::kUsable));
    g.transform().setLocalPosition(local);
    g.transform().setLocalEulerAngles(localEuler);
    // The target is scaled: the arrow keeps its own size in the world.
    const Vec3 ts = target.transform().localScale();
    // On a target scaled by 2 the arrow gets 0.5, and 2 * 0.5 = 1. Only the target's own scale is
    // undone, not that of its parents, and no axis of it may be zero. `local` stays in the
    // target's scaled units.
    g.transform().setLocalScale({1 / ts.x, 1 / ts.y, 1 / ts.z});
    auto& rb = g.addComponent<Rigidbody>();
    rb.setMass(0.05f);
    // A kinematic body takes no gravity, so the arrow stays where it is placed.
    rb.setIsKinematic(true);
    auto& box = g.addComponent<BoxCollider>();
    box.setSize({0.04f, 0.04f, 0.7f});
    box.setIsTrigger(true);
    GameObject& shaft = s.create("Shaft", &g);
    // The cylinder's length runs along Y, so it is turned onto Z, the arrow's long axis. Its 0.35
    // scale gives 0.7, the length of the box above.
    shaft.transform().setLocalRotation(Quat::euler(90, 0, 0));
    shaft.transform().setLocalScale({0.015f, 0.35f, 0.015f});
    auto& mr = shaft.addComponent<MeshRenderer>(PrimitiveType::Cylinder);
    mr.material().color = kShaft;
    auto& arrow = g.addComponent<game::ArrowObject>();
    // The arrow never flew, so the state of one that has struck is filled in by hand. The target
    // needs its collider before this call, as `hitCol` is looked up here; crate() adds one.
    arrow.hit = true;
    arrow.hitCol = target.getComponent<Collider>();
    arrow.initialColSize = {0.02f, 0.02f, 0.7f};
    arrow.waitDuration = 1e6f;  // placed: it stays until its crate breaks or it is taken
    g.addComponent<game::AmmoPickup>();
    return g;
}

}  // namespace content::props
