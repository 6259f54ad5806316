/*
 * Turns one Daylight description into a scene's sun, ambient light and fog, and into a camera's
 * sky; passing the same description to both functions keeps the fog and the horizon alike.
 */
#include "content/look/Daylight.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace content::look {

engine::Light& addDaylight(engine::Scene& s, const Daylight& day) {
    engine::GameObject& sun = s.create("Sun");
    // Steps back against the light's direction: unrotated, a distance of 10 gives (0, 0, -10), and
    // 0 leaves the sun at the origin.
    sun.transform().setPositionAndRotation(day.sun * engine::Vec3::forward() * -day.sunDistance,
                                           day.sun);
    auto& light = sun.addComponent<engine::Light>();
    light.shadows = engine::ShadowQuality::Soft;
    light.intensity = day.intensity;
    light.color = day.sunColor;
    auto& air = s.create("Render Settings").addComponent<engine::RenderSettings>();
    air.ambientLight = day.ambient;
    air.fog = true;
    air.fogColor = day.fog;
    air.fogStartDistance = day.fogStart;
    air.fogEndDistance = day.fogEnd;
    return light;
}

void applySky(engine::Camera& camera, const Daylight& day) {
    camera.clearFlags = engine::Camera::ClearFlags::Sky;
    camera.skyHorizonColor = day.fog;
    camera.skyTopColor = day.skyTop;
}

}  // namespace content::look
