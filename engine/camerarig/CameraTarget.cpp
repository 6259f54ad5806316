/*
 * Only the designer offset turns with the target; the additional offsets are added unrotated, so
 * they stay in world axes.
 */
#include "engine/camerarig/CameraTarget.h"

#include "engine/core/GameObject.h"

namespace engine {

Vec3 CameraTarget::GetTarget() const {
    if (!Target) return TargetOffset + additional_;
    const Transform& t = Target->transform();
    const Vec3 offset = UseLocalOffset ? t.rotation() * TargetOffset : TargetOffset;
    return t.position() + offset + additional_;
}

}  // namespace engine
