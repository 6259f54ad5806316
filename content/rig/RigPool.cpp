#include "content/rig/RigPool.h"

#include <string>

#include "combat/AmmoPickup.h"
#include "combat/ArrowObject.h"
#include "combat/BulletCasing_Destroyer.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/FadeOutDecals.h"
#include "combat/GrenadeObject.h"
#include "combat/Projectile.h"
#include "combat/ShellEjection.h"
#include "combat/TempAudioTimer.h"
#include "combat/YoltObjectPool.h"
#include "combat/grenadierSlug.h"
#include "combat/rocket.h"
#include "content/audio/SynthClips.h"
#include "content/props/Props.h"
#include "content/rig/RigAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mat4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::rig {

namespace {

using namespace engine;

constexpr Vec3 kIdlePlace{0, -100, 0};  ///< m: idle copies wait far below the ground
constexpr Color kBrass{0.78f, 0.6f, 0.26f, 1};
constexpr Color kRedHull{0.6f, 0.12f, 0.08f, 1};
constexpr Color kOlive{0.3f, 0.33f, 0.2f, 1};
constexpr Color kSteel{0.25f, 0.26f, 0.28f, 1};
constexpr Color kMarkColor{0.05f, 0.045f, 0.04f, 1};
constexpr float kMarkSize = 0.07f;  ///< m across

MeshRenderer& look(GameObject& g, PrimitiveType type, const Color& c) {
    auto& mr = g.addComponent<MeshRenderer>(type);
    mr.material().color = c;
    mr.shadowCasting = ShadowCasting::Off;
    return mr;
}

/// A small falling body: its root carries the body and a box of `size`, its child the mesh
/// (a primitive of unit size scaled to `size`).
GameObject& body(Scene& s, const char* name, PrimitiveType type, const Vec3& size, const Color& c,
                 float mass, bool gravity = true) {
    GameObject& g = s.createTemplate(name);
    auto& rb = g.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setUseGravity(gravity);
    g.addComponent<BoxCollider>().setSize(size);
    GameObject& mesh = s.create("Mesh", &g);
    // Cylinders and capsules are two units high along Y; one longer along Z (a rocket, an
    // arrow: nose first along the forward axis) is laid down.
    const bool tall = type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule;
    if (tall && size.z > size.y) {
        mesh.transform().setLocalRotation(Quat::euler(90, 0, 0));
        mesh.transform().setLocalScale({size.x, size.z / 2, size.y});
    } else {
        mesh.transform().setLocalScale({size.x, tall ? size.y / 2 : size.y, size.z});
    }
    look(mesh, type, c);
    return g;
}

GameObject& soundTemplate(Scene& s) {
    GameObject& g = s.createTemplate("PooledSound");
    auto& src = g.addComponent<AudioSource>();
    src.playOnAwake = false;
    src.spatialBlend = 1;
    g.addComponent<game::TempAudioTimer>().aSource = &src;
    return g;
}

GameObject& shellTemplate(Scene& s, const char* name, const Vec3& size, const Color& c,
                          audio::SynthClips& clips) {
    GameObject& g = body(s, name, PrimitiveType::Cylinder, size, c, kShellMass);
    setUpSpentShell(s, g);
    auto& shell = g.addComponent<game::ShellEjection>();
    for (int v = 0; v < 3; ++v)
        shell.shellSounds.push_back(
            clips.get("footstep", synth::footstep, synth::Surface::Metal, v));
    return g;
}

/// The mark: an empty parent the impact code places on the hit, and its first child the
/// decal, which the impact code turns so that its up axis is the surface normal and scales
/// by about a quarter either way: its mesh is a mark-sized square facing +Y.
GameObject& markTemplate(Scene& s) {
    GameObject& g = s.createTemplate("BulletMark");
    GameObject& decal = s.create("Decal", &g);
    auto& mr = decal.addComponent<MeshRenderer>();
    mr.mesh = Mesh::combine({{.mesh = Mesh::primitive(PrimitiveType::Plane),
                              .transform = Mat4::scale(Vec3::one() * (kMarkSize / 10))}});
    mr.material().color = kMarkColor;
    mr.shadowCasting = ShadowCasting::Off;
    mr.material().blend = BlendMode::Transparent;
    mr.material().texture = dotTexture(32);
    decal.addComponent<game::FadeOutDecals>();
    return g;
}

/// The thrown hand grenade: its fuse (the throwing weapon writes its time) sets off its
/// explosive.
GameObject& grenadeTemplate(Scene& s) {
    GameObject& g =
        body(s, "GrenadeProjectile", PrimitiveType::Sphere, {0.07f, 0.08f, 0.07f}, kOlive, 0.4f);
    g.addComponent<game::ExplosiveObject>().objectPoolIndex = kPoolGrenade;
    g.addComponent<game::GrenadeObject>();
    return g;
}

/// The bow's arrow: it flies, sticks, and is then collected like ammunition, going back to
/// its pool entry. Its mass and forward test go together: the bow's launch (1.5 to 31.5 with
/// the draw) gives it 4 to 79 m/s, and the test reaches past a 30 fps frame of flight at any
/// draw, so that it never passes through what it should strike.
GameObject& arrowTemplate(Scene& s) {
    GameObject& g = body(s, "Arrow", PrimitiveType::Cylinder, {0.01f, 0.01f, 0.7f}, kSteel, 0.4f);
    g.addComponent<game::ArrowObject>().hitCheckDist = 0.7f;
    auto& pickup = g.addComponent<game::AmmoPickup>();
    pickup.objectPoolIndex = kPoolArrow;
    pickup.setEnabled(false);
    return g;
}

/// The burst a rocket or slug leaves: fire and debris thrown out at once, and its bang.
GameObject& blastEffectTemplate(Scene& s, audio::SynthClips& clips) {
    GameObject& g = s.createTemplate("LauncherBlast");
    struct Part {
        const char* name;
        int count;
        float speed, life, size;
        Color color;
        float gravity;
        BlendMode blend;
    } const parts[] = {
        {"Fire", 60, 7, 0.7f, 0.6f, {1, 0.55f, 0.15f, 1}, -0.1f, BlendMode::Additive},
        {"Smoke",
         25,
         2.5f,
         2.2f,
         1.2f,
         {0.25f, 0.24f, 0.22f, 0.7f},
         -0.05f,
         BlendMode::Transparent},
        {"Debris", 30, 9, 1.3f, 0.07f, {0.3f, 0.28f, 0.25f, 1}, 1.5f, BlendMode::Transparent},
    };
    for (const Part& p : parts) {
        auto& ps = s.create(p.name, &g).addComponent<ParticleSystem>();
        ps.looping = false;
        ps.duration = p.life;
        ps.rateOverTime = 0;
        ps.bursts = {{0, p.count}};
        ps.simulationSpace = ParticleSystem::SimulationSpace::World;
        ps.shape = ParticleSystem::Shape::Sphere;
        ps.shapeRadius = 0.3f;
        ps.startLifetime = {p.life * 0.6f, p.life};
        ps.startSpeed = {p.speed * 0.3f, p.speed};
        ps.startSize = {p.size * 0.6f, p.size};
        ps.startColor = p.color;
        ps.gravityModifier = p.gravity;
        ps.drag = 1.5f;
        ps.colorOverLifetime = true;
        ps.material().blend = p.blend;
        ps.material().lit = p.blend != BlendMode::Additive;
    }
    auto& bang = g.addComponent<AudioSource>();
    bang.clip = clips.get("explosion", synth::explosion, 0);
    bang.spatialBlend = 1;
    bang.minDistance = 5;
    return g;
}

/// The scorch a burst leaves on the ground: a dark disc lying flat.
GameObject& craterTemplate(Scene& s) {
    GameObject& g = s.createTemplate("LauncherCrater");
    GameObject& disc = s.create("Scorch", &g);
    disc.transform().setLocalScale({2.4f, 0.01f, 2.4f});
    auto& mr = look(disc, PrimitiveType::Cylinder, {0.08f, 0.07f, 0.06f, 0.85f});
    mr.material().blend = BlendMode::Transparent;
    mr.material().texture = dotTexture(32);
    return g;
}

void launcherRound(GameObject& g) {
    g.addComponent<game::Projectile>();
    // Copies are born idle: a round's launch (sound, timer, push) runs each time it is lent.
    g.setActive(false);
}

/// The rocket: a capsule body that flies on its own push (no gravity), its warhead the second
/// model the action camera shows.
GameObject& rocketTemplate(Scene& s, GameObject& blast, GameObject& crater) {
    GameObject& g =
        body(s, "Rocket", PrimitiveType::Capsule, {0.085f, 0.085f, 0.6f}, kOlive, 2, false);
    GameObject& mesh2 = s.create("Mesh2", &g);
    mesh2.transform().setLocalRotation(Quat::euler(90, 0, 0));
    mesh2.transform().setLocalScale({0.085f, 0.3f, 0.085f});
    look(mesh2, PrimitiveType::Capsule, kSteel);
    mesh2.setActive(false);
    auto& r = g.addComponent<game::rocket>();
    r.objectPoolIndex = kPoolRocket;
    r.Rocket1Model = g.child(0);
    r.Rocket2Model = &mesh2;
    r.explosion = &blast;
    r.GroundDestroyedEffect = &crater;
    launcherRound(g);
    return g;
}

/// The grenade launcher's slug: its own push (kLaunchPush for one 60 Hz step) sends this mass
/// off at about 25 m/s forward and 6 m/s up.
GameObject& slugTemplate(Scene& s, GameObject& blast, GameObject& crater) {
    GameObject& g =
        body(s, "LauncherSlug", PrimitiveType::Sphere, {0.08f, 0.08f, 0.08f}, kOlive, kSlugMass);
    auto& slug = g.addComponent<game::grenadierSlug>();
    slug.objectPoolIndex = kPoolSlug;
    slug.explosion = &blast;
    slug.GroundDestroyedEffect = &crater;
    launcherRound(g);
    return g;
}

GameObject& barrelTemplate(Scene& s) {
    GameObject& g = s.createTemplate("PooledBarrel");
    props::dressBarrel(s, g, kPoolBarrel, 0.9f);
    return g;
}

GameObject& casingTemplate(Scene& s, const char* name, const Vec3& size, const Color& c, float mass,
                           audio::SynthClips& clips) {
    GameObject& g = body(s, name, PrimitiveType::Box, size, c, mass);
    setUpSpentShell(s, g);
    g.addComponent<game::BulletCasing_Destroyer>().shellSounds = {
        clips.get("footstep", synth::footstep, synth::Surface::Metal, 3)};
    return g;
}

}  // namespace

