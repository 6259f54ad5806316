/*
 * Places two yard blocks in the scene: a slab tilted about its own centre once built, and a
 * platform whose kinematic body a PlatformShuttle then drives.
 */
#include "content/sniper/MotorGround.h"

#include <cmath>
#include <string>

#include "content/look/SurfaceTextures.h"
#include "content/sniper/PlatformShuttle.h"
#include "content/soldiers/YardKit.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace content::sniper {

namespace {
constexpr engine::Color kRampColor{0.52f, 0.5f, 0.47f, 1};
constexpr engine::Color kPlatformColor{0.36f, 0.38f, 0.4f, 1};
constexpr float kRampLength = 8, kRampWidth = 4, kRampThickness = 0.4f;  ///< m
}  // namespace

void addMotorGround(engine::Scene& s) {
    // A slab leaning back from its foot towards -z.
    const float a = kRampDegrees * engine::mathf::kDeg2Rad;
    // The block is placed by its centre while the ramp is given by its foot, so the centre lies
    // half a length up the slope: 8 m at 55 degrees gives about 3.28 up and 2.29 towards -z. The
    // rotation below must use the same angle, or the foot leaves kRampAt.
    const engine::Vec3 centre =
        kRampAt + engine::Vec3{0, std::sin(a) * kRampLength / 2, -std::cos(a) * kRampLength / 2};
    engine::GameObject& ramp = soldiers::yardBlock(
        s, std::string(kSteepRamp), centre, {kRampWidth, kRampThickness, kRampLength}, kRampColor,
        "Stone", 0, look::Pattern::Concrete, 1);
    ramp.transform().setRotation(engine::Quat::euler(kRampDegrees, 0, 0));

    engine::GameObject& platform =
        soldiers::yardBlock(s, std::string(kPlatform), kPlatformAt, {2.5f, 0.25f, 2.5f},
                            kPlatformColor, "Metal", 0, look::Pattern::Metal, 1);
    auto& body = platform.addComponent<engine::Rigidbody>();
    body.setIsKinematic(true);
    auto& shuttle = platform.addComponent<PlatformShuttle>();
    shuttle.travel = kPlatformTravel;
    shuttle.speed = 1;
}

}  // namespace content::sniper
