// The object pool of a scene with the player rig: one YoltObjectPool whose registry holds, in
// this order, the positional sounds, the shells, the bullet marks, casings and clips, the
// projectiles and the barrels. Each entry is sized so that nothing still in use is handed out
// again: a shell lives 5 s, a mark 20 s, and the fastest weapons fire 12.5 rounds a second.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::rig {

// Registry indices: weapons name their shell and projectile by them.
inline constexpr int kPoolSound = 0;  ///< the pooled positional sounds (PlayAudioAtPos)
inline constexpr int kPoolPistolShell = 1;
inline constexpr int kPoolRifleShell = 2;
inline constexpr int kPoolShotgunShell = 3;
inline constexpr int kPoolMark = 4;  ///< "BulletMark": the decal is its first child
inline constexpr int kPoolCasing = 5;
inline constexpr int kPoolClip = 6;
inline constexpr int kPoolRocket = 7;
inline constexpr int kPoolSlug = 8;  ///< the grenade launcher's round
inline constexpr int kPoolGrenade = 9;
inline constexpr int kPoolArrow = 10;
inline constexpr int kPoolBarrel = 11;  ///< explosive barrels that go back when spent
inline constexpr int kPoolEntries = 12;

/// Copies per entry, by registry index.
inline constexpr int kPoolSizes[kPoolEntries] = {
    40,   // sounds: an impact and a landing shell per shot, about a second each
    48,   // pistol shells: 0.15 s between shots, 5 s each
    72,   // rifle shells: 0.08 s between shots, 5 s each
    16,   // shotgun shells
    256,  // marks: 20 s each at 12.5 rounds a second
    16,   // casings: 1.2 s each
    4,    // clips
    4,    // rockets
    6,    // slugs
    6,    // grenades
    16,   // arrows
    4,    // barrels
};

/// kg of a pooled shell. The weapons eject it with an impulse of shellForce (0.2 N s) along a
/// direction 0.8 to 1.4 long: at this mass it leaves at 2 to 3.5 m/s and lands a metre or two
/// beside the shooter (a lighter shell flies tens of metres and is still moving when it goes
/// back to the pool).
inline constexpr float kShellMass = 0.08f;

/// kg of the grenade launcher's slug: its own launch push sends it off at about 25 m/s, a lob
/// that lands some 30 m out from a level aim.
inline constexpr float kSlugMass = 0.8f;

/// The pool object "Object Pool" with its registry filled from templates made here.
engine::GameObject& addObjectPool(engine::Scene& scene);

/// 1/s: the ejection's spin (up to ShellEjection::kMaxSpin) dies down during the flight, so that
/// a shell lies still soon after it lands and stops being simulated.
inline constexpr float kShellAngularDrag = 10;

/// Sets up a spent shell, casing or clip template: its spin's drag, and the shells' layer, which
/// is made to meet only the world so that a shell neither pushes the rig nor joins its physics
/// island, and sleeps once it lies still.
void setUpSpentShell(engine::Scene& scene, engine::GameObject& shell);

}  // namespace content::rig
