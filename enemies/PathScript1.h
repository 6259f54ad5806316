// A drawn path: open lines through its child transforms and a wire sphere at each; debug lines
// only, data at run time.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/render/DebugLine.h"

namespace game {

class PathScript1 : public engine::Behaviour<PathScript1> {
public:
    std::vector<engine::Ref<engine::GameObject>> path;  ///< filled by debugLines
    engine::Color RayColor{1, 1, 1, 1};

    void debugLines(std::vector<engine::DebugLine>& out);
};

}  // namespace game
