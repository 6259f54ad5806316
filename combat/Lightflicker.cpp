/*
 * Finds the light if it has none yet, then sets its intensity each frame from smooth noise; the
 * random seed keeps several lights from flickering in step.
 */
#include "combat/Lightflicker.h"

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Light.h"

namespace game {

void Lightflicker::start() {
    randomintensity = random().range(0.0f, kSeedRange);
}

void Lightflicker::update() {
    if (!mylight) mylight = getComponent<engine::Light>();  // a light added later is found too
    engine::Light* light = mylight.get();
    if (!light) return;
    const float noise = engine::mathf::perlinNoise(randomintensity, time().time());
    // With the default bounds, a noise value of 0.5 gives an intensity of 1.5.
    light->intensity = engine::mathf::lerp(minFlickerIntensity, maxFlickerIntensity, noise);
}

}  // namespace game
