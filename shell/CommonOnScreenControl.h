// A scene marker of the on-screen controls; no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CommonOnScreenControl : public engine::Behaviour<CommonOnScreenControl> {};

}  // namespace game
