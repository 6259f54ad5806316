/*
 * Draws small white sprites whose shape lives in the alpha channel, fills the player's sound slots
 * with synthesized clips, and builds the animator controller for the camera's bob and tilt. Each
 * sprite is a coverage function: drawn calls it at every pixel centre, and alpha turns the result
 * into a texel. Footstep clips are asked for by surface and take number, so those numbers must
 * differ for sounds meant to differ.
 */
#include "content/rig/RigAssets.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Footsteps.h"
#include "content/audio/SynthClips.h"
#include "engine/audio/Synth.h"

namespace content::rig {

namespace {

using engine::Texture;
using engine::synth::Surface;

constexpr uint32_t kWhite = 0xffffff00u;  ///< white, alpha in the low byte

// Clamps first, so coverage functions may return values below 0 or above 1. The product is
// truncated: 0.5 gives 127, or 0xffffff7f.
uint32_t alpha(float a) {
    return kWhite | uint32_t(std::clamp(a, 0.f, 1.f) * 255);
}

/// Distance from p to the segment from a to b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    // t is where p projects onto the segment, 0 at a and 1 at b; the clamp makes points beyond an
    // end measure to that end. The squared length is the divisor, so a and b must differ.
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.f, 1.f);
    const float dx = px - (ax + vx * t), dy = py - (ay + vy * t);
    return std::sqrt(dx * dx + dy * dy);
}

/// Coverage of a stroke from a to b of half-width w at pixel centre p.
float stroke(float px, float py, float ax, float ay, float bx, float by, float w) {
    // The half pixel centres the fade on the stroke's border: with w = 3, a distance of 2.5 gives
    // 1, 3 gives 0.5 and 3.5 gives 0.
    return std::clamp(w - segmentDistance(px, py, ax, ay, bx, by) + 0.5f, 0.f, 1.f);
}

// cover is a plain function pointer, so the lambdas passed in cannot capture; the texture size
// reaches them as s.
std::shared_ptr<Texture> drawn(int size, float (*cover)(float x, float y, float s)) {
    auto t = std::make_shared<Texture>(size, size, kWhite);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y, alpha(cover(x + 0.5f, y + 0.5f, float(size))));
    return t;
}

using engine::synth::footstep;

game::Footsteps::Clips steps(audio::SynthClips& clips, Surface s, int first) {
    return {clips.get("footstep", footstep, s, first),
            clips.get("footstep", footstep, s, first + 1),
            clips.get("footstep", footstep, s, first + 2)};
}

}  // namespace

std::shared_ptr<Texture> dotTexture(int size) {
    return drawn(size, [](float x, float y, float s) {
        const float r = s / 2, dx = x - r, dy = y - r;
        return r - std::sqrt(dx * dx + dy * dy);
    });
}

std::shared_ptr<Texture> crosshairTexture() {
    return drawn(64, [](float x, float y, float s) {
        const float c = s / 2, dx = x - c, dy = y - c;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Opaque from 16.5 to 19.5 pixels from the centre, fading to nothing at 15.5 and 20.5.
        const float ring = 2.5f - std::abs(d - 18);
        const bool gap = std::abs(dx) < 4 || std::abs(dy) < 4;  // four gaps in the ring
        const float centre = 2.5f - d;
        // The gap clears the ring alone; the centre dot lies inside the gap and has to survive it.
        return std::max(gap ? 0.f : ring, centre);
    });
}

std::shared_ptr<Texture> hitMarkerTexture() {
    return drawn(64, [](float x, float y, float) {
        float a = 0;
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
                a = std::max(
                    a, stroke(x, y, 32 + sx * 10, 32 + sy * 10, 32 + sx * 24, 32 + sy * 24, 2));
        return a;
    });
}

