// A surveillance camera's vision cone: every 0.7 s it looks for the player among the
// candidates within its reach and opening angle, along a clear sight ray.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class SurvalanceCamera;

class FieldOfView : public engine::Behaviour<FieldOfView> {
public:
    static constexpr float kPeriod = 0.7f;  ///< s between looks

    float viewRadius = 0;       ///< units, reach of the cone [>= 0; NaN or negative: 0]
    float viewAngle = 0;        ///< degrees, full opening [>= 0; NaN or negative: 0]
    uint32_t targetMask = 0;    ///< layers of the candidates
    uint32_t obstacleMask = 0;  ///< layers the sight ray ignores
    bool EnemySeesThePlayer = false;

    void start() override;
    void FindVisibleTargets();
    /// The horizontal unit vector at `angle` degrees from +Z, plus the object's yaw unless
    /// `isGlobal`.
    engine::Vec3 DirFromAngle(float angle, bool isGlobal) const;

private:
    engine::Routine FindTargetsWithDelay();
    /// Whether the seen player may be forgotten: out of reach and the alarm over or silent.
    bool mayForget() const;

    engine::Ref<SurvalanceCamera> camera_;  ///< on the same object; may be absent
};

}  // namespace game
