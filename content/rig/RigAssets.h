// The placeholder assets of the player rig, made in code: HUD sprites, the footstep and
// landing clips per surface, the rig's sounds, and the camera's bob and jump animations.
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/render/Texture.h"

namespace game {
class FPSPlayer;
class Footsteps;
}  // namespace game

namespace content::audio {
class SynthClips;
}

namespace content::rig {

/// A round dot with a soft edge, `size` pixels across.
std::shared_ptr<engine::Texture> dotTexture(int size);
/// A ring with a gap: the aiming reticle.
std::shared_ptr<engine::Texture> crosshairTexture();
/// Four short diagonal strokes: the hit marker.
std::shared_ptr<engine::Texture> hitMarkerTexture();
/// A five-pointed star, point up: the result panel's rating.
std::shared_ptr<engine::Texture> starTexture();
/// A double chevron (running) and a single one (walking) for the run/walk button.
std::shared_ptr<engine::Texture> runIcon();
std::shared_ptr<engine::Texture> walkIcon();

/// Step lists and landing clips for every surface tag the walker reports.
void fillFootsteps(game::Footsteps& f, audio::SynthClips& clips);
/// Pain, death, jump, hit-marker and breath sounds.
void fillPlayerSounds(game::FPSPlayer& p, audio::SynthClips& clips);

/// The camera-and-weapon bob: bools "Walking", "Sprinting", "Idle" on the base layer (clips
/// drive CamAndWeapAnims.camPosAnim and call FootstepSfx at each step), triggers "CamJump"
/// and "CamLand" on a second layer (clips tilt CamAndWeapAnims.camAngleAnim).
std::shared_ptr<const engine::AnimatorController> cameraController();

}  // namespace content::rig
