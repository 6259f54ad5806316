// A surveillance camera on a post or wall: its body, lens, idle and alarm lights, siren, vision
// cone, HUD marker and wreck; optionally sweeping its view, the sweep arming the alarm each
// pass, and watched so that the player seen while it is armed raises the alarm.
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class SurvalanceCamera;
}

namespace content::devices {

struct SecurityCameraSetup {
    float coneRadius = 15;  ///< m
    float coneAngle = 70;   ///< degrees, full opening
    float sweepArc = 0;     ///< degrees of yaw the view sweeps through; 0: it holds still
    float sweepPeriod = 8;  ///< s for one sweep there and back
    bool watch = false;     ///< a CameraAlarmWatch raises the alarm once the cone sees the player
};

/// A camera at `at` under `parent`, facing `yaw` degrees and tilted down, on the objective
/// models' layer (the weapons' tanker hit wrecks it).
game::SurvalanceCamera& securityCamera(engine::Scene& s, engine::GameObject& parent,
                                       const std::string& name, const engine::Vec3& at, float yaw,
                                       const SecurityCameraSetup& setup = {});

}  // namespace content::devices
