/*
 * Builds the demo world from code: a camera, a sun, fog and ambient settings, and objects that
 * each exercise some part of the renderer. registerScenes gives the registry a callback that runs
 * buildWorld and then buildUi on the same scene. The camera, sun, ground and red box take their
 * values from the constants in Demo.h, so the checks that read those stay in step with the scene.
 */
#include "content/demo/Demo.h"

#include <cmath>
#include <string>

#include "content/demo/DemoOrbit.h"
#include "content/demo/DemoSpinner.h"
#include "content/demo/DemoUi.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace content::demo {

namespace {

using namespace engine;

GameObject& primitive(Scene& s, const char* name, PrimitiveType type, const Vec3& at,
                      const Color& color, const Vec3& scale = Vec3::one()) {
    GameObject& g = s.create(name);
    g.addComponent<MeshRenderer>(type).material().color = color;
    g.transform().setPosition(at);
    g.transform().setLocalScale(scale);
    return g;
}

// Shares its x and z with the yellow capsule in buildWorld, so the plume rises from above it; move
// the two together.
void addSmoke(Scene& s) {
    GameObject& g = s.create("Smoke");
    g.transform().setPosition({-3.5f, 2.3f, 2.5f});
    g.transform().setEulerAngles({-90, 0, 0});  // the cone opens upwards
    auto& ps = g.addComponent<ParticleSystem>();
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    // At 12 a second and 2.5 to 3.5 s of life, about 36 puffs are alive once the plume has
    // settled.
    ps.rateOverTime = 12;
    ps.startLifetime = {2.5f, 3.5f};
    ps.startSpeed = {0.6f, 1.0f};
    ps.startSize = {0.5f, 0.9f};
    ps.startRotation = {0, 360};
    ps.startColor = {0.55f, 0.55f, 0.58f, 0.6f};
    ps.shapeAngle = 12;
    ps.shapeRadius = 0.2f;
    ps.colorOverLifetime = true;
    ps.endSizeMultiplier = 2.5f;
}

void addSparks(Scene& s) {
    GameObject& g = s.create("Sparks");
    g.transform().setPosition({-5, 0.3f, 5});
    g.transform().setEulerAngles({-90, 0, 0});
    auto& ps = g.addComponent<ParticleSystem>();
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.duration = 1.2f;
    ps.rateOverTime = 0;
    // The steady rate is zero, so the sparks come from this burst of 40 at time 0. The longest
    // life, 1.1 s, is shorter than the 1.2 s duration, so a burst has died out before the cycle
    // ends.
    ps.bursts = {{0, 40}};
    ps.startLifetime = {0.6f, 1.1f};
    ps.startSpeed = {3, 6};
    ps.startSize = {0.06f, 0.12f};
    ps.startColor = {1, 0.75f, 0.3f, 1};
    ps.gravityModifier = 1;
    ps.shapeAngle = 35;
    ps.shapeRadius = 0.05f;
    ps.renderMode = ParticleSystem::RenderMode::Stretched;
    ps.velocityScale = 0.05f;
    ps.material().blend = BlendMode::Additive;
    GameObject& glow = s.create("SparkLight");
    glow.transform().setPosition({-5, 1, 5});
    auto& l = glow.addComponent<Light>();
    l.type = LightType::Point;
    l.color = {1, 0.6f, 0.25f, 1};
    l.intensity = 0.8f;
    l.range = 4;
}

}  // namespace

