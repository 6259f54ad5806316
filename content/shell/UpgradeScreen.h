// The attachment upgrade panel of the weapon screen: the mission's upgrade weapon drawn in the
// UI with its attachments and standard parts, four kind buttons, the price and points
// read-outs, the upgrade button, three stat bars, and the way on to the dog selection.
#pragma once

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

/// How an upgrade weapon is drawn.
enum class Drawing { Pistols, Rifle, Smg, Sniper, Shotgun, Lmg };

/// One upgrade weapon: its drawing, prices in points (0: cannot be bought there) and the
/// three stat bars' targets (0..1: damage, fire rate, range).
struct UpgradeWeapon {
    const char* name;
    Drawing drawing;
    float muzzlePrice, clipPrice, sightPrice;
    float stats[3];
};

inline constexpr int kUpgradeWeapons = 11;
inline constexpr UpgradeWeapon kUpgradeTable[kUpgradeWeapons] = {
    {"Carbine", Drawing::Rifle, 300, 400, 350, {0.45f, 0.55f, 0.5f}},
    {"Twin Pistols", Drawing::Pistols, 250, 350, 0, {0.3f, 0.7f, 0.25f}},
    {"Marksman Rifle", Drawing::Sniper, 0, 0, 500, {0.7f, 0.3f, 0.85f}},
    {"Assault Rifle", Drawing::Rifle, 450, 0, 450, {0.55f, 0.65f, 0.6f}},
    {"Battle Rifle", Drawing::Rifle, 500, 0, 500, {0.65f, 0.5f, 0.65f}},
    {"Drum Rifle", Drawing::Rifle, 550, 700, 0, {0.6f, 0.7f, 0.55f}},
    {"Bolt Sniper", Drawing::Sniper, 600, 0, 650, {0.9f, 0.15f, 0.95f}},
    {"Pump Shotgun", Drawing::Shotgun, 500, 600, 0, {0.85f, 0.25f, 0.2f}},
    {"Light Machine Gun", Drawing::Lmg, 650, 900, 0, {0.6f, 0.85f, 0.6f}},
    {"Submachine Gun", Drawing::Smg, 0, 500, 0, {0.4f, 0.9f, 0.35f}},
    {"Machine Pistol", Drawing::Smg, 0, 450, 0, {0.35f, 0.95f, 0.3f}},
};

/// The panel "UpgradePanel" under `weapons` (hidden), with its `WeaponUpdate` registered as
/// `panels.weaponUpdate`.
engine::GameObject& buildUpgradePanel(ui::UiBuilder& ui, engine::GameObject& weapons,
                                      game::CanvasPanelHandler& panels);

}  // namespace content::shell
