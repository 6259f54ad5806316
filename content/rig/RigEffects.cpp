/*
 * Builds the particle effects, bullet marks and sounds of weapon hits and stores them in the
 * fields of a WeaponEffects. A table row describes a burst, burst() turns it into a particle
 * system, and effect() groups several under one object for a surface. The systems do not start by
 * themselves: they wait under a common root for the impact code to emit from them. The stored
 * pointers refer to objects of the scene, so they hold only as long as those objects exist.
 */
#include "content/rig/RigEffects.h"

#include <string>

#include "combat/WeaponEffects.h"
#include "content/audio/SynthClips.h"
#include "content/rig/RigPool.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace content::rig {

namespace {

using namespace engine;
using PS = ParticleSystem;

/// One burst of a hit: `count` particles a hit, thrown at `speed` m/s, lasting `life` s.
struct Burst {
    const char* name;
    int count;
    float speed;
    float life;
    // Like speed and life, the upper end of a range; burst() sets the lower end.
    float size;
    Color color;
    // Scales gravity: 1 falls normally, 0 hangs in the air and a negative value rises, as dust and
    // smoke do.
    float gravity;
    BlendMode blend = BlendMode::Transparent;
};

PS& burst(Scene& s, GameObject& parent, const Burst& b) {
    GameObject& g = s.create(b.name, &parent);
    auto& ps = g.addComponent<PS>();
    // Neither starting on wake nor looping, so nothing shows until a hit asks for it.
    ps.playOnAwake = false;
    ps.looping = false;
    // In world space, particles already thrown stay where they are when the shared effect object
    // moves to the next hit.
    ps.simulationSpace = PS::SimulationSpace::World;
    ps.rateOverTime = float(b.count);  // the impact code emits this many a hit
    // Spreads each value below its maximum so that particles differ: stone chips live 0.36 to 0.6
    // s, fly at 1.2 to 3 m/s and measure 0.012 to 0.02.
    ps.startLifetime = {b.life * 0.6f, b.life};
    ps.startSpeed = {b.speed * 0.4f, b.speed};
    ps.startSize = {b.size * 0.6f, b.size};
    ps.startColor = b.color;
    ps.gravityModifier = b.gravity;
    ps.drag = 1.5f;
    ps.shape = PS::Shape::Sphere;
    ps.shapeRadius = 0.02f;
    ps.colorOverLifetime = true;
    // Bounds the particles alive at once when hits overlap: 50 hits' worth of stone chips at 6
    // each.
    ps.maxParticles = 300;
    ps.material().blend = b.blend;
    // Additive particles, such as sparks and fire, glow by themselves and stay bright in the dark;
    // the others take the scene's light.
    ps.material().lit = b.blend != BlendMode::Additive;
    return ps;
}

GameObject& effect(Scene& s, GameObject& root, const char* name,
                   std::initializer_list<Burst> bursts) {
    // This object has no particles of its own; they sit on its children, so whoever plays the
    // effect must go through those.
    GameObject& g = s.create(name, &root);
    for (const Burst& b : bursts)
        burst(s, g, b);
    return g;
}

}  // namespace

