// A capsule collider along the object's Y axis (CapsuleShape: centre, radius, height).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/CapsuleShape.h"

namespace engine {

class CapsuleCollider : public Behaviour<CapsuleCollider, CapsuleShape> {};

}  // namespace engine
