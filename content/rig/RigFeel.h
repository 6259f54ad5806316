// The default feel of the rig's look, shared by the rig, its HUD slider and the desktop mouse.
#pragma once

namespace content::rig {

/// Degrees of turn per unit of look input (SmoothMouseLook.sensitivity). A touch drag hands
/// pixels x frame time x "Aim" x "Aim", so at the default "Aim" 0.3 and the missions' 30 frames
/// a second a drag across half a 1280-pixel screen turns the view 640 / 30 x 0.09 x 45 = 86
/// degrees.
inline constexpr float kLookSensitivity = 45;
/// Look-axis units per pixel of desktop mouse motion. The mouse's look is x "Aim" once, so 640
/// pixels turn 640 x 0.01 x 0.3 x 45 = 86 degrees, as the drag does.
inline constexpr float kMouseAxisPerPixel = 0.01f;
/// The in-level slider's range of "Aim". A drag turns with the square of it: 0.1 to 0.6 spans a
/// ninth to four times the default turn.
inline constexpr float kAimMin = 0.1f, kAimMax = 0.6f;

}  // namespace content::rig
