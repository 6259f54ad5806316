// One of a rotation's Euler angles alone, as Quat::eulerAngles gives it bit for bit, for the
// scripts that read only their turn's pitch or roll each frame: each leaves out the other
// angles' trigonometry. Defined in Quat.cpp, beside eulerAngles, whose steps they share.
#pragma once

#include "engine/core/math/Quat.h"

namespace engine {

/// q.eulerAngles().x: degrees in [0, 360).
float eulerPitch(const Quat& q);
/// q.eulerAngles().z: degrees in [0, 360), 0 at gimbal lock.
float eulerRoll(const Quat& q);

}  // namespace engine
