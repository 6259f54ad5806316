/*
 * Lays a straight road as one object whose local z runs along it, with asphalt, paint and
 * pavements drawn in a single mesh. The object itself carries the asphalt's collider; each
 * pavement adds a child with a collider of its own, because it stands higher than the asphalt.
 */
#include "content/env/Road.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatNames.h"
#include "content/env/Building.h"
#include "content/env/BuildingMesh.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"

namespace content::env {

using namespace engine;

namespace {
constexpr Color kAsphalt{0.24f, 0.24f, 0.25f, 1};
constexpr Color kPaint{0.86f, 0.85f, 0.78f, 1};
constexpr Color kPavement{0.6f, 0.58f, 0.54f, 1};
constexpr float kDash = 3, kDashGap = 3, kLine = 0.12f;  ///< m
}  // namespace

GameObject& road(Scene& s, const std::string& name, const Vec3& from, const Vec3& to, float width,
                 float pavement) {
    const Vec3 d{to.x - from.x, 0, to.z - from.z};
    // The floor of 1 m keeps a road whose ends coincide from having no length. Height differences
    // are left out: the road lies level at the mean height of its ends.
    const float length = std::max(d.length(), 1.0f);
    GameObject& g = s.create(name);
    g.setLayer(kEnvironmentLayer);
    g.setTag(std::string(game::tag::kStone));
    g.transform().setPosition((from + to) * 0.5f);
    g.transform().setRotation(Quat::euler(0, std::atan2(d.x, d.z) * mathf::kRad2Deg, 0));
    g.addComponent<NavStatic>();
    auto& c = g.addComponent<BoxCollider>();
    c.setCenter({0, kRoadThickness / 2, 0});
    c.setSize({width, kRoadThickness, length});

    BuildingMesh m(3);
    m.box({0, kRoadThickness / 2, 0}, {width, kRoadThickness, length}, kAsphalt);
    // The paint lies a hair above the asphalt so it does not fight it for the depth.
    const float paint = kRoadThickness + 0.004f;
    for (float x : {-width / 2 + 0.3f, width / 2 - 0.3f})
        m.box({x, paint, 0}, {kLine, 0.004f, length}, kPaint);
    // Only whole dashes are painted. On a 20 m road they start at -8.5, -2.5 and 3.5; the next
    // would end at 12.5, past the end at 10. A road under 4.5 m gets none.
    for (float z = -length / 2 + kDashGap / 2; z + kDash <= length / 2; z += kDash + kDashGap)
        m.box({0, paint, z + kDash / 2}, {kLine, 0.004f, kDash}, kPaint);
    if (pavement > 0)
        for (float side : {-1.0f, 1.0f}) {
            // The pavement starts right at the asphalt's edge: width 6 and pavement 2 put its
            // middle at 4, reaching from 3 to 5.
            const float x = side * (width + pavement) / 2;
            m.box({x, kKerbHeight / 2, 0}, {pavement, kKerbHeight, length}, kPavement);
            // The child draws nothing, as its slab is already in the road's mesh. Being parented
            // to the road, it takes on the road's place and turn.
            GameObject& p = s.create(side < 0 ? "Pavement Left" : "Pavement Right", &g);
            p.setLayer(kEnvironmentLayer);
            p.setTag(std::string(game::tag::kStone));
            p.transform().setLocalPosition({x, kKerbHeight / 2, 0});
            p.addComponent<BoxCollider>().setSize({pavement, kKerbHeight, length});
        }
    m.attach(s, g, look::Pattern::Concrete);
    return g;
}

}  // namespace content::env
