// The weapon screen of "MainMenu": the primary and secondary weapon panels, each with its
// carousel, display models and shop character, the points read-out with its not-enough-points
// panel and earn offer, and the attachment upgrade panel opened from the secondary panel.
#pragma once

#include <span>

#include "content/shell/ShopModels.h"

namespace engine {
class GameObject;
}

namespace game {
class CanvasPanelHandler;
}

namespace content::ui {
class UiBuilder;
}

namespace content::shell {

/// The shop's guns by carousel index.
inline constexpr ShopGun kPrimaryGuns[] = {
    {"Carbine", GunKind::Rifle, {0.22f, 0.2f, 0.16f, 1}},
    {"Submachine Gun", GunKind::Smg, {0.14f, 0.15f, 0.17f, 1}},
    {"Pump Shotgun", GunKind::Shotgun, {0.36f, 0.24f, 0.14f, 1}},
    {"Assault Rifle", GunKind::Rifle, {0.3f, 0.3f, 0.22f, 1}},
    {"Battle Rifle", GunKind::Rifle, {0.42f, 0.33f, 0.2f, 1}},
    {"Marksman Rifle", GunKind::Sniper, {0.28f, 0.3f, 0.24f, 1}},
    {"Bolt Sniper", GunKind::Sniper, {0.35f, 0.22f, 0.12f, 1}},
    {"Combat Shotgun", GunKind::Shotgun, {0.18f, 0.18f, 0.2f, 1}},
    {"Light Machine Gun", GunKind::Lmg, {0.26f, 0.28f, 0.2f, 1}},
    {"Bullpup Rifle", GunKind::Smg, {0.4f, 0.38f, 0.3f, 1}},
    {"Heavy Sniper", GunKind::Sniper, {0.2f, 0.22f, 0.2f, 1}},
    {"Grenade Launcher", GunKind::Grenade, {0.3f, 0.34f, 0.22f, 1}},
    {"Rocket Launcher", GunKind::Rocket, {0.33f, 0.38f, 0.24f, 1}},
    {"Minigun", GunKind::Minigun, {0.24f, 0.24f, 0.26f, 1}},
};
inline constexpr ShopGun kSecondaryGuns[] = {
    {"Service Pistol", GunKind::Pistol, {0.15f, 0.15f, 0.16f, 1}},
    {"Compact Pistol", GunKind::Pistol, {0.36f, 0.3f, 0.22f, 1}},
    {"Revolver", GunKind::Revolver, {0.5f, 0.5f, 0.52f, 1}},
    {"Machine Pistol", GunKind::MachinePistol, {0.14f, 0.15f, 0.17f, 1}},
    {"Heavy Pistol", GunKind::Pistol, {0.45f, 0.45f, 0.46f, 1}},
    {"Long Revolver", GunKind::Revolver, {0.3f, 0.22f, 0.14f, 1}},
    {"Hand Cannon", GunKind::Pistol, {0.55f, 0.48f, 0.3f, 1}},
};

/// Fills the weapon-selection panel `weapons` and registers its panels with `panels`.
void buildWeaponScreen(ui::UiBuilder& ui, engine::GameObject& weapons,
                       game::CanvasPanelHandler& panels);

}  // namespace content::shell
