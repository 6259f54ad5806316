// Marks a canvas that takes pointer hits. A canvas without one is hit too; disabling the
// raycaster of a canvas makes it ignore touches while it still draws.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GraphicRaycaster : public Behaviour<GraphicRaycaster> {};

}  // namespace engine
