// The player rig, built into a scene: the soldier's capsule body with its input, movement,
// footsteps, sights and damage components, the camera with its look, bob and shake, the
// weapon root with the inventory, the visible body and the camera mover, under one prefab
// root that the rig removes when it starts.
#pragma once

#include "content/rig/RigHud.h"
#include "content/rig/RigWeapons.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::rig {

struct PlayerRig {
    engine::GameObject* root = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;  ///< the look object, parent of the main camera
    engine::GameObject* mainCamera = nullptr;
    engine::GameObject* weapons = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* mover = nullptr;
};

/// Builds the rig standing with its feet at `feet`, facing `yaw` degrees, writing `hud`
/// (whose buttons it wires). The start point of the camera mover is `startPoint` (may be
/// null).
PlayerRig buildPlayerRig(engine::Scene& scene, const RigHud& hud, const engine::Vec3& feet,
                         float yaw, engine::GameObject* startPoint = nullptr);

}  // namespace content::rig
