// The game's desktop mapping for the touch layer: the keys, mouse buttons and input names
// the player rig reads, so that a player at a computer can play.
#pragma once

namespace engine {
class InputBindings;
}

namespace content::input {

/// WASD or the arrows drive the move stick, the mouse looks, the left button fires, the right
/// button aims, the wheel turns "Mouse Scroll Wheel", Space jumps, R reloads, C goes prone,
/// F uses, Q and E lean, B switches the fire mode, V strikes, L toggles the flashlight, T
/// toggles dead-zone aiming, X and Z select the next and previous weapon and the digits 1..9
/// the weapon of that slot; for the alternative body Left Control crouches, Left Shift runs and
/// the right button aims; every name the rig reads is declared.
void applyDesktopBindings(engine::InputBindings& bindings);

}  // namespace content::input
