/*
 * Builds a rig's bullet and melee hit effects from code: particle emitters, synthesised sounds and
 * flat coloured marks. The work is split in two functions that do not call each other: fillImpacts
 * writes into a WeaponEffects, and addImpactPool creates a separate object holding the templates
 * for sounds and marks. They are linked by ImpactPoolEntry alone, since a mark id stored by the
 * first is the registry index filled by the second.
 */
#include "content/rig/RigImpacts.h"

#include <string>

#include "combat/FadeOutDecals.h"
#include "combat/TempAudioTimer.h"
#include "combat/WeaponEffects.h"
#include "combat/YoltObjectPool.h"
#include "content/audio/SynthClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::rig {

namespace {

using namespace engine;
using game::WeaponEffects;
using synth::Surface;

constexpr int kSoundCopies = 16;  ///< positional impact sounds playing at once
constexpr int kMarkCopies = 24;   ///< marks per surface before the oldest is moved

/// One row per impact effect: the field it fills, its colour and how it throws.
struct ImpactDef {
    // A pointer to member, so one loop can fill a different WeaponEffects field from each row.
    Ref<GameObject> WeaponEffects::*field;
    const char* name;
    Color color;
    int count;    ///< particles per hit
    float speed;  ///< m/s
    float gravity;
};

// Row order carries no meaning, because each row names its own target field.
const ImpactDef kImpacts[] = {
    {&WeaponEffects::dirtImpact, "Dirt Impact", {0.45f, 0.35f, 0.25f, 1}, 8, 2.5f, 1},
    {&WeaponEffects::metalImpact, "Metal Impact", {1, 0.85f, 0.5f, 1}, 10, 4, 0.5f},
    {&WeaponEffects::woodImpact, "Wood Impact", {0.6f, 0.45f, 0.3f, 1}, 8, 3, 1},
    {&WeaponEffects::waterImpact, "Water Impact", {0.7f, 0.85f, 1, 0.8f}, 12, 3, 1.5f},
    {&WeaponEffects::glassImpact, "Glass Impact", {0.85f, 0.95f, 1, 0.9f}, 10, 3, 1},
    {&WeaponEffects::fleshImpact, "Flesh Impact", {0.6f, 0.05f, 0.05f, 1}, 8, 2, 1},
    {&WeaponEffects::stoneImpact, "Stone Impact", {0.6f, 0.6f, 0.58f, 1}, 8, 3, 1},
};

// Adds a child emitter that stays quiet until something plays it. Callers may change the returned
// system afterwards, as the tracers do.
ParticleSystem& burst(Scene& s, GameObject& parent, const char* name, Color color, int count,
                      float speed, float gravity) {
    GameObject& g = s.create(name, &parent);
    auto& p = g.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.looping = false;
    // World space leaves particles already in flight where they are when the emitter is moved to
    // another hit.
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
    p.rateOverTime = float(count);  // a hit emits its rate at once
    p.startLifetime = {0.3f, 0.6f};
    p.startSpeed = speed;
    p.startSize = {0.04f, 0.08f};
    p.startColor = color;
    p.gravityModifier = gravity;
    p.shape = ParticleSystem::Shape::Cone;
    p.shapeAngle = 30;
    p.shapeRadius = 0.02f;
    p.colorOverLifetime = true;
    return p;
}

// Makes a top-level, inactive holder; emitters added beneath it stay hidden with it until it is
// activated.
GameObject& effect(Scene& s, const char* name) {
    GameObject& g = s.create(name);
    g.setActive(false);  // shown at its first hit
    return g;
}

void fillSounds(Scene& s, WeaponEffects& w) {
    audio::SynthClips clips(s.engine().resources());
    // Collects three consecutive variants starting at `first`: hits(Surface::Metal, 3) asks for 3,
    // 4 and 5, so metal's melee sounds differ from its bullet sounds 0, 1 and 2. Concrete is
    // shared the same way, with 0 to 2 for default, 3 to 5 for stone and 6 to 8 for default melee.
    auto hits = [&](Surface surface, int first) {
        WeaponEffects::Clips out;
        for (int i = first; i < first + 3; ++i)
            out.push_back(clips.get("footstep", synth::footstep, surface, i));
        return out;
    };
    w.defaultImpactSounds = hits(Surface::Concrete, 0);
    w.metalImpactSounds = hits(Surface::Metal, 0);
    w.woodImpactSounds = hits(Surface::Wood, 0);
    w.waterImpactSounds = hits(Surface::Water, 0);
    w.glassImpactSounds = {clips.get("click", synth::click)};
    // Flesh has no surface of its own here and borrows the dirt footsteps.
    w.fleshImpactSounds = hits(Surface::Dirt, 0);
    w.stoneImpactSounds = hits(Surface::Concrete, 3);
    w.defaultImpactSoundsMelee = hits(Surface::Concrete, 6);
    w.metalImpactSoundsMelee = hits(Surface::Metal, 3);
    w.woodImpactSoundsMelee = hits(Surface::Wood, 3);
    w.fleshImpactSoundsMelee = hits(Surface::Dirt, 3);
    w.stoneImpactSoundsMelee = hits(Surface::Concrete, 3);
}

// Returns the holder, not the decal: the pool registers the parent, and the visible mesh with its
// fade script sits on the child.
GameObject& markTemplate(Scene& s, const char* name, Color color, float size) {
    GameObject& holder = s.createTemplate(name);
    GameObject& decal = s.create("Decal", &holder);
    // The mark's own scale stays 1: placing it grows x and z by up to a quarter of that.
    constexpr float kPlaneSize = 10;  ///< m, the shared plane's side
    auto& mr = decal.addComponent<MeshRenderer>();
    // The size is baked into the mesh instead of the object's scale. A 0.08 m mark scales the 10 m
    // plane by 0.008 in x and z; y stays 1 because the plane is flat.
    mr.mesh =
        Mesh::combine({{.mesh = Mesh::primitive(PrimitiveType::Plane),
                        .transform = Mat4::scale({size / kPlaneSize, 1, size / kPlaneSize})}});
    mr.material().color = color;
    mr.shadowCasting = ShadowCasting::Off;
    decal.addComponent<game::FadeOutDecals>();
    return holder;
}

}  // namespace