std::shared_ptr<Texture> starTexture() {
    return drawn(64, [](float x, float y, float s) {
        // Ten corners alternating between the outer and the inner radius; inside by the
        // crossing rule, edges softened by the distance to the nearest side.
        constexpr int kCorners = 10;
        const float c = s / 2, outer = s * 0.48f, inner = outer * 0.4f;
        float vx[kCorners], vy[kCorners];
        for (int i = 0; i < kCorners; ++i) {
            // Steps of 36 degrees from the top point: even corners are tips at 30.72 pixels, odd
            // ones notches at 12.29.
            const float r = i % 2 ? inner : outer, a = float(i) * 3.14159265f / 5;
            vx[i] = c + r * std::sin(a);
            // With s = 64 the tips span y = 3.84 to 59.41, nearly centred, where they would
            // otherwise span 1.28 to 56.85.
            vy[i] = c - r * std::cos(a) + s * 0.04f;  // the star's middle sits low in its box
        }
        bool inside = false;
        float edge = s;
        for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
            // The first test passes only when the two ends lie on different sides of y, so the
            // division does not see equal heights.
            if ((vy[i] > y) != (vy[j] > y) &&
                x < vx[i] + (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]))
                inside = !inside;
            edge = std::min(edge, segmentDistance(x, y, vx[i], vy[i], vx[j], vy[j]));
        }
        // Both branches give 0.5 on the outline, so the fade runs unbroken across it over one
        // pixel.
        return inside ? std::min(1.f, edge + 0.5f) : std::max(0.f, 0.5f - edge);
    });
}

std::shared_ptr<Texture> runIcon() {
    return drawn(64, [](float x, float y, float) {
        float a = 0;
        for (float off : {-12.f, 8.f})
            a = std::max({a, stroke(x, y, 20 + off, 16, 36 + off, 32, 3),
                          stroke(x, y, 36 + off, 32, 20 + off, 48, 3)});
        return a;
    });
}

std::shared_ptr<Texture> walkIcon() {
    return drawn(64, [](float x, float y, float) {
        return std::max(stroke(x, y, 24, 16, 40, 32, 3), stroke(x, y, 40, 32, 24, 48, 3));
    });
}

// Takes on one surface are split up so that lists do not share them: concrete uses 0 to 2 for
// stone, 3 to 5 for gravel, 6 to 8 as the default, 9 for landing, and 12 for the jump in
// fillPlayerSounds. Keep new ranges clear of these.
void fillFootsteps(game::Footsteps& f, audio::SynthClips& clips) {
    auto take = [&](Surface s, int first) { return steps(clips, s, first); };
    auto land = [&](Surface s) { return clips.get("footstep", footstep, s, 9); };
    f.grassSteps = take(Surface::Grass, 0);
    f.stoneSteps = take(Surface::Concrete, 0);
    f.gravelSteps = take(Surface::Concrete, 3);  // gravel: other takes of hard ground
    f.woodSteps = take(Surface::Wood, 0);
    f.sandSteps = take(Surface::Dirt, 3);  // sand: other takes of soft ground
    f.metalSteps = take(Surface::Metal, 0);
    f.dirtSteps = take(Surface::Dirt, 0);
    f.defaultSteps = take(Surface::Concrete, 6);
    f.waterSounds = take(Surface::Water, 0);
    f.climbSounds = take(Surface::Metal, 3);
    f.proneSteps = take(Surface::Grass, 3);
    f.proneStepVol = 0.6f;
    f.dirtLand = land(Surface::Dirt);
    f.metalLand = land(Surface::Metal);
    f.woodLand = land(Surface::Wood);
    f.stoneLand = land(Surface::Concrete);
    f.waterLand = land(Surface::Water);
}

void fillPlayerSounds(game::FPSPlayer& p, audio::SynthClips& clips) {
    namespace synth = engine::synth;
    auto cue = [&](int i) { return clips.get("cue", synth::voiceCue, i); };
    p.painLittle = cue(1);
    p.painBig = cue(2);
    p.painDrown = cue(3);
    p.die = cue(4);
    p.dieDrown = cue(5);
    p.jumpfx = clips.get("footstep", footstep, Surface::Concrete, 12);
    p.hitMarker = clips.get("click", synth::click);
    p.catchBreath = cue(6);
    p.enterBulletTimeFx = clips.get("chime", synth::chime, 2);
    p.exitBulletTimeFx = clips.get("chime", synth::chime, 0);
}

