// Lends one copy of an object-pool entry at each of its spots when the scene starts: props
// that go back to the pool when they are spent (barrels) stand in the scene as pool copies.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace content::props {

class PoolPlacer : public engine::Behaviour<PoolPlacer> {
public:
    int poolIndex = 0;                ///< the registry entry lent
    std::vector<engine::Vec3> spots;  ///< world positions of the copies' origins

    /// After the pool's own start (the placer is made after the pool): the copies go out.
    void start() override;
};

}  // namespace content::props
