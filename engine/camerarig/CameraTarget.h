// The point a camera follows: a target object's position plus a designer offset (in the
// target's frame or the world's) plus this frame's additional world-space offsets.
#pragma once

#include <vector>

#include "engine/camerarig/CameraComponent.h"
#include "engine/core/Object.h"
#include "engine/core/math/Vec.h"

namespace engine {

class GameObject;

class CameraTarget : public CameraComponent {
public:
    Ref<GameObject> Target;
    Vec3 TargetOffset;           ///< m
    bool UseLocalOffset = true;  ///< the offset turns with the target

    void AddWorldSpaceOffset(const Vec3& offset) { additional_ += offset; }
    void ClearAdditionalOffsets() { additional_ = {}; }
    /// The followed point now; the origin without a target.
    Vec3 GetTarget() const;

private:
    Vec3 additional_;
};

}  // namespace engine
