// The look component of the sniper-position rig. For now the component itself, which the
// action camera switches off while it runs; the look comes with the sniper rig.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class NewFPSCameraRot : public engine::Behaviour<NewFPSCameraRot> {};

}  // namespace game
