// Marks a launcher's projectile (a rocket, a grenade-launcher slug); it has no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class Projectile : public engine::Behaviour<Projectile> {};

}  // namespace game
