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

namespace pickups {

/// Plays `clip` (when set) once at the component's position.
void playAt(engine::Component& at, const std::shared_ptr<const engine::AudioClip>& clip,
            float volume);
/// Collisions between the pickup's colliders and the walker's capsule are ignored.
void ignorePlayer(engine::GameObject& pickup, CameraControl* cc);

}  // namespace pickups
}  // namespace game
