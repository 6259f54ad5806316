// Particles simulated on the CPU and drawn as camera-facing quads: muzzle flashes, impacts,
// tracers, smoke, blood and explosions. Emits over time and in bursts from a shape, in world
// or local space; code may emit at once and read or rewrite the live particles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderable.h"

namespace engine {

class Random;

/// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
    Vec3 position;
    Vec3 velocity;                ///< scene units per second
    float startLifetime = 1;      ///< s
    float remainingLifetime = 1;  ///< s; the particle dies at 0
    float startSize = 1;          ///< scene units across
    Color startColor = Color::white();
    float rotation = 0;  ///< degrees about the view axis
};

/// A value picked uniformly between min and max for each new particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float pick(Random& random) const;
};

class ParticleSystem : public Behaviour<ParticleSystem, Renderable> {
public:
    static constexpr int kMaxParticlesLimit = 100000;  ///< per system, whatever maxParticles says
    static constexpr float kGravity = 9.81f;  ///< scene units per second squared, downwards

    enum class SimulationSpace { Local, World };
    enum class Shape { Point, Sphere, Hemisphere, Cone, Box };
    enum class RenderMode { Billboard, Stretched };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct Burst {
        float time = 0;  ///< s into each cycle
        int count = 1;
    };

    ParticleSystem() { shadowCasting = ShadowCasting::Off; }

    // Main.
    float duration = 5;  ///< s of one cycle
    bool looping = true;
    bool playOnAwake = true;       ///< starts afresh whenever the component becomes enabled
    float startDelay = 0;          ///< s
    FloatRange startLifetime = 5;  ///< s
    FloatRange startSpeed = 5;     ///< scene units per second
    FloatRange startSize = 1;      ///< scene units
    FloatRange startRotation = 0;  ///< degrees
    Color startColor = Color::white();
    /// When set, each particle's colour is picked between startColor and this.
    bool randomColor = false;
    Color startColor2 = Color::white();
    float gravityModifier = 0;  ///< times kGravity
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    // Emission.
    float rateOverTime = 10;  ///< particles per second while playing
    std::vector<Burst> bursts;

    // Shape, in the object's space; particles leave along +Z (cone, box, point) or outwards.
    Shape shape = Shape::Cone;
    float shapeAngle = 25;  ///< cone half angle, degrees
    float shapeRadius = 1;  ///< cone base, sphere and hemisphere radius, scene units
    Vec3 shapeBoxSize = Vec3::one();

    // Over the lifetime.
    bool colorOverLifetime = false;
    Color endColor{1, 1, 1, 0};  ///< multiplies the start colour at death, faded in linearly
    float endSizeMultiplier = 1;
    float drag = 0;  ///< fraction of speed lost per second

    // Drawing.
    RenderMode renderMode = RenderMode::Billboard;
    float lengthScale = 2;    ///< stretched: length over width
    float velocityScale = 0;  ///< stretched: extra length per unit of speed, s

    static void reflect(Reflector<ParticleSystem>& r);

    void play();
    void stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void pause() { run_.paused = true; }
    void clear();
    /// Emits `count` particles at once, playing or not (up to maxParticles).
    void emit(int count);
    /// Advances the system by `seconds` of game time (update does this every frame).
    void simulate(float seconds);

    bool isPlaying() const { return run_.playing && !run_.paused; }
    bool isEmitting() const { return run_.playing && run_.emitting && !run_.paused; }
    bool isPaused() const { return run_.paused; }
    /// Playing, or particles still alive.
    bool isAlive() const { return run_.playing || !run_.particles.empty(); }
    int particleCount() const { return int(run_.particles.size()); }
    /// Seconds into the current cycle.
    float playbackTime() const { return run_.time; }

    /// Copies the live particles, oldest first; returns how many.
    int getParticles(std::vector<Particle>& out) const;
    /// Into a buffer of `capacity`; returns how many were written.
    int getParticles(Particle* out, int capacity) const;
    /// Replaces the live particles with the first `count` of `in` (dead ones removed).
    void setParticles(const Particle* in, int count);
    void setParticles(const std::vector<Particle>& in) { setParticles(in.data(), int(in.size())); }
    /// Gives the live particle `index` (oldest first) a new velocity; outside the live ones,
    /// or not finite, nothing changes.
    void setParticleVelocity(int index, const Vec3& velocity);

    void onEnable() override;
    void update() override;
    Aabb worldBounds() const override;
    void record(RenderContext& ctx) const override;
    bool castsShadows() const override { return false; }

private:
    /// What runs, as opposed to the designer values; a copy starts stopped and empty.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this = Runtime(); }
        Runtime& operator=(Runtime&&) = default;
        std::vector<Particle> particles;
        bool playing = false, emitting = false, paused = false;
        float time = 0;                       ///< s into the cycle
        float delayLeft = 0;                  ///< s
        double emitCarry = 0;                 ///< fractional particles owed
        Aabb bounds;                          ///< simulation space
        Vec3 lo, hi;                          ///< of the particles' positions, for `bounds`
        float largest = 0;                    ///< start size, for `bounds`
        mutable std::vector<uint32_t> order;  ///< drawing order scratch
    };
    int capacity() const;
    void spawn(int count);
    /// The bounds again, from the particles from `from` on (0: all of them) when the ones
    /// before it are unchanged.
    void refreshBounds(size_t from = 0);
    Vec3 gravityInSpace() const;
    /// What gravity adds to each live particle's velocity over `dt`: the same sums as
    /// gravityInSpace() * dt, reading the rotation (which settles the transform chain) only
    /// where they depend on it.
    Vec3 gravityStep(float dt) const;

    Runtime run_;
};

}  // namespace engine
