// The weapon shop's 3D stand-ins, made from primitives: a gun model by kind, and the shop
// character (the mannequin) that holds the weapon on show and takes the shop's pose triggers.
#pragma once

#include <memory>

#include "engine/core/math/Vec.h"

namespace engine {
class AnimatorController;
class GameObject;
class Scene;
}  // namespace engine

namespace content::shell {

enum class GunKind {
    Pistol,
    Revolver,
    MachinePistol,
    Smg,
    Rifle,
    Shotgun,
    Sniper,
    Lmg,
    Grenade,
    Rocket,
    Minigun
};

struct ShopGun {
    const char* name = "";
    GunKind kind = GunKind::Rifle;
    engine::Color color{0.2f, 0.2f, 0.22f, 1};
};

/// A gun of `kind` under `parent`, its barrel along +Z, about a metre long for a rifle, the
/// grip at the origin.
engine::GameObject& gunModel(engine::Scene& s, engine::GameObject& parent, const ShopGun& gun);
/// The hand-guard point of a gun of `kind`, where the left hand holds it (m, gun space).
engine::Vec3 foreGrip(GunKind kind);

/// The shop character's poses: states "Rifle", "MiniGun", "Pistol" and "PistolRelaxed"
/// entered by the triggers of the same names the shop fires.
std::shared_ptr<const engine::AnimatorController> shopPoses();

/// The shop character under `parent`: the mannequin playing shopPoses(); with
/// `reachingHand` its left hand reaches for the grip the shop names (WeaponSelectionIK, one
/// in the scene).
engine::GameObject& shopCharacter(engine::Scene& s, engine::GameObject& parent, bool reachingHand);
/// The right hand of the shop character, where the in-hand models hang.
engine::GameObject& rightHand(engine::GameObject& character);

}  // namespace content::shell
