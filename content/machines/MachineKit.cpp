/*
 * Assembles tanks, emplaced guns and their effects from primitive shapes, and wires the game
 * scripts on them to the objects just made. buildEffects comes first: the templates it returns are
 * stored by pointer in the tank's gun script, the shell and the emplaced gun. In buildTank the
 * data runs one way, from the root's model to the track offsets, then to turret, barrel and
 * muzzle, and last to the aim, gun, sound, health and wreck scripts that point at those parts.
 * Later steps read what earlier ones set, so the order matters. The returned pointers refer to
 * objects and components of the scene.
 */
#include "content/machines/MachineKit.h"

#include <vector>

#include "content/audio/SynthClips.h"
#include "content/look/ShapePart.h"
#include "content/look/SurfaceTextures.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionScore.h"
#include "content/rig/RigHud.h"
#include "content/soldiers/SoldierModel.h"
#include "enemies/AudioHandlingScript.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyFireScript.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyShellScript.h"
#include "enemies/EnemyTankController.h"
#include "enemies/EnemyTankTurret.h"
#include "enemies/MachineNames.h"
#include "enemies/Turret.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "missions/ScorePoints.h"

namespace content::machines {

namespace {

using namespace engine;
using PS = ParticleSystem;

constexpr Color kTrackColor{0.14f, 0.13f, 0.12f, 1};
constexpr Color kWreckColor{0.09f, 0.08f, 0.07f, 1};
constexpr Color kSteel{0.22f, 0.23f, 0.24f, 1};
constexpr float kTankMass = 8000;     ///< kg
constexpr float kTrackX = 1.85f;      ///< m from the centre line to a track
constexpr float kWheelY = 0.8f;       ///< m above the tank's base, a wheel collider's centre
constexpr float kTrackLength = 4.8f;  ///< m between the first and the last wheel
constexpr float kPadBottom = 0.04f;   ///< m above the ground, a track pad's bottom
constexpr float kShellMass = 10;      ///< kg
// The speed is this impulse over kShellMass, 900 / 10 = 90 m/s, so a change to either constant
// alone also changes the shell's speed and range.
constexpr float kShellImpulse = 900;  ///< N·s: 90 m/s
// Used twice in buildGun, as the gunner's layer and as the bit taken out of the gun's ray mask;
// the two must stay the same layer.
constexpr int kTankGunnerLayer = game::machine::kGunnerLayer;

struct Burst {
    const char* name;
    // The rate is in particles a second. Life, speed and size are upper ends: burst() derives the
    // lower ends from them.
    float rate, life, speed, size;
    Color color;
    float gravity;
    BlendMode blend;
};

PS& burst(Scene& s, GameObject& parent, const Burst& b, bool onAwake) {
    GameObject& g = s.create(b.name, &parent);
    auto& ps = g.addComponent<PS>();
    ps.playOnAwake = onAwake;
    ps.looping = false;
    ps.duration = 0.3f;
    // In world space, particles already emitted stay where they are when the muzzle or wreck they
    // came from moves on.
    ps.simulationSpace = PS::SimulationSpace::World;
    ps.rateOverTime = b.rate;
    ps.startLifetime = {b.life * 0.6f, b.life};
    ps.startSpeed = {b.speed * 0.4f, b.speed};
    ps.startSize = {b.size * 0.6f, b.size};
    ps.startColor = b.color;
    ps.gravityModifier = b.gravity;
    ps.drag = 1;
    ps.shape = PS::Shape::Sphere;
    ps.shapeRadius = 0.3f;
    ps.colorOverLifetime = true;
    ps.maxParticles = 200;
    ps.material().blend = b.blend;
    // Additive puffs are fire and flashes, which glow by themselves; smoke and dust take the
    // scene's light.
    ps.material().lit = b.blend != BlendMode::Additive;
    return ps;
}

// Both puffs play on awake, so a spawned copy needs no call to start them. The sound is spatial
// and keeps full volume within 10 m.
GameObject& explosionTemplate(Scene& s, audio::SynthClips& clips,
                              const std::string& name = "Explosion") {
    GameObject& g = s.createTemplate(name);
    burst(s, g, {"Fireball", 200, 0.7f, 7, 1.6f, {1, 0.55f, 0.15f, 1}, -0.1f, BlendMode::Additive},
          true);
    burst(s, g,
          {"Smoke", 90, 2.5f, 3, 2.6f, {0.2f, 0.19f, 0.18f, 0.7f}, -0.05f, BlendMode::Transparent},
          true);
    auto& a = g.addComponent<AudioSource>();
    a.clip = clips.get("explosion", synth::explosion, 1);
    a.spatialBlend = 1;
    a.minDistance = 10;
    return g;
}

GameObject& smokeTemplate(Scene& s) {
    GameObject& g = s.createTemplate("Ground Smoke");
    burst(s, g, {"Dust", 120, 2, 4, 2, {0.55f, 0.5f, 0.42f, 0.6f}, 0, BlendMode::Transparent},
          true);
    return g;
}

// Takes the explosion template by reference because the shell's script keeps a pointer to it, so
// that template must be built before this one.
GameObject& shellTemplate(Scene& s, GameObject& explosion, audio::SynthClips& clips) {
    GameObject& g = s.createTemplate("Tank Shell");
    g.addComponent<Rigidbody>().setMass(kShellMass);
    g.addComponent<SphereCollider>().setRadius(0.12f);
    auto& shell = g.addComponent<game::EnemyShellScript>();
    shell.ExplosionParticle = &explosion;
    shell.ShellExplosion = clips.get("explosion", synth::explosion, 0);
    shell.TankExplosion = clips.get("explosion", synth::explosion, 2);
    auto& a = g.addComponent<AudioSource>();
    // Silent on spawning: the shell's clips are for its impact, and the script holds them apart
    // from this source.
    a.playOnAwake = false;
    a.spatialBlend = 1;
    a.minDistance = 10;
    // The capsule's long axis is Y; the quarter turn about X lays it along Z, the way the shell
    // flies.
    look::shapePart(s, "Mesh", g, PrimitiveType::Capsule, {}, {0.16f, 0.25f, 0.16f}, kSteel,
                    Quat::euler(90, 0, 0));
    return g;
}

// One flag sets two things: a looping source also starts on awake, while a one-shot source waits
// until a script plays it.
AudioSource& source(GameObject& g, std::shared_ptr<const AudioClip> clip, bool loop) {
    auto& a = g.addComponent<AudioSource>();
    a.clip = std::move(clip);
    a.loop = loop;
    a.playOnAwake = loop;
    a.spatialBlend = 1;
    a.minDistance = 8;
    return a;
}

/// The hull, the turret and its barrel; returns the barrel's muzzle.
GameObject& hullAndTurret(Scene& s, GameObject& body, const TankDef& def, TankParts& t,
                          GameObject*& barrelPivot) {
    const Color dark = def.color * 0.75f;
    look::shapePart(s, "Hull", body, PrimitiveType::Box, {0, 1.2f, 0}, {3.2f, 1.0f, 6}, def.color);
    look::shapePart(s, "Glacis", body, PrimitiveType::Box, {0, 1.05f, 3.15f}, {3.2f, 0.5f, 0.9f},
                    dark, Quat::euler(-35, 0, 0));
    look::shapePart(s, "Engine Deck", body, PrimitiveType::Box, {0, 1.75f, -2.2f},
                    {2.6f, 0.12f, 1.4f}, dark);
    for (float side : {-1.0f, 1.0f})
        look::shapePart(s, "Fender", body, PrimitiveType::Box, {side * kTrackX, 1.72f, 0},
                        {0.72f, 0.06f, 6.2f}, dark);

    // The turret is a pivot without a shape of its own. The aim script turns this object, so the
    // shell, mantlet, cupola and barrel fastened under it swing together.
    GameObject& turret = s.create("Turret", &body);
    turret.transform().setLocalPosition({0, 1.7f, -0.3f});
    t.turret = &turret;
    look::shapePart(s, "Turret Shell", turret, PrimitiveType::Box, {0, 0.42f, 0},
                    {2.3f, 0.85f, 2.9f}, def.color);
    look::shapePart(s, "Mantlet", turret, PrimitiveType::Box, {0, 0.4f, 1.5f}, {1.0f, 0.6f, 0.3f},
                    dark);
    look::shapePart(s, "Cupola", turret, PrimitiveType::Cylinder, {0.55f, 0.95f, -0.5f},
                    {0.7f, 0.14f, 0.7f}, dark);
    // A second pivot, at the barrel's root, for elevation. The tube and brake lie ahead of it
    // along local Z, so tilting it swings the whole barrel about the mantlet. It goes back to
    // buildTank through `barrelPivot`.
    GameObject& barrel = s.create("Barrel", &turret);
    barrel.transform().setLocalPosition({0, 0.42f, 1.7f});
    barrelPivot = &barrel;
    look::shapePart(s, "Barrel Tube", barrel, PrimitiveType::Cylinder, {0, 0, 1.9f},
                    {0.22f, 1.9f, 0.22f}, kSteel, Quat::euler(90, 0, 0));
    look::shapePart(s, "Muzzle Brake", barrel, PrimitiveType::Cylinder, {0, 0, 3.85f},
                    {0.34f, 0.15f, 0.34f}, kSteel, Quat::euler(90, 0, 0));
    // Beyond the brake, so that shells start clear of the barrel. With turret and barrel unturned
    // it is 1.7 + 0.42 = 2.12 m above the tank's base and -0.3 + 1.7 + 4.2 = 5.6 m ahead of its
    // origin.
    GameObject& muzzle = s.create("Muzzle", &barrel);
    muzzle.transform().setLocalPosition({0, 0, 4.2f});
    return muzzle;
}

/// One track: its wheel colliders, wheel models, pads under the wheels and the belt over
/// them, placed for the model's offsets.
void track(Scene& s, GameObject& root, GameObject& body, game::EnemyTankController& drive,
           int wheels, float side, const game::EnemyTankController::Offsets& off) {
    const bool left = side < 0;
    const char* tag = left ? "L" : "R";
    // The three lists get one entry per wheel in the loop below, so the same index means the same
    // wheel in all of them. Keep the three emplace_back calls in step.
    auto& cols = left ? drive.LeftChainCollider : drive.rightChainCollider;
    auto& models = left ? drive.LeftChainWheel : drive.RightChainWheel;
    auto& bones = left ? drive.leftTrackBones : drive.rightTrackBones;
    const float x = side * kTrackX;
    // A pad's parent sits so that the pad rests on the ground under a grounded wheel.
    GameObject& padParent = s.create(std::string("Track Pads ") + tag, &body);
    // Reads drive.wheelRadius, so buildTank has to set it before calling track(); a wrong radius
    // shifts the whole row of pads up or down by the error.
    padParent.transform().setLocalPosition(
        {0, kPadBottom - drive.wheelRadius - off.groundedBone, 0});
    // Seven wheels stand 4.8 / 6 = 0.8 m apart. A single wheel has no gap to divide by, so the
    // spacing is 0 and its pad takes a length of 0.8 m instead.
    const float spacing = wheels > 1 ? kTrackLength / float(wheels - 1) : 0;
    for (int i = 0; i < wheels; ++i) {
        // Counts from the rear: with seven wheels, index 0 is at z -2.4 and index 6 at +2.4.
        const float z = -kTrackLength * 0.5f + spacing * float(i);
        const std::string n = std::string(tag) + std::to_string(i);
        GameObject& c = s.create("Wheel Collider " + n, &root);
        c.transform().setLocalPosition({x, kWheelY, z});
        auto& wc = c.addComponent<WheelCollider>();
        wc.radius = kWheelRadius;
        wc.suspensionDistance = 0.3f;
        // With seven wheels a side, fourteen springs share the 8000 kg, about 571 kg each. Retune
        // the spring and damper when kTankMass or the wheel count changes.
        wc.suspensionSpring = {90000, 9000, 0.5f};
        wc.mass = 60;
        cols.emplace_back(&wc);
        // A cylinder stands along Y, so the turn about Z lays its axle along X. Its X and Z scales
        // are the diameter, its Y scale the thickness.
        GameObject& w = look::shapePart(s, ("Wheel " + n).c_str(), body, PrimitiveType::Cylinder,
                                        {x, kWheelY, z}, {kWheelRadius * 2, 0.2f, kWheelRadius * 2},
                                        {0.2f, 0.2f, 0.19f, 1}, Quat::euler(0, 0, 90));
        // Placed in the wheel's scaled space: 0.6 along the axle is 0.6 * 0.2 = 0.12 m, and a
        // width of 0.4 is 0.4 * 0.9 = 0.36 m.
        look::shapePart(s, "Hub", w, PrimitiveType::Cylinder, {0, 0.6f, 0}, {0.4f, 0.4f, 0.4f},
                        kSteel);
        models.emplace_back(&w);
        // As long as the wheel spacing, so neighbouring pads meet end to end and read as one lower
        // run of track.
        GameObject& pad = look::shapePart(s, ("Track Pad " + n).c_str(), padParent,
                                          PrimitiveType::Box, {x, kWheelY, z},
                                          {0.64f, 0.1f, spacing > 0 ? spacing : 0.8f}, kTrackColor);
        bones.emplace_back(&pad);
    }
    GameObject& belt = look::shapePart(s, left ? "Left Track" : "Right Track", body,
                                       PrimitiveType::Box, {x, kWheelY + kWheelRadius + 0.06f, 0},
                                       {0.64f, 0.08f, kTrackLength + 1.1f}, kTrackColor);
    // The upper run's renderer goes to the drive, which has a texture speed for the tracks. The
    // texture repeats six times along the belt.
    auto& mr = *belt.getComponent<MeshRenderer>();
    mr.material().texture = look::surfaceTexture(s.engine().resources(), look::Pattern::Metal);
    mr.material().textureScale = {1, 6};
    (left ? drive.leftTrack : drive.rightTrack) = &mr;
    // Sprockets stand at z ±2.85, 0.45 m beyond the outer wheels. They are not entered in the
    // drive's lists.
    for (float z : {-1.0f, 1.0f})
        look::shapePart(s, "Sprocket", body, PrimitiveType::Cylinder,
                        {x, kWheelY + 0.1f, z * (kTrackLength * 0.5f + 0.45f)}, {0.7f, 0.18f, 0.7f},
                        kTrackColor, Quat::euler(0, 0, 90));
}

/// The blackened hull and turret, off until the tank is destroyed, with its fire.
GameObject& wreck(Scene& s, GameObject& root, const TankDef& def, game::DestroyTank& d) {
    GameObject& g = s.create(def.name + " Wreck", &root);
    look::shapePart(s, "Hull", g, PrimitiveType::Box, {0, 0.9f, 0}, {3.4f, 1.4f, 6.2f},
                    kWreckColor);
    look::shapePart(s, "Turret", g, PrimitiveType::Box, {0.3f, 2.0f, -0.6f}, {2.3f, 0.8f, 2.9f},
                    kWreckColor, Quat::euler(4, 25, -6));
    look::shapePart(s, "Barrel", g, PrimitiveType::Cylinder, {1.2f, 1.9f, 1.2f},
                    {0.22f, 1.6f, 0.22f}, kWreckColor, Quat::euler(80, 25, 0));
    g.addComponent<BoxCollider>().setSize({3.4f, 2.4f, 6.2f});
    // Centred at half its height of 2.4 m, so the wreck's box stands on the tank's base instead of
    // reaching below it.
    g.getComponent<BoxCollider>()->setCenter({0, 1.2f, 0});
    g.setActive(false);
    d.DestroyBody = &g;
    // The fire is a sibling of the wreck and not its child, so the two can be switched on and off
    // apart. It starts off like the wreck, and its puffs play on awake once it is activated.
    GameObject& fire = s.create(def.name + " Fire", &root);
    fire.transform().setLocalPosition({0, 2, 0});
    PS& flames =
        burst(s, fire,
              {"Flames", 40, 1.2f, 2, 1.2f, {1, 0.45f, 0.1f, 1}, -0.3f, BlendMode::Additive}, true);
    flames.looping = true;
    PS& smoke = burst(
        s, fire, {"Smoke", 25, 4, 2, 2.5f, {0.1f, 0.1f, 0.1f, 0.6f}, -0.2f, BlendMode::Transparent},
        true);
    // burst() makes one-shot puffs, hence the switch to looping. At 25 a second living up to 4 s,
    // about 100 smoke particles exist at once, under burst()'s limit of 200.
    smoke.looping = true;
    fire.setActive(false);
    d.Fire = &fire;
    return g;
}

}  // namespace

Effects buildEffects(Scene& s) {
    audio::SynthClips clips(s.engine().resources());
    Effects fx;
    fx.explosion = &explosionTemplate(s, clips);
    fx.smoke = &smokeTemplate(s);
    // Comes after the explosion, since the shell's script points at that template.
    fx.shell = &shellTemplate(s, *fx.explosion, clips);
    return fx;
}

GameObject& buildExplosion(Scene& s, const std::string& name) {
    audio::SynthClips clips(s.engine().resources());
    return explosionTemplate(s, clips, name);
}

// Creates the root first, then parts, then scripts. `parent` may be null, and so may hud.canvas,
// in which case the tank has no health bar.
TankParts buildTank(Scene& s, const TankDef& def, GameObject* parent, const Effects& fx,
                    const rig::RigHud& hud) {
    TankParts t;
    GameObject& root = s.create(def.name, parent);
    t.root = &root;
    root.setTag(def.tag);
    root.transform().setPositionAndRotation(def.at, Quat::euler(0, def.yaw, 0));
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(kTankMass);
    rb.setAngularDrag(2);
    // The hull's solid box, up to the turret's roof, is the hit box the launchers' blasts
    // reach; its object stands inside it, where the blast's line of sight starts.
    GameObject& hitBox = s.create("Hit Box", &root);
    hitBox.setLayer(game::machine::kTankHitBoxLayer);
    // The box centre is 1.4 + 0.25 = 1.65 m up, so with a height of 1.8 it spans 0.75 to 2.55 m,
    // level with the turret shell's roof. Move the object and the box centre together, or the
    // origin may leave the box.
    hitBox.transform().setLocalPosition({0, 1.4f, 0});
    auto& box = hitBox.addComponent<BoxCollider>();
    box.setSize({3.2f, 1.8f, 6});
    box.setCenter({0, 0.25f, 0});
    GameObject& com = s.create("COM", &root);
    // Below the wheel centres at 0.8 m, which helps to keep the tank from rolling over.
    com.transform().setLocalPosition({0, 0.5f, 0});

    auto& drive = root.addComponent<game::EnemyTankController>();
    t.drive = &drive;
    // modelOf() reads the root, so it comes after the root has its name and tag. The offsets place
    // both the wheels and the track pads.
    const auto off = game::EnemyTankController::offsets(game::EnemyTankController::modelOf(root));
    // The drawn wheel stands its own radius above the contact, whatever the model's offset.
    drive.wheelRadius = kWheelRadius - off.groundedWheel;
    drive.COM = &com;
    drive.maxAccel = 1400;
    drive.MaxSpeed = 32;
    drive.AccelerationSpeed = 1.5f;
    drive.trackTextureSpeed = 0.08f;

    GameObject& body = s.create("Body", &root);
    GameObject* barrel = nullptr;
    // Fills t.turret and `barrel`, which the aim and gun scripts below read.
    GameObject& muzzle = hullAndTurret(s, body, def, t, barrel);
    for (float side : {-1.0f, 1.0f})
        track(s, root, body, drive, def.wheels, side, off);

    auto& aim = root.addComponent<game::EnemyTankTurret>();
    t.aim = &aim;
    aim.rotator = t.turret;
    aim.elevator = barrel;
    aim.turnSpeed = 60;  // 30 degrees a second at 30 frames a second
    aim.minElevation = -5;
    aim.maxElevation = 12;

    auto& gun = root.addComponent<game::EnemyFireScript>();
    t.gun = &gun;
    gun.projectile = fx.shell;
    gun.bulletSpawnPosition = &muzzle;
    gun.Turret = t.turret;
    gun.force = kShellImpulse;
    gun.RecoilForce = 0.6f;
    gun.cooldownCounter = 4;
    gun.groundSmoke = fx.smoke;
    // Fastened to the muzzle so that it follows the barrel, and not played on awake, so there is
    // no flash when the tank appears.
    gun.fireSmoke = &burst(
        s, muzzle,
        {"Muzzle Flash", 300, 0.25f, 6, 0.9f, {1, 0.75f, 0.35f, 1}, 0, BlendMode::Additive}, false);
    gun.rigid = &rb;

    audio::SynthClips clips(s.engine().resources());
    // The root carries four audio sources, so reach them through these fields: a plain component
    // lookup can't tell them apart. RunningEngine and Brakes have a source but no clip.
    auto& sounds = root.addComponent<game::AudioHandlingScript>();
    sounds.IdleEngine =
        &source(root, clips.get("shot", synth::shot, synth::Weapon::MachineGun), false);
    sounds.RunningEngine = &source(root, nullptr, false);
    sounds.Shoot = &source(root, clips.get("explosion", synth::explosion, 1), false);
    sounds.Brakes = &source(root, nullptr, false);

    auto& health = root.addComponent<game::EnemyHealth>();
    // Without a canvas, health.HealthBar is left as it was. With one, the bar starts full and
    // hidden.
    if (hud.canvas) {
        GameObject& bar = s.create(def.name + " Health", hud.canvas);
        auto& img = bar.addComponent<Image>();
        img.type = ImageType::Filled;
        img.fillAmount = 1;
        bar.setActive(false);
        health.HealthBar = &img;
    }

    auto& d = root.addComponent<game::DestroyTank>();
    t.wreck = &d;
    wreck(s, root, def, d);
    d.OriginalCarBodyParts = {&root};
    GameObject& marker = s.create("HUD", &root);
    auto& m = marker.addComponent<Marker>();
    m.color = {0.95f, 0.25f, 0.15f, 0.9f};
    m.offset = {0, 4, 0};
    d.HUD = &marker;
    return t;
}

// The gun has no parent and stands at the scene's root. The scripts' parts hang from two places:
// what turns is under "Head", while the base, trigger and gunner stay put.
game::Turret& buildGun(Scene& s, const GunDef& def, const Effects& fx) {
    GameObject& g = s.create(def.name);
    g.setTag(def.tag);
    Vec3 to = def.facing - def.at;
    // Dropping the height leaves a pure yaw, so the base stays level. From {0, 0, 10} towards {0,
    // 5, 0} the vector {0, 5, -10} becomes {0, 0, -10}, facing -Z. `facing` must differ from `at`
    // in x or z to give a direction.
    to.y = 0;
    g.transform().setPositionAndRotation(def.at, Quat::lookRotation(to.normalized()));
    // The trigger is on the gun's own object, on the layer that rays pass by.
    g.setLayer(engine::PhysicsWorld::kIgnoreRaycastLayer);
    auto& trigger = g.addComponent<SphereCollider>();
    trigger.setIsTrigger(true);
    trigger.setRadius(def.trigger);
    auto& gun = g.addComponent<game::Turret>();
    gun.range = 15;
    gun.viewAngleLimit = 70;
    // Clears the gunner's bit, so the man crouching at the gun does not stop the gun's own rays.
    gun.layer = engine::PhysicsWorld::kDefaultRaycastLayers & ~(1u << kTankGunnerLayer);
    gun.ExplosionParticle = fx.explosion;
    audio::SynthClips clips(s.engine().resources());
    source(g, clips.get("shot", synth::shot, synth::Weapon::MachineGun), false);

    const Color olive{0.3f, 0.33f, 0.22f, 1};
    GameObject& base = look::shapePart(s, "Base", g, PrimitiveType::Cylinder, {0, 0.3f, 0},
                                       {1.6f, 0.3f, 1.6f}, olive * 0.8f);
    base.addComponent<BoxCollider>();
    GameObject& head = s.create("Head", &g);
    head.transform().setLocalPosition({0, 1.2f, 0});
    gun.partToRotate = &head;
    look::shapePart(s, "Shield", head, PrimitiveType::Box, {0, 0.1f, 0.5f}, {1.6f, 1.1f, 0.08f},
                    olive);
    look::shapePart(s, "Breech", head, PrimitiveType::Box, {0, 0, -0.1f}, {0.4f, 0.35f, 0.9f},
                    kSteel);
    look::shapePart(s, "Barrel", head, PrimitiveType::Cylinder, {0, 0, 1.4f}, {0.14f, 1.1f, 0.14f},
                    kSteel, Quat::euler(90, 0, 0));
    // The script gets this holder object; the particle system is its child "Flash", which does not
    // play on awake.
    GameObject& flash = s.create("Fire Particle", &head);
    flash.transform().setLocalPosition({0, 0, 2.6f});
    gun.FireParticle = &flash;
    burst(s, flash, {"Flash", 250, 0.12f, 4, 0.5f, {1, 0.8f, 0.4f, 1}, 0, BlendMode::Additive},
          false);

    // The gunner crouches behind the shield.
    GameObject& gunner = s.create(def.name + " Gunner", &g);
    gunner.setLayer(kTankGunnerLayer);
    gunner.transform().setLocalPosition({0.4f, 0, -1.2f});
    auto& capsule = gunner.addComponent<CapsuleCollider>();
    // Half the height of 1.8 m, which puts the capsule's foot on the ground.
    capsule.setCenter({0, 0.9f, 0});
    capsule.setHeight(1.8f);
    capsule.setRadius(0.3f);
    gunner.addComponent<game::CharacterStats>();
    soldiers::addBody(s, gunner, soldiers::Side::Enemy);
    return gun;
}

// The score is made first because the level end takes a pointer to it.
void addMission(Scene& s, const rig::RigHud& hud) {
    game::ScorePoints& score = missions::addScore(s, hud);
    score.VehicleDestroyPoints = kVehiclePoints;
    missions::addLevelEnd(s, {}, &score);
}

}  // namespace content::machines
