/*
 * Builds each piece of cover in the same order: placeObstacle makes the tagged object, a local
 * BuildingMesh gathers the shapes, attach draws them as one mesh, and a single collider goes on
 * last. Shapes and colliders are laid out in the object's own frame with y = 0 at the foot, so its
 * position and yaw carry both together. The collider is a plain box or cylinder near the drawn
 * outline, and small trim may stand out of it.
 */
#include "content/env/Cover.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatNames.h"
#include "content/env/Building.h"
#include "content/env/BuildingMesh.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"

namespace content::env {

using namespace engine;

// The yaw sits on the object alone, so callers lay out their meshes and colliders unturned.
GameObject& placeObstacle(Scene& s, const std::string& name, const Vec3& base, float yaw,
                          std::string_view tag) {
    GameObject& g = s.create(name);
    g.setLayer(kEnvironmentLayer);
    g.setTag(std::string(tag));
    g.transform().setPosition(base);
    g.transform().setRotation(Quat::euler(0, yaw, 0));
    g.addComponent<NavStatic>().area = NavArea::NotWalkable;
    return g;
}

namespace {

constexpr Color kBag{0.62f, 0.56f, 0.4f, 1};
constexpr Color kPlaster{0.8f, 0.76f, 0.68f, 1};
constexpr Color kCoping{0.5f, 0.47f, 0.42f, 1};
constexpr Color kCrateWood{0.6f, 0.46f, 0.28f, 1};
constexpr Color kCrateFrame{0.45f, 0.33f, 0.2f, 1};
constexpr Color kRim{0.25f, 0.25f, 0.23f, 1};
constexpr Color kFenceWood{0.5f, 0.38f, 0.25f, 1};

void boxCollider(GameObject& g, const Vec3& centre, const Vec3& size) {
    auto& c = g.addComponent<BoxCollider>();
    c.setCenter(centre);
    c.setSize(size);
}

}  // namespace

GameObject& sandbagWall(Scene& s, const std::string& name, const Vec3& base, float yaw,
                        float length, int rows) {
    GameObject& g = placeObstacle(s, name, base, yaw, game::tag::kSand);
    rows = std::max(rows, 1);
    length = std::max(length, kSandbagLength);
    BuildingMesh m(1);
    // The count is cut down to whole bags: a 2 m wall gets 3 bags and ends up 1.8 m long, collider
    // included. The clamp on length leaves room for at least one.
    const int perRow = std::max(1, int(length / kSandbagLength));
    for (int r = 0; r < rows; ++r) {
        // Every other row is laid half a bag along and one bag shorter: the bond of a wall.
        const bool odd = r % 2 == 1;
        const int n = odd ? perRow - 1 : perRow;
        const float y = kSandbagHeight * (float(r) + 0.5f);
        for (int i = 0; i < n; ++i) {
            // Centring each row on x = 0 makes the half-bag shift by itself: 4 bags lie at -0.9,
            // -0.3, 0.3 and 0.9, the 3 above them at -0.6, 0 and 0.6.
            const float x = (float(i) - float(n - 1) / 2) * kSandbagLength;
            // Shade and twist come from the indices, not from chance, so the same wall is built
            // alike each time. The first three bags of the bottom row get 0.92, 0.96 and 1.0.
            const float shade = 0.92f + 0.08f * float((i * 7 + r * 3) % 5) / 4;
            // The half sizes are a little over half the spacing, so neighbouring bags sink into
            // each other along, across and up the wall.
            for (float z : {-0.13f, 0.13f})
                m.lump({x, y, z}, {kSandbagLength * 0.52f, kSandbagHeight * 0.6f, 0.17f},
                       kBag * shade, Quat::euler(0, float((i + r) % 3 - 1) * 4, 0));
        }
    }
    m.attach(s, g, look::Pattern::Dirt);
    const float h = kSandbagHeight * float(rows);
    boxCollider(g, {0, h / 2, 0}, {float(perRow) * kSandbagLength, h, 0.55f});
    return g;
}

GameObject& lowWall(Scene& s, const std::string& name, const Vec3& base, float yaw, float length,
                    float height) {
    GameObject& g = placeObstacle(s, name, base, yaw, game::tag::kStone);
    BuildingMesh m(2);
    const float t = 0.35f;
    m.box({0, height / 2, 0}, {length, height, t}, kPlaster);
    m.box({0, height + 0.04f, 0}, {length + 0.06f, 0.08f, t + 0.1f}, kCoping);
    m.box({0, 0.1f, 0}, {length + 0.04f, 0.2f, t + 0.04f}, kCoping);  // the plinth
    m.attach(s, g, look::Pattern::Concrete);
    // The height takes in the coping, 1.18 m for a 1.1 m wall, while the overhang of coping and
    // plinth stays outside the box.
    boxCollider(g, {0, (height + 0.08f) / 2, 0}, {length, height + 0.08f, t});
    return g;
}

GameObject& coverCrate(Scene& s, const std::string& name, const Vec3& base, float yaw, float size,
                       float tint) {
    GameObject& g = placeObstacle(s, name, base, yaw, game::tag::kWood);
    // With the crate's side as the tile, one texture repeat spans a face at any positive size.
    BuildingMesh m(size);
    const float h = size / 2, f = 0.08f, proud = 0.02f;
    m.box({0, h, 0}, Vec3::one() * size, kCrateWood * tint);
    // The frame boards round each face's edges and one brace across it.
    const Color frame = kCrateFrame * tint;
    for (float y : {f / 2, size - f / 2})
        for (float z : {-h, h})
            m.box({0, y, z}, {size + proud, f, 2 * proud + 0.001f}, frame);
    for (float x : {-h, h})
        for (float z : {-h, h})
            m.box({x, h, z}, {2 * proud + f, size, 2 * proud + f}, frame);
    // At 45 degrees a board 1.3 sides long spans about 0.92 of the side each way. It is 1 mm
    // thinner than the edge boards, which keeps their outer faces off one plane where they cross.
    for (float z : {-h, h})
        m.box({0, h, z}, {size * 1.3f, f, 2 * proud}, frame, Quat::euler(0, 0, 45));
    m.attach(s, g, look::Pattern::Planks);
    boxCollider(g, {0, h, 0}, Vec3::one() * size);
    return g;
}

GameObject& coverBarrel(Scene& s, const std::string& name, const Vec3& base, const Color& color) {
    GameObject& g = placeObstacle(s, name, base, 0, game::tag::kMetal);
    BuildingMesh m(1);
    const float r = kCoverBarrelRadius, h = kCoverBarrelHeight;
    m.cylinder({0, 0.02f, 0}, r, h - 0.04f, color, 20);
    // The rims lap over the body, which runs from 0.02 to 0.88 m, and bring the drum to its full
    // 0.9 m.
    for (float y : {0.0f, h - 0.04f})  // the rolled rims at top and bottom
        m.cylinder({0, y, 0}, r + 0.015f, 0.04f, kRim, 20);
    for (float y : {h * 0.33f, h * 0.66f})  // the rolling hoops
        m.cylinder({0, y - 0.015f, 0}, r + 0.012f, 0.03f, color * 0.8f, 20);
    m.cylinder({r * 0.45f, h - 0.01f, 0}, 0.04f, 0.02f, kRim, 8);  // the bung
    m.attach(s, g, look::Pattern::Metal);
    auto& c = g.addComponent<CylinderCollider>();
    c.setRadius(r);
    c.setHeight(h);
    c.setCenter({0, h / 2, 0});
    return g;
}

GameObject& fence(Scene& s, const std::string& name, const Vec3& from, const Vec3& to) {
    const Vec3 d{to.x - from.x, 0, to.z - from.z};
    const float length = std::max(d.length(), 0.5f);
    // atan2 gives the yaw that turns +z onto the run; taking off 90 turns +x onto it, the axis
    // posts and rails are laid along. A fence towards +x gets yaw 0.
    const float yaw = std::atan2(d.x, d.z) * mathf::kRad2Deg - 90;
    GameObject& g = placeObstacle(s, name, (from + to) * 0.5f, yaw, game::tag::kWood);
    BuildingMesh m(1);
    // A 5 m fence gets ceil(2.5) + 1 = 4 posts, 1.67 m apart: the gaps shrink so that a post
    // stands at either end.
    const int posts = std::max(2, int(std::ceil(length / 2)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -length / 2 + length * float(i) / float(posts - 1);
        m.cylinder({x, 0, 0}, 0.06f, 1.2f, kFenceWood * 0.85f, 8);
    }
    for (float y : {0.45f, 0.95f})
        m.box({0, y, 0.08f}, {length, 0.1f, 0.04f}, kFenceWood);
    m.attach(s, g, look::Pattern::Wood);
    // One box closes the gaps between the rails as well. It sits off centre because the rails hang
    // on the +z side of the posts.
    boxCollider(g, {0, 0.6f, 0.04f}, {length, 1.2f, 0.16f});
    return g;
}

}  // namespace content::env
