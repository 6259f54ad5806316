// The rig's hit leftovers, made in code: one impact effect per surface, the shared explosion,
// the tracer and bubble emitters and the impact sounds on the weapon root's WeaponEffects,
// and the scene's object pool with the positional sounds and a mark per surface.
#pragma once

namespace engine {
class Scene;
}

namespace game {
class WeaponEffects;
}

namespace content::rig {

/// Pool entries of the impact pool: the positional sounds, then a mark per surface.
enum ImpactPoolEntry : int {
    kSoundEntry = 0,
    kDirtMark,
    kMetalMark,
    kWoodMark,
    kGlassMark,
    kStoneMark,
    kMeleeMark,
    kImpactPoolEntries
};

/// Fills `w`'s effect objects (top-level objects of `scene`), emitters, sounds and mark ids.
void fillImpacts(engine::Scene& scene, game::WeaponEffects& w);
/// The scene's object pool with the entries above (a scene has one pool).
void addImpactPool(engine::Scene& scene);

}  // namespace content::rig