void fillWeaponEffects(Scene& s, game::WeaponEffects& fx) {
    GameObject& root = s.create("Impact Effects");
    const Color dust{0.55f, 0.5f, 0.42f, 0.6f}, chips{0.35f, 0.33f, 0.3f, 1};
    // Row order: name, count, speed, life, size, colour, gravity, blend. The stone dust is 3
    // particles of up to 0.6 m/s that drift slightly upward.
    fx.stoneImpact = &effect(s, root, "Stone Impact",
                             {{"Chips", 6, 3, 0.6f, 0.02f, chips, 1},
                              {"Dust", 3, 0.6f, 1.2f, 0.12f, {0.62f, 0.6f, 0.56f, 0.5f}, -0.02f}});
    fx.dirtImpact = &effect(s, root, "Dirt Impact",
                            {{"Clods", 6, 2.5f, 0.6f, 0.025f, {0.3f, 0.22f, 0.14f, 1}, 1},
                             {"Dust", 4, 0.8f, 1.4f, 0.15f, dust, -0.02f}});
    fx.woodImpact = &effect(s, root, "Wood Impact",
                            {{"Splinters", 7, 3, 0.7f, 0.02f, {0.6f, 0.42f, 0.24f, 1}, 1},
                             {"Dust", 2, 0.5f, 1, 0.1f, {0.6f, 0.5f, 0.38f, 0.4f}, -0.02f}});
    fx.metalImpact =
        &effect(s, root, "Metal Impact",
                {{"Sparks", 8, 5, 0.25f, 0.015f, {1, 0.75f, 0.35f, 1}, 0.8f, BlendMode::Additive},
                 {"Smoke", 2, 0.4f, 0.8f, 0.08f, {0.5f, 0.5f, 0.5f, 0.4f}, -0.02f}});
    fx.glassImpact = &effect(s, root, "Glass Impact",
                             {{"Shards", 8, 2.5f, 0.8f, 0.02f, {0.75f, 0.88f, 0.95f, 0.8f}, 1}});
    fx.waterImpact = &effect(s, root, "Water Impact",
                             {{"Splash", 10, 2.5f, 0.7f, 0.05f, {0.8f, 0.9f, 1, 0.7f}, 1},
                              {"Mist", 3, 0.4f, 0.8f, 0.15f, {0.9f, 0.95f, 1, 0.35f}, 0}});
    fx.fleshImpact = &effect(s, root, "Flesh Impact",
                             {{"Blood", 8, 1.8f, 0.5f, 0.04f, {0.45f, 0.02f, 0.02f, 1}, 1}});
    // The shared explosion that hits, blasts and wrecks move and burst.
    fx.explosion = &effect(
        s, root, "Explosion",
        {{"Fire", 40, 6, 0.6f, 0.35f, {1, 0.55f, 0.15f, 1}, -0.1f, BlendMode::Additive},
         {"Debris", 20, 8, 1.2f, 0.05f, {0.3f, 0.28f, 0.25f, 1}, 1.5f}});

    // Tracers: one fast streak a pellet, thrown along the shot by the impact code.
    PS& tracer = burst(
        s, root, {"Tracers", 1, 320, 0.09f, 0.018f, {1, 0.85f, 0.5f, 1}, 0, BlendMode::Additive});
    // Replaces the range burst() set, 128 to 320 m/s, so that streaks fly at one speed. With no
    // drag or gravity, a life of up to 0.09 s carries them at most about 29 m.
    tracer.startSpeed = {320, 320};
    tracer.shapeRadius = 0;
    // Streaks start exactly at the emitter, not scattered over a small sphere.
    tracer.shape = PS::Shape::Point;
    tracer.drag = 0;
    tracer.renderMode = PS::RenderMode::Stretched;
    tracer.velocityScale = 0.04f;
    tracer.colorOverLifetime = false;
    // The player and the NPCs share one system, so a change to it shows on the shots of both.
    fx.playerTracerParticles = &tracer;
    fx.npcTracerParticles = &tracer;
    fx.bubbleParticles =
        &burst(s, root, {"Bubbles", 6, 0.5f, 1.5f, 0.03f, {0.85f, 0.95f, 1, 0.6f}, -0.3f});

    // Every surface gets a copy of the same one-entry list, so bullet and melee marks look alike
    // on all of them.
    const std::vector<int> marks{kPoolMark};
    for (std::vector<int>* ids :
         {&fx.dirtMarksID, &fx.metalMarksID, &fx.woodMarksID, &fx.glassMarksID, &fx.stoneMarksID,
          &fx.dirtMarksMeleeID, &fx.metalMarksMeleeID, &fx.woodMarksMeleeID})
        *ids = marks;

    // Hit sounds: the footstep thuds of the surface, heavier for a melee hit.
    audio::SynthClips clips(s.engine().resources());
    // Gathers three variants from `first` on: 4 gives 4, 5 and 6 for bullets, 7 gives 7, 8 and 9
    // for melee, so the two sets do not overlap.
    auto hits = [&](synth::Surface surface, int first) {
        game::WeaponEffects::Clips out;
        for (int v = first; v < first + 3; ++v)
            out.push_back(clips.get("footstep", synth::footstep, surface, v));
        return out;
    };
    using synth::Surface;
    fx.defaultImpactSounds = hits(Surface::Dirt, 4);
    fx.stoneImpactSounds = hits(Surface::Concrete, 4);
    fx.metalImpactSounds = hits(Surface::Metal, 4);
    fx.woodImpactSounds = hits(Surface::Wood, 4);
    fx.waterImpactSounds = hits(Surface::Water, 4);
    // Glass has a single chime in place of three footstep variants.
    fx.glassImpactSounds = {clips.get("chime", synth::chime, 3)};
    // Flesh borrows the grass thud, here and for melee hits.
    fx.fleshImpactSounds = hits(Surface::Grass, 4);
    fx.defaultImpactSoundsMelee = hits(Surface::Dirt, 7);
    fx.stoneImpactSoundsMelee = hits(Surface::Concrete, 7);
    fx.metalImpactSoundsMelee = hits(Surface::Metal, 7);
    fx.woodImpactSoundsMelee = hits(Surface::Wood, 7);
    fx.fleshImpactSoundsMelee = hits(Surface::Grass, 7);
}

}  // namespace content::rig