std::shared_ptr<const engine::AnimatorController> cameraController() {
    using engine::AnimationClip;
    using engine::ConditionMode;
    using engine::Curve;
    using engine::CurveKey;
    namespace anim = game::anim;
    constexpr const char* kAnims = "CamAndWeapAnims";

    // A walking cycle: the camera dips at each footfall and sways from side to side.
    auto bob = [&](const char* name, float cycle, float dip, float sway) {
        auto c = std::make_shared<AnimationClip>(name, cycle, engine::WrapMode::Loop);
        // For the walk q is 0.2 s: the camera is lowest at 0.2 and 0.6 s, swayed one way and then
        // the other. Equal first and last keys let the clip loop without a jump.
        const float q = cycle / 4;
        c->addFieldCurve("", kAnims, "camPosAnim.y",
                         Curve({{0, 0}, {q, -dip}, {2 * q, 0}, {3 * q, -dip}, {cycle, 0}}));
        c->addFieldCurve("", kAnims, "camPosAnim.x",
                         Curve({{0, 0}, {q, sway}, {2 * q, 0}, {3 * q, -sway}, {cycle, 0}}));
        // The step events share the times of the two dips, so sound and motion stay together if
        // the cycle length changes.
        c->addEvent(q, game::method::kFootstepSfx).addEvent(3 * q, game::method::kFootstepSfx);
        return c;
    };
    // Starts and ends at zero, so the cut back to Still needs no fade. The peak is at 30% of the
    // length; the landing reaches 4 degrees at 0.105 s.
    auto tilt = [&](const char* name, float length, float degrees) {
        auto c = std::make_shared<AnimationClip>(name, length, engine::WrapMode::Once);
        c->addFieldCurve("", kAnims, "camAngleAnim.x",
                         Curve({{0, 0}, {length * 0.3f, degrees}, {length, 0}}));
        return c;
    };

    auto ctl = std::make_shared<engine::AnimatorController>("CameraBob");
    ctl->addBool(std::string(anim::kWalking))
        .addBool(std::string(anim::kSprinting))
        .addBool(std::string(anim::kIdle), true);
    ctl->addTrigger(std::string(anim::kCamJump)).addTrigger(std::string(anim::kCamLand));

    engine::AnimatorLayer& base = ctl->addLayer("Bob");
    base.addState("Idle").loop = true;
    base.addState("Walk", bob("CamWalk", 0.8f, 0.025f, 0.012f));
    base.addState("Sprint", bob("CamSprint", 0.55f, 0.04f, 0.02f));
    // These any-state transitions are the base layer's only ones, each testing a single bool, so
    // with all bools cleared the current state simply carries on.
    base.addAnyStateTransition("Walk")
        .when(ConditionMode::If, std::string(anim::kWalking))
        .fade(0.15f);
    base.addAnyStateTransition("Sprint")
        .when(ConditionMode::If, std::string(anim::kSprinting))
        .fade(0.15f);
    base.addAnyStateTransition("Idle")
        .when(ConditionMode::If, std::string(anim::kIdle))
        .fade(0.25f);

    engine::AnimatorLayer& jump = ctl->addLayer("JumpLand");
    jump.addState("Still").loop = true;
    jump.addState("Jump", tilt("CamJumpTilt", 0.3f, -2)).addTransition("Still").exitAt(1).fade(0);
    jump.addState("Land", tilt("CamLandDip", 0.35f, 4)).addTransition("Still").exitAt(1).fade(0);
    jump.addAnyStateTransition("Jump").when(ConditionMode::If, std::string(anim::kCamJump)).fade(0);
    jump.addAnyStateTransition("Land").when(ConditionMode::If, std::string(anim::kCamLand)).fade(0);
    return ctl;
}

}  // namespace content::rig