void buildWorld(Scene& s) {
    GameObject& cam = s.create("Main Camera");
    cam.setTag(std::string(Camera::kMainCameraTag));
    cam.addComponent<Camera>().fieldOfView = 60;
    cam.transform().setPosition(kCameraPosition);
    // Aims from where the camera stands, so the position has to be set first.
    cam.transform().lookAt(kCameraTarget);

    GameObject& sun = s.create("Sun");
    auto& light = sun.addComponent<Light>();
    light.shadows = ShadowQuality::Soft;
    light.intensity = 1.05f;
    light.color = {1, 0.97f, 0.9f, 1};
    // The pitch of 45 degrees makes shadows as long as their casters are high, and the yaw of 60
    // sends them along (0.87, 0, 0.5). Going back from kShadowedGround (1.8, 0, 0.9) towards the
    // sun, the ray is at about (0.93, 1, 0.4) at height 1, inside the red box. Other angles can
    // put that point in the sun.
    sun.transform().setEulerAngles(kSunEuler);

    auto& settings = s.create("Render Settings").addComponent<RenderSettings>();
    settings.fog = true;
    settings.fogColor = {0.72f, 0.78f, 0.84f, 1};
    settings.fogStartDistance = 20;
    settings.fogEndDistance = 90;
    settings.ambientLight = {0.38f, 0.4f, 0.45f, 1};

    primitive(s, "Ground", PrimitiveType::Plane, Vec3::zero(), kGroundColor, {6, 1, 6});
    primitive(s, "Red Box", PrimitiveType::Box, kRedBoxCentre, kRedBoxColor, {2, 2, 2});
    primitive(s, "Blue Sphere", PrimitiveType::Sphere, {-3, 1, 0.5f}, {0.15f, 0.35f, 0.85f, 1},
              {1.6f, 1.6f, 1.6f});
    primitive(s, "Yellow Capsule", PrimitiveType::Capsule, {-3.5f, 1, 2.5f},
              {0.9f, 0.78f, 0.15f, 1});
    primitive(s, "Grey Cylinder", PrimitiveType::Cylinder, {1.5f, 1, 6}, {0.6f, 0.6f, 0.62f, 1});
    GameObject& spinner = primitive(s, "Spinning Box", PrimitiveType::Box, {4.5f, 1.2f, 3},
                                    {0.2f, 0.7f, 0.65f, 1}, {1.2f, 1.2f, 1.2f});
    spinner.addComponent<DemoSpinner>();
    GameObject& sign = primitive(s, "Sign", PrimitiveType::Quad, {-6, 1.5f, 8},
                                 {0.95f, 0.95f, 0.9f, 1}, {2, 1.2f, 1});
    sign.getComponent<MeshRenderer>()->material().lit = false;

    GameObject& runner = primitive(s, "Runner", PrimitiveType::Sphere, {5, 0.3f, 5},
                                   {0.9f, 0.3f, 0.6f, 1}, {0.4f, 0.4f, 0.4f});
    auto& orbit = runner.addComponent<DemoOrbit>();
    // DemoOrbit sets the position outright, so the one given to primitive lasts only until its
    // first update. This centre and radius are repeated as plain numbers in the "Track" loop
    // below; change both or the runner leaves its line.
    orbit.centre = {5, 0.3f, 5};
    orbit.radius = 1.5f;
    auto& trail = runner.addComponent<TrailRenderer>();
    // At DemoOrbit's default 90 degrees a second, 1.2 s of trail covers 108 degrees of the circle.
    trail.lifetime = 1.2f;
    trail.startWidth = 0.3f;
    trail.startColor = {1, 0.45f, 0.75f, 0.9f};

    auto& line = s.create("Track").addComponent<LineRenderer>();
    line.loop = true;
    line.startWidth = line.endWidth = 0.06f;
    line.startColor = line.endColor = {1, 1, 1, 0.8f};
    // The points are 15 degrees apart, the last at 345; `loop` closes the gap to the first, so
    // none is repeated. The count grows before each write so that index i exists, and the height
    // of 0.02 keeps the line clear of the ground's surface.
    for (int i = 0; i < 24; ++i) {
        float a = float(i) / 24 * 6.2831853f;
        line.setPositionCount(i + 1);
        line.setPosition(i, {5 + 1.5f * std::sin(a), 0.02f, 5 + 1.5f * std::cos(a)});
    }
    line.material().blend = BlendMode::Transparent;

    addSmoke(s);
    addSparks(s);
}

void registerScenes(SceneRegistry& registry) {
    registry.add(std::string(kSceneName), [](Scene& s) {
        buildWorld(s);
        buildUi(s);
    });
}

}  // namespace content::demo
