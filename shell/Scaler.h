// A scene marker of the scalable UI; no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class Scaler : public engine::Behaviour<Scaler> {};

}  // namespace game
