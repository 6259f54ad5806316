/*
 * Builds trees and car wrecks from a few lumps, boxes and cylinders on an object from
 * placeObstacle, which also takes them out of the walkable area. Each gathers its shapes into one
 * mesh and then gets one collider, simpler than what is drawn.
 */
#include "content/env/PropsScenery.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatNames.h"
#include "content/env/Building.h"
#include "content/env/BuildingMesh.h"
#include "content/env/Cover.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"

namespace content::env {

using namespace engine;

namespace {

constexpr Color kBark{0.36f, 0.27f, 0.19f, 1};
constexpr Color kLeaves{0.3f, 0.45f, 0.22f, 1};
constexpr Color kTyre{0.1f, 0.1f, 0.1f, 1};
constexpr Color kGlassless{0.08f, 0.08f, 0.08f, 1};

}  // namespace

GameObject& tree(Scene& s, const std::string& name, const Vec3& base, float height, int seed) {
    height = std::max(height, 2.0f);
    // The seed also turns the whole tree: seed 1 gives 47 degrees, seed 8 gives 376 % 360 = 16.
    GameObject& g = placeObstacle(s, name, base, float(seed * 47 % 360), game::tag::kWood);
    BuildingMesh m(1);
    const float trunk = height * 0.45f, r = height * 0.035f;
    // The extra tenth of the height runs the trunk up into the lowest crown. At 7 m the trunk ends
    // at 3.85 m and that crown begins at about 2.86 m, so no gap shows.
    m.cylinder({0, 0, 0}, r, trunk + height * 0.1f, kBark, 10);
    // Three crowns, the widest low, each a little off the trunk's line and a shade apart.
    const float spread = height * 0.28f;
    const Vec3 lumps[] = {{0, trunk + spread * 0.6f, 0},
                          {spread * 0.35f, trunk + spread * 1.3f, -spread * 0.2f},
                          {-spread * 0.3f, trunk + spread * 1.7f, spread * 0.25f}};
    for (int i = 0; i < 3; ++i) {
        // Each crown is smaller than the one below, with factors 1, 0.78 and 0.56.
        const float k = 1.0f - 0.22f * float(i);
        const float shade = 0.9f + 0.1f * float((seed + i) % 3) / 2;
        m.lump(lumps[i], {spread * k, spread * 0.75f * k, spread * k}, kLeaves * shade,
               Quat::euler(0, float(i * 40), 0), 10, 6);
    }
    m.attach(s, g, look::Pattern::Dirt);
    // Only the trunk collides; the crowns stop nothing.
    auto& c = g.addComponent<CylinderCollider>();
    c.setRadius(r);
    c.setHeight(trunk + height * 0.1f);
    c.setCenter({0, (trunk + height * 0.1f) / 2, 0});
    return g;
}

GameObject& wreck(Scene& s, const std::string& name, const Vec3& base, float yaw,
                  const Color& color) {
    GameObject& g = placeObstacle(s, name, base, yaw, game::tag::kMetal);
    BuildingMesh m(1);
    const float len = 4.2f, wid = 1.75f, wheelR = 0.33f;
    m.box({0, wheelR + 0.3f, 0}, {wid, 0.6f, len}, color);                             // the body
    m.box({0, wheelR + 0.85f, -0.2f}, {wid * 0.88f, 0.5f, len * 0.5f}, color * 0.9f);  // cabin
    // Empty window frames: dark bands round the cabin.
    m.box({0, wheelR + 0.87f, -0.2f}, {wid * 0.9f, 0.3f, len * 0.46f}, kGlassless);
    // The wheel centres stand one radius up, so the tyres touch y = 0, and they bulge 7 cm out of
    // the body's sides.
    for (float x : {-wid / 2 + 0.05f, wid / 2 - 0.05f})
        for (float z : {-len * 0.32f, len * 0.32f})
            m.lump({x, wheelR, z}, {0.12f, wheelR, wheelR}, kTyre, Quat::identity(), 12, 6);
    m.attach(s, g, look::Pattern::Metal);
    auto& c = g.addComponent<BoxCollider>();
    // The box runs from the ground to the cabin's roof at 1.43 m over the full length, so the
    // space above the bonnet and under the body is solid too.
    c.setCenter({0, (wheelR + 1.1f) / 2, 0});
    c.setSize({wid, wheelR + 1.1f, len});
    return g;
}

}  // namespace content::env