void setUpSpentShell(Scene& s, GameObject& shell) {
    shell.setLayer(game::layer::kShell);
    if (auto* rb = shell.getComponent<Rigidbody>()) rb->setAngularDrag(kShellAngularDrag);
    if (auto* world = s.engine().system<PhysicsWorld>())
        for (int layer : game::layer::kShellPasses)
            world->ignoreLayerCollision(game::layer::kShell, layer);
}

GameObject& addObjectPool(Scene& s) {
    audio::SynthClips clips(s.engine().resources());
    GameObject& blast = blastEffectTemplate(s, clips);
    GameObject& crater = craterTemplate(s);
    GameObject* templates[kPoolEntries] = {
        &soundTemplate(s),
        &shellTemplate(s, "ShellPistol", {0.009f, 0.019f, 0.009f}, kBrass, clips),
        &shellTemplate(s, "ShellRifle", {0.01f, 0.05f, 0.01f}, kBrass, clips),
        &shellTemplate(s, "ShellShotgun", {0.02f, 0.065f, 0.02f}, kRedHull, clips),
        &markTemplate(s),
        &casingTemplate(s, "Casing", {0.01f, 0.01f, 0.03f}, kBrass, 0.01f, clips),
        &casingTemplate(s, "Clip", {0.012f, 0.006f, 0.06f}, kSteel, 0.02f, clips),
        &rocketTemplate(s, blast, crater),
        &slugTemplate(s, blast, crater),
        &grenadeTemplate(s),
        &arrowTemplate(s),
        &barrelTemplate(s),
    };
    GameObject& poolObj = s.create("Object Pool");
    poolObj.transform().setPosition(kIdlePlace);
    auto& pool = poolObj.addComponent<game::YoltObjectPool>();
    pool.objRegistry.resize(kPoolEntries);
    for (int i = 0; i < kPoolEntries; ++i) {
        game::MultiDimensionalPool& e = pool.objRegistry[size_t(i)];
        e.templateObj = templates[i];
        e.poolSize = kPoolSizes[i];
        // What the player shoots and throws passes his capsule; barrels stand in his way.
        e.ignorePlayerCollision = i != kPoolSound && i != kPoolMark && i != kPoolBarrel;
    }
    return poolObj;
}

}  // namespace content::rig