void fillImpacts(Scene& s, WeaponEffects& w) {
    for (const ImpactDef& d : kImpacts) {
        GameObject& g = effect(s, d.name);
        burst(s, g, "Sparks", d.color, d.count, d.speed, d.gravity);
        w.*d.field = &g;
    }
    GameObject& boom = effect(s, "Explosion");
    // Negative gravity makes the fire drift upwards while the debris, at 1.5, falls. Both hang
    // under one holder, so activating it shows them together.
    burst(s, boom, "Fire", {1, 0.55f, 0.15f, 1}, 40, 6, -0.1f);
    burst(s, boom, "Debris", {0.3f, 0.28f, 0.25f, 1}, 20, 8, 1.5f);
    w.explosion = &boom;

    // Unlike the impact effects, a tracer's object stays active. It reuses burst and then
    // overrides what does not suit a bullet's streak: a zero cone angle keeps it straight, and 300
    // m/s for 0.1 s carries it about 30 m.
    auto tracer = [&](const char* name) -> ParticleSystem& {
        GameObject& g = s.create(name);
        auto& p = burst(s, g, "Trail", {1, 0.9f, 0.6f, 1}, 1, 300, 0);
        p.renderMode = ParticleSystem::RenderMode::Stretched;
        p.lengthScale = 1;
        p.velocityScale = 0.02f;
        p.startLifetime = 0.1f;
        p.shapeAngle = 0;
        p.colorOverLifetime = false;
        return p;
    };
    w.playerTracerParticles = &tracer("Player Tracers");
    w.npcTracerParticles = &tracer("NPC Tracers");
    GameObject& bubbles = s.create("Bubbles");
    w.bubbleParticles = &burst(s, bubbles, "Bubble Trail", {0.85f, 0.95f, 1, 0.7f}, 10, 1, -0.3f);

    fillSounds(s, w);
    // Each id list holds indices into the registry that addImpactPool fills, so both must keep
    // using the same enum.
    w.dirtMarksID = {kDirtMark};
    w.metalMarksID = {kMetalMark};
    w.woodMarksID = {kWoodMark};
    w.glassMarksID = {kGlassMark};
    w.stoneMarksID = {kStoneMark};
    // The three melee lists receive the same single id, so these surfaces share one mark.
    w.dirtMarksMeleeID = w.metalMarksMeleeID = w.woodMarksMeleeID = {kMeleeMark};
}

void addImpactPool(Scene& s) {
    GameObject& sound = s.createTemplate("Impact Sound");
    auto& src = sound.addComponent<AudioSource>();
    src.playOnAwake = false;
    // Fully positional, so the sound is heard from where the copy is placed.
    src.spatialBlend = 1;
    sound.addComponent<game::TempAudioTimer>();

    struct MarkDef {
        ImpactPoolEntry entry;
        const char* name;
        Color color;
        float size;  ///< m across
    } const marks[] = {
        {kDirtMark, "Dirt Mark", {0.12f, 0.1f, 0.08f, 1}, 0.08f},
        {kMetalMark, "Metal Mark", {0.2f, 0.2f, 0.22f, 1}, 0.05f},
        {kWoodMark, "Wood Mark", {0.18f, 0.12f, 0.07f, 1}, 0.06f},
        {kGlassMark, "Glass Mark", {0.85f, 0.9f, 0.95f, 1}, 0.1f},
        {kStoneMark, "Stone Mark", {0.15f, 0.15f, 0.15f, 1}, 0.06f},
        {kMeleeMark, "Melee Mark", {0.1f, 0.1f, 0.1f, 1}, 0.12f},
    };
    auto& pool = s.create("Object Pool").addComponent<game::YoltObjectPool>();
    // Sized before any entry is indexed. kImpactPoolEntries comes last in the enum, so its value,
    // 7, is the number of entries; a new entry must go before it.
    pool.objRegistry.resize(kImpactPoolEntries);
    pool.objRegistry[kSoundEntry].templateObj = &sound;
    pool.objRegistry[kSoundEntry].poolSize = kSoundCopies;
    for (const MarkDef& m : marks) {
        // The row's own id picks the slot, so the table may be reordered freely. The reference
        // stays valid because the registry is not resized again in this loop.
        auto& e = pool.objRegistry[size_t(m.entry)];
        e.templateObj = &markTemplate(s, m.name, m.color, m.size);
        // Each mark kind has its own allowance, so many hits on metal do not use up the wood
        // marks. Six kinds of 24 plus 16 sounds make 160 copies in total.
        e.poolSize = kMarkCopies;
    }
}

}  // namespace content::rig
