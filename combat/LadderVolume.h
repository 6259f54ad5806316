// A ladder: a box in front of a climbable face. While the climber's feet are inside it, the
// box sets the climber's ladder values: the line to hold to (the box's vertical centre line),
// the facing (the box's forward, towards the face) and the climbing axis (the box's up).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class playercontroller;

class LadderVolume : public engine::Behaviour<LadderVolume> {
public:
    engine::Ref<playercontroller> climber;
    engine::Vec3 extents{0.5f, 1, 0.5f};  ///< m, half the box along its local axes

    void start() override;
    void update() override;

    bool contains(const engine::Vec3& world) const;

private:
    bool holding_ = false;  ///< the climber's ladder values are ours
};

}  // namespace game
