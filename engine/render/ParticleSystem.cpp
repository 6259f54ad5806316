/*
 * Spawns, ages, moves and draws particles on the CPU. update() passes the frame time to
 * simulate(), which first advances the live particles and then emits new ones through spawn();
 * emit() calls spawn() directly. The running state sits in run_, apart from the settings. Code
 * that adds, moves or removes particles has to finish with refreshBounds(), because worldBounds()
 * relies on the stored box. That box and the particles are in simulation space, so record() and
 * worldBounds() convert local systems to world space when asked.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {

constexpr float kMinDuration = 0.05f;      ///< s; a shorter cycle would spin the emitter
constexpr float kMinLifetime = 1e-3f;      ///< s
constexpr float kMaxConeAngle = 89.9f;     ///< degrees
constexpr float kMinStretchSpeed = 1e-4f;  ///< scene units per second

/// The local box `b` through `m`, as a world box.
Aabb transformBox(const Aabb& b, const Mat4& m) {
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
        float v = 0;
        for (int col = 0; col < 3; ++col)
            v += std::fabs(m.at(row, col)) * b.extents[col];
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    Aabb out;
    out.center = m.transformPoint(b.center);
    out.extents = e;
    return out;
}

}  // namespace

float FloatRange::pick(Random& random) const {
    // Equal ends return without drawing a number, so a constant setting leaves the random sequence
    // where it was.
    return min == max ? min : random.range(min, max);
}

void ParticleSystem::reflect(Reflector<ParticleSystem>& r) {
    r.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("startColor", &ParticleSystem::startColor)
        .method("Play", &ParticleSystem::play)
        .method("Clear", &ParticleSystem::clear);
}

int ParticleSystem::capacity() const {
    // A negative maxParticles counts as 0, which makes spawn() add nothing.
    return std::clamp(maxParticles, 0, kMaxParticlesLimit);
}

void ParticleSystem::play() {
    // Unpausing comes before the early return, so play() on a paused system resumes it with its
    // cycle time, carry and delay intact.
    run_.paused = false;
    if (run_.playing && run_.emitting) return;  // already running: a second play changes nothing
    run_.playing = true;
    run_.emitting = true;
    run_.time = 0;
    run_.emitCarry = 0;
    run_.delayLeft = std::max(startDelay, 0.0f);
}

void ParticleSystem::stop(StopBehavior behavior) {
    // Without the clear, live particles stay in the list and simulate() goes on ageing them until
    // they die.
    run_.playing = false;
    run_.emitting = false;
    run_.paused = false;
    if (behavior == StopBehavior::StopEmittingAndClear) clear();
}

void ParticleSystem::clear() {
    run_.particles.clear();
    refreshBounds();
}

void ParticleSystem::emit(int count) {
    // If the system was empty this is 0, which makes refreshBounds() start over instead of
    // widening an old box.
    const size_t before = run_.particles.size();
    spawn(count);
    // The particles already there keep their place: only the new ones can widen the bounds.
    refreshBounds(before);
}

Vec3 ParticleSystem::gravityInSpace() const {
    const Vec3 g{0, -kGravity * gravityModifier, 0};
    // The inverse rotation expresses world down in the object's axes: for an object rolled 180
    // degrees about Z, gravity points along local +Y.
    return simulationSpace == SimulationSpace::World ? g : transform().rotation().inverse() * g;
}

Vec3 ParticleSystem::gravityStep(float dt) const {
    if (run_.particles.empty()) return Vec3();
    // A zero gravity turned by any rotation is +0 in every part (the zeros' signs cancel out
    // of the product), which is what a local system without gravity adds: no rotation needed.
    if (simulationSpace == SimulationSpace::Local && gravityModifier == 0) return Vec3();
    return gravityInSpace() * dt;
}

void ParticleSystem::spawn(int count) {
    // Requests are cut to the room left: with a capacity of 1000 and 990 alive, asking for 50 adds
    // 10. Lowering maxParticles below the live count makes this negative, and nothing is added.
    count = std::min(count, capacity() - particleCount());
    if (count <= 0) return;
    Random& rng = random();
    const bool world = simulationSpace == SimulationSpace::World;
    // World particles take the object's pose once, at birth, and do not follow it afterwards;
    // local ones are stored untransformed.
    const Mat4 toWorld = world ? transform().localToWorldMatrix() : Mat4();
    const Quat rot = world ? transform().rotation() : Quat();
    // The clamp stays short of 90 degrees, where the tangent grows without bound.
    const float coneSlope = std::tan(std::clamp(shapeAngle, 0.0f, kMaxConeAngle) * mathf::kDeg2Rad);
    const float radius = std::max(shapeRadius, 0.0f);
    for (int i = 0; i < count; ++i) {
        Vec3 pos, dir = Vec3::forward();
        switch (shape) {
            case Shape::Point:
                break;
            case Shape::Sphere:
            case Shape::Hemisphere: {
                pos = rng.insideUnitSphere() * radius;
                dir = pos.normalized();
                // A point at the very centre has no outward direction, so a random one stands in.
                if (dir.sqrLength() == 0) dir = rng.onUnitSphere();
                if (shape == Shape::Hemisphere) {
                    // Mirroring the back half forwards fills the hemisphere without rejecting any
                    // draws.
                    pos.z = std::fabs(pos.z);
                    dir.z = std::fabs(dir.z);
                }
                break;
            }
            case Shape::Cone: {
                // One disc point sets both the place on the base and the tilt: the centre leaves
                // straight ahead and the rim at the full angle. At 45 degrees, c = (1, 0) gives
                // the direction (1, 0, 1) before normalising.
                Vec2 c = rng.insideUnitCircle();
                pos = {c.x * radius, c.y * radius, 0};
                dir = Vec3{c.x * coneSlope, c.y * coneSlope, 1}.normalized();
                break;
            }
            case Shape::Box:
                pos = {(rng.value() - 0.5f) * shapeBoxSize.x, (rng.value() - 0.5f) * shapeBoxSize.y,
                       (rng.value() - 0.5f) * shapeBoxSize.z};
                break;
        }
        Particle p;
        p.velocity = dir * startSpeed.pick(rng);
        // The minimum keeps the division by startLifetime in record() away from zero for spawned
        // particles.
        p.startLifetime = std::max(startLifetime.pick(rng), kMinLifetime);
        p.remainingLifetime = p.startLifetime;
        p.startSize = std::max(startSize.pick(rng), 0.0f);
        p.startColor = randomColor ? Color::lerp(startColor, startColor2, rng.value()) : startColor;
        p.rotation = startRotation.pick(rng);
        p.position = world ? toWorld.transformPoint(pos) : pos;
        // Velocity takes the rotation only, so the object's scale affects where particles start
        // but not how fast they leave.
        if (world) p.velocity = rot * p.velocity;
        run_.particles.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt) || run_.paused) return;
    const Vec3 g = gravityStep(dt);
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity is kept. The floor at 0 makes a long
    // step stop particles instead of reversing them.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    auto& ps = run_.particles;
    // Survivors are packed towards the front in place. kept never passes i, so no unread particle
    // is overwritten, and their order is preserved.
    size_t kept = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        Particle p = ps[i];
        p.remainingLifetime -= dt;
        if (!(p.remainingLifetime > 0)) continue;
        // Velocity is updated before position, so the move below already includes this step's
        // gravity and drag.
        p.velocity = (p.velocity + g) * keep;
        p.position += p.velocity * dt;
        ps[kept++] = p;
    }
    ps.resize(kept);

    // Emission follows the movement loop, so new particles are neither aged nor moved until the
    // next step.
    if (run_.playing && run_.emitting) {
        float left = dt;
        // The delay uses up its share of the step first: 0.04 s of delay in a 0.1 s step leaves
        // 0.06 s for emitting.
        if (run_.delayLeft > 0) {
            float used = std::min(run_.delayLeft, left);
            run_.delayLeft -= used;
            left -= used;
        }
        const float cycle = std::max(duration, kMinDuration);
        const float rate = std::isfinite(rateOverTime) ? std::max(rateOverTime, 0.0f) : 0.0f;
        while (left > 0 && run_.emitting) {
            // Steps are split at the cycle's end. At 4.9 s of a 5 s cycle, 0.3 s runs as 0.1 s
            // here and, when looping, 0.2 s in the next cycle. The burst test includes the start
            // of a span and excludes its end, so a burst on a boundary between spans does not fire
            // twice.
            const float step = std::min(left, cycle - run_.time);
            for (const Burst& b : bursts)
                if (b.time >= run_.time && b.time < run_.time + step) spawn(b.count);
            // Fractions carry over between steps: a rate of 25 over 0.1 s owes 2.5, so 2 are
            // spawned and 0.5 waits, and the next such step spawns 3.
            run_.emitCarry += double(rate) * step;
            const double whole = std::floor(run_.emitCarry);
            run_.emitCarry -= whole;
            // Limited before the cast, since a double beyond the range of int cannot be converted.
            // The whole part has already left the carry, so particles refused by a full system are
            // not owed later.
            spawn(int(std::min(whole, double(kMaxParticlesLimit))));
            run_.time += step;
            left -= step;
            if (run_.time >= cycle) {
                if (looping) {
                    run_.time = 0;
                } else {
                    // Time rests at the cycle's end, where playbackTime() reports it, until play()
                    // resets it.
                    run_.time = cycle;
                    run_.emitting = false;
                }
            }
        }
    }
    // A finished one-shot system counts as playing until its last particle dies.
    if (run_.playing && !run_.emitting && ps.empty()) run_.playing = false;
    refreshBounds();
}

void ParticleSystem::refreshBounds(size_t from) {
    const auto& ps = run_.particles;
    if (ps.empty()) {
        run_.bounds = Aabb();
        return;
    }
    // Starting over seeds the limits from the first particle. Otherwise lo, hi and largest must
    // still describe the particles before from; when from equals the size, the loop adds nothing.
    if (from == 0 || from > ps.size()) {
        run_.lo = run_.hi = ps[0].position;
        run_.largest = 0;
        from = 0;
    }
    for (size_t i = from; i < ps.size(); ++i) {
        run_.lo = Vec3::min(run_.lo, ps[i].position);
        run_.hi = Vec3::max(run_.hi, ps[i].position);
        run_.largest = std::max(run_.largest, ps[i].startSize);
    }
    // A size of 2 with an end multiplier of 3 reaches 3 units. Multipliers below 1 do not shrink
    // this, because young particles are still at full size.
    float reach = run_.largest * 0.5f * std::max(1.0f, endSizeMultiplier);
    if (renderMode == RenderMode::Stretched) reach *= std::max(1.0f, lengthScale);
    run_.bounds = Aabb::fromMinMax(run_.lo, run_.hi);
    run_.bounds.expand(2 * reach);
}

Aabb ParticleSystem::worldBounds() const {
    // An empty system reports a point at the object, since its stored box was reset and says
    // nothing about the position.
    if (run_.particles.empty()) return Aabb(transform().position(), Vec3::zero());
    if (simulationSpace == SimulationSpace::World) return run_.bounds;
    // The local box is transformed on each call, so moving the object needs no refreshBounds().
    return transformBox(run_.bounds, transform().localToWorldMatrix());
}

void ParticleSystem::onEnable() {
    Renderable::onEnable();
    if (playOnAwake) {
        clear();
        // Cleared so that play() does not return early and the delay, cycle time and carry start
        // afresh.
        run_.playing = false;
        play();
    }
}

void ParticleSystem::update() {
    simulate(time().deltaTime());
}

int ParticleSystem::getParticles(std::vector<Particle>& out) const {
    out = run_.particles;
    return particleCount();
}

int ParticleSystem::getParticles(Particle* out, int cap) const {
    if (!out || cap <= 0) return 0;
    int n = std::min(cap, particleCount());
    std::copy(run_.particles.begin(), run_.particles.begin() + n, out);
    return n;
}

void ParticleSystem::setParticleVelocity(int index, const Vec3& velocity) {
    if (index < 0 || index >= particleCount()) return;
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z))
        return;
    run_.particles[size_t(index)].velocity = velocity;  // the bounds follow positions only
}

void ParticleSystem::setParticles(const Particle* in, int count) {
    run_.particles.clear();
    // The limit applies to the entries read, before dead ones are skipped, so dead entries use up
    // places. A null input leaves the system empty.
    count = std::min(count, capacity());
    for (int i = 0; in && i < count; ++i)
        if (in[i].remainingLifetime > 0) run_.particles.push_back(in[i]);
    refreshBounds();
}

void ParticleSystem::record(RenderContext& ctx) const {
    const auto& ps = run_.particles;
    if (ctx.shadowPass() || ps.empty()) return;
    const Material& m = drawMaterial();
    const std::shared_ptr<Texture>& texture = m.texture ? m.texture : ctx.particleTexture();
    // Opaque materials are drawn as transparent ones, which also brings them into the sort below.
    const BlendMode blend = m.blend == BlendMode::Opaque ? BlendMode::Transparent : m.blend;
    const Color tint = m.drawColor();
    const bool local = simulationSpace == SimulationSpace::Local;
    const Mat4 toWorld = local ? transform().localToWorldMatrix() : Mat4();
    const Quat rot = transform().rotation();
    auto worldPos = [&](const Particle& p) {
        return local ? toWorld.transformPoint(p.position) : p.position;
    };

    // Indices are sorted instead of particles, because run_.particles must keep the order that
    // getParticles() and setParticleVelocity() use. The vector is a member so its storage is
    // reused between draws.
    auto& order = run_.order;
    order.resize(ps.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (blend == BlendMode::Transparent) {
        // Farthest first, so that nearer smoke covers farther smoke.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            // Depth is measured along the view direction, not as straight-line distance.
            return Vec3::dot(worldPos(ps[a]) - ctx.position(), ctx.forward()) >
                   Vec3::dot(worldPos(ps[b]) - ctx.position(), ctx.forward());
        });
    }

    WorldDrawList& out = ctx.world();
    out.breakBatch();
    for (uint32_t i : order) {
        const Particle& p = ps[i];
        // Runs from 0 at birth to 1 at death: 2 s left of 5 gives 0.6. With an end multiplier of
        // 3, the size factor is then 1 + 2 * 0.6 = 2.2.
        const float life = mathf::clamp01(1 - p.remainingLifetime / p.startLifetime);
        const float half = p.startSize * mathf::lerpUnclamped(1, endSizeMultiplier, life) * 0.5f;
        if (!(half > 0)) continue;
        Color c = p.startColor * tint;
        if (colorOverLifetime) c = c * Color::lerp(Color::white(), endColor, life);
        const Vec3 at = worldPos(p);
        Vec3 corners[4];
        const Vec3 v = local ? rot * p.velocity : p.velocity;
        const float speed = v.length();
        Vec3 side;
        if (renderMode == RenderMode::Stretched && speed > kMinStretchSpeed) {
            const Vec3 axis = v / speed;
            // Perpendicular to both the flight and the line of sight, so the streak shows its
            // width to the camera. Flight straight along the line of sight gives zero, and the
            // particle falls through to the billboard below.
            side = Vec3::cross(axis, (at - ctx.position()).normalized()).normalized() * half;
            if (side.sqrLength() > 0) {
                // Size 0.5, lengthScale 2, speed 10 and velocityScale 0.1 give 1 + 1 = 2 units,
                // centred on the particle.
                const float len = p.startSize * lengthScale + speed * velocityScale;
                const Vec3 head = at + axis * (len * 0.5f), tail = at - axis * (len * 0.5f);
                corners[0] = head - side;
                corners[1] = head + side;
                corners[2] = tail + side;
                corners[3] = tail - side;
                out.addQuad(texture, corners, {0, 0}, {1, 1}, c, blend);
                continue;
            }
        }
        const float a = p.rotation * mathf::kDeg2Rad;
        const float ca = std::cos(a), sa = std::sin(a);
        // The camera's axes turned by the particle's rotation: at 90 degrees r lies along up and u
        // along minus right. The corners then go round in the same order as the stretched quad's,
        // matching the shared texture coordinates.
        const Vec3 r = (ctx.right() * ca + ctx.up() * sa) * half;
        const Vec3 u = (ctx.up() * ca - ctx.right() * sa) * half;
        corners[0] = at - r + u;
        corners[1] = at + r + u;
        corners[2] = at + r - u;
        corners[3] = at - r - u;
        out.addQuad(texture, corners, {0, 0}, {1, 1}, c, blend);
    }
}

}  // namespace engine
