// What the pickups share: their sounds played where they lie, and the rule that a pickup's
// collider does not push the player's capsule.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

class CameraControl;
class PlayerWeapons;
class WeaponBehavior;

namespace pickups {

/// Plays `clip` (when set) once at the component's position.
void playAt(engine::Component& at, const std::shared_ptr<const engine::AudioClip>& clip,
            float volume);
/// With the inventory full, one weapon goes to make room for `incoming`: the current one when
/// it is droppable, else the first held droppable one from the current slot on (then from slot
/// 0; its slot is kept in `weaponToDrop`), or none when nothing held is droppable. It is let go
/// of when the pickup stays (`removeOnUse` clear) or a copy would be left behind
/// (`dropWillDupe`), else thrown out.
void makeRoom(PlayerWeapons& inv, WeaponBehavior& incoming, bool removeOnUse, int& weaponToDrop);
/// Collisions between the pickup's colliders and the walker's capsule are ignored.
void ignorePlayer(engine::GameObject& pickup, CameraControl* cc);

}  // namespace pickups
}  // namespace game
