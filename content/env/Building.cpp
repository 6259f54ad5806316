/*
 * Turns a building spec into one object with a combined mesh and child box colliders.
 * buildBuilding corrects a copy of the spec, decides whether stairs fit, then has walls, floors
 * and roof built in the building's own frame. They share one Assembler, which gathers the drawn
 * shapes and counts the colliders. Steps, projecting sills, copings and gables are drawn without
 * colliders, while the stair ramp collides without being drawn. The mesh is attached last, once
 * every shape is in it.
 */
#include "content/env/Building.h"

#include <algorithm>
#include <cmath>

#include "content/env/BuildingMesh.h"
#include "content/look/SurfaceTextures.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content::env {

using namespace engine;

namespace {

constexpr float kGapMargin = 0.3f;       ///< m of wall kept at a corner and between gaps
constexpr float kUpperLanding = 2.2f;    ///< m of floor beyond the top of a stair, at least
constexpr float kStepRise = 0.2f;        ///< m, about: the steps drawn over the ramp
constexpr float kParapetHeight = 0.6f;   ///< m around a flat roof
constexpr float kRoofPitch = 30;         ///< degrees
constexpr float kEaves = 0.4f;           ///< m a pitched roof reaches past the walls
constexpr float kRoofThickness = 0.15f;  ///< m
constexpr float kTextureTile = 2;        ///< m a repeat of the surface texture
constexpr const char* kGroundFloorTag = "Stone";

/// Puts parts on the building's children and into its one mesh.
struct Assembler {
    Scene& s;
    GameObject& root;
    BuildingMesh mesh{kTextureTile};
    int colliders = 0;

    // Centre and rotation are in the root's frame for both the child and the mesh, so collider and
    // picture stay together however the building is placed and turned.
    GameObject& part(const std::string& name, const Vec3& centre, const Vec3& size, const char* tag,
                     const Color& color, const Quat& rotation = Quat::identity(),
                     bool visual = true) {
        GameObject& g = s.create(name, &root);
        g.setLayer(kEnvironmentLayer);
        g.setTag(tag);
        g.transform().setLocalPosition(centre);
        g.transform().setLocalRotation(rotation);
        g.addComponent<BoxCollider>().setSize(size);
        ++colliders;
        if (visual) mesh.box(centre, size, color, rotation);
        return g;
    }
    /// A slab whose top surface runs from `from` to `to` (both in the plane x = const), the
    /// box hanging `thickness` below that line.
    GameObject& slope(const std::string& name, const Vec3& from, const Vec3& to, float width,
                      float thickness, const char* tag, const Color& color, bool visual) {
        const Vec3 along = to - from;
        const Quat rot = Quat::fromToRotation(Vec3::forward(), along.normalized());
        Vec3 up = rot * Vec3::up();
        // When the line runs towards -z, as for the back half of the roof, the rotation tips the
        // box's up axis over: at 30 degrees its y is about -0.87. The flip keeps the box beneath
        // the line.
        if (up.y < 0) up = -up;
        const Vec3 centre = (from + to) * 0.5f - up * (thickness / 2);
        return part(name, centre, {width, thickness, along.length()}, tag, color, rot, visual);
    }
};

struct Wall {
    Vec3 middle;  ///< at floor height, on the wall's centre line
    Vec3 along;   ///< unit, the direction offsets run
    Vec3 out;     ///< unit, away from the inside
    float length;
};

// Front and back take the full width and the side walls fit between them, so no corner is built
// twice. An 8 x 6 footprint gives side walls of 6 - 2 * 0.25 = 5.5 m.
Wall wallOf(const BuildingSpec& b, Side side) {
    const float t = kWallThickness, hw = b.width / 2, hd = b.depth / 2;
    switch (side) {
        case Side::Front:
            return {{0, 0, -hd + t / 2}, Vec3::right(), Vec3::back(), b.width};
        case Side::Back:
            return {{0, 0, hd - t / 2}, Vec3::right(), Vec3::forward(), b.width};
        case Side::Left:
            return {{-hw + t / 2, 0, 0}, Vec3::forward(), Vec3::left(), b.depth - 2 * t};
        case Side::Right:
            return {{hw - t / 2, 0, 0}, Vec3::forward(), Vec3::right(), b.depth - 2 * t};
    }
    return {};
}

const char* sideName(Side side) {
    switch (side) {
        case Side::Front:
            return "Front";
        case Side::Back:
            return "Back";
        case Side::Left:
            return "Left";
        case Side::Right:
            return "Right";
    }
    return "";
}

float gapWidth(const Opening& o) {
    return o.door ? kDoorWidth : kWindowWidth;
}

/// The openings of one wall on one storey that fit, in order along it; the others are logged.
std::vector<Opening> fittingOpenings(Scene& s, const BuildingSpec& b, Side side, int storey) {
    std::vector<Opening> list;
    for (const Opening& o : b.openings)
        if (o.side == side && o.storey == storey) list.push_back(o);
    // The overlap check below compares with the last kept gap only, which is enough because the
    // offsets ascend.
    std::sort(list.begin(), list.end(),
              [](const Opening& a, const Opening& c) { return a.offset < c.offset; });
    const float half = wallOf(b, side).length / 2;
    std::vector<Opening> kept;
    float end = -half;
    for (const Opening& o : list) {
        // On an 8 m wall a window's centre may be up to 4 - 0.3 - 0.6 = 3.1 m from the middle. A
        // window at 0 ends at 0.6, so the next gap may start at 0.9, which puts a second window at
        // 1.5 or beyond.
        const float w = gapWidth(o);
        const char* why = o.door && storey > 0 ? "a door above the ground"
                          : std::abs(o.offset) + w / 2 > half - kGapMargin ? "past the wall's end"
                          : o.offset - w / 2 < end + kGapMargin            ? "over another gap"
                                                                           : nullptr;
        if (why) {
            s.engine().log().warning("Building " + b.name + ": the " +
                                     (o.door ? "door" : "window") + " at " +
                                     std::to_string(o.offset) + " on the " + sideName(side) +
                                     " wall is " + why + "; left out");
            // The end mark stays put: a gap left out takes no room from those after it.
            continue;
        }
        kept.push_back(o);
        end = o.offset + w / 2;
    }
    return kept;
}

void buildWalls(Assembler& a, const BuildingSpec& b) {
    const float h = b.storeyHeight, t = kWallThickness;
    for (Side side : {Side::Front, Side::Back, Side::Left, Side::Right}) {
        const Wall w = wallOf(b, side);
        // The direction vectors can be negative but a box size must not be, hence the absolute
        // values here and for the length.
        const Vec3 thick = Vec3{std::abs(w.out.x), 0, std::abs(w.out.z)} * t;
        const Vec3 alongAbs{std::abs(w.along.x), 0, std::abs(w.along.z)};
        auto piece = [&](const std::string& name, float a0, float a1, float y0, float y1) {
            if (a1 - a0 < 1e-3f || y1 - y0 < 1e-3f) return;
            const Vec3 centre = w.middle + w.along * ((a0 + a1) / 2) + Vec3{0, (y0 + y1) / 2, 0};
            a.part(name, centre, thick + alongAbs * (a1 - a0) + Vec3{0, y1 - y0, 0}, b.wallTag,
                   b.wall);
        };
        // Each storey is walked from one end: the solid stretch up to a gap, what stands over and
        // under it, then on from its far edge. A door at 0 in an 8 m wall 3 m high leaves
        // stretches -4 to -0.9 and 0.9 to 4, with a lintel from 2.4 to 3. The gaps must come
        // sorted and apart.
        for (int k = 0; k < b.storeys; ++k) {
            const float y0 = float(k) * h, y1 = y0 + h;
            const std::string base = std::string(sideName(side)) + " Wall " + std::to_string(k);
            float from = -w.length / 2;
            int n = 0;
            for (const Opening& o : fittingOpenings(a.s, b, side, k)) {
                const float g0 = o.offset - gapWidth(o) / 2, g1 = o.offset + gapWidth(o) / 2;
                piece(base + " " + std::to_string(n++), from, g0, y0, y1);
                // Windows are square, so their width serves as height too: the lintel starts 0.9 +
                // 1.2 = 2.1 m above the storey's base.
                const float top = y0 + (o.door ? kDoorHeight : kSillHeight + kWindowWidth);
                piece(base + " Lintel " + std::to_string(n), g0, g1, top, y1);
                if (!o.door) {
                    piece(base + " Sill " + std::to_string(n), g0, g1, y0, y0 + kSillHeight);
                    // The stone sill proud of the face: it marks the window from afar.
                    a.mesh.box(w.middle + w.along * o.offset + w.out * 0.06f +
                                   Vec3{0, y0 + kSillHeight - 0.04f, 0},
                               thick + alongAbs * (gapWidth(o) + 0.12f) + Vec3{0, 0.08f, 0} +
                                   Vec3{std::abs(w.out.x), 0, std::abs(w.out.z)} * 0.12f,
                               b.trim);
                }
                from = g1;
            }
            piece(base + " " + std::to_string(n), from, w.length / 2, y0, y1);
        }
    }
}

struct Stair {
    float x0, x1, zFoot, zTop;  ///< the stairwell [x0, x1] x [front inside, zTop]
};

/// Builds the stair from storey `k` to the next and returns its stairwell.
Stair buildStair(Assembler& a, const BuildingSpec& b, int k) {
    const float t = kWallThickness, h = b.storeyHeight, yb = float(k) * h;
    // In a building 10 m deep the foot is at z = -5 + 0.25 + 2.2 = -2.55 and the top at 2.45,
    // which leaves 2.3 m to the back wall.
    Stair st{-b.width / 2 + t, -b.width / 2 + t + kStairWidth, -b.depth / 2 + t + kStairLanding, 0};
    st.zTop = st.zFoot + kStairRun;
    // The count is rounded, then the rise adjusted to fill the storey exactly: 3 m gives 15 steps
    // of 0.2 m, 3.25 m gives 16 of about 0.203 m.
    const int steps = std::max(1, int(std::lround(h / kStepRise)));
    const float rise = h / float(steps), going = kStairRun / float(steps);
    const float xm = (st.x0 + st.x1) / 2;
    for (int i = 1; i <= steps; ++i) {
        const float top = float(i) * rise;
        a.mesh.box({xm, yb + top / 2, st.zFoot + (float(i) - 0.5f) * going},
                   {kStairWidth, top, going}, b.floor * (i % 2 ? 1.0f : 0.94f));
    }
    // The walked surface runs through the middles of the treads and on over the top edge.
    const std::string n = std::to_string(k);
    // Starting half a tread before the foot gives the ramp the slope of the steps, so over the
    // middle of tread i it is i * rise high. In a 3 m storey it ends at 3.1 m, half a rise above
    // the upper floor. It is not drawn, as the steps already are.
    a.slope("Stair Ramp " + n, {xm, yb, st.zFoot - going / 2}, {xm, yb + h + rise / 2, st.zTop},
            kStairWidth, kSlabThickness, b.floorTag, b.floor, false);
    // The side wall closes the space under the flight and stands on as the rail above it.
    const float side = 0.2f;
    a.part("Stair Side " + n,
           {st.x1 + side / 2, yb + (h + kRailHeight) / 2, (st.zFoot + st.zTop) / 2},
           {side, h + kRailHeight, st.zTop - st.zFoot}, b.wallTag, b.wall);
    const float z0 = -b.depth / 2 + t;
    // At the upper floor's level, this guards the part of the stairwell between the front wall and
    // the foot, which the side wall does not reach.
    a.part("Stair Rail " + n, {st.x1 + side / 2, yb + h + kRailHeight / 2, (z0 + st.zFoot) / 2},
           {side, kRailHeight, st.zFoot - z0}, b.wallTag, b.trim);
    return st;
}

void buildFloors(Assembler& a, const BuildingSpec& b, bool stairs, BuildingParts& out) {
    const float t = kWallThickness, h = b.storeyHeight;
    const float ix0 = -b.width / 2 + t, ix1 = b.width / 2 - t, iz0 = -b.depth / 2 + t,
                iz1 = b.depth / 2 - t;
    auto slab = [&](const std::string& name, float x0, float x1, float z0, float z1, float top,
                    float thick, const char* tag, const Color& c) {
        if (x1 - x0 < 1e-3f || z1 - z0 < 1e-3f) return;
        a.part(name, {(x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2}, {x1 - x0, thick, z1 - z0},
               tag, c);
    };
    // The slab straddles the building's origin height, 0.05 m above and below, so its top does not
    // coincide with ground at that height.
    slab("Floor 0", ix0, ix1, iz0, iz1, 0.05f, 0.1f, kGroundFloorTag, b.trim);
    for (int k = 1; k < b.storeys; ++k) {
        const std::string n = "Floor " + std::to_string(k);
        const float top = float(k) * h;
        if (!stairs) {
            slab(n, ix0, ix1, iz0, iz1, top, kSlabThickness, b.floorTag, b.floor);
            continue;
        }
        const Stair st = buildStair(a, b, k - 1);
        if (k == 1) {
            // Both points lie on the stair's middle line, 0.5 m before the foot and 0.75 m past
            // the top. Without stairs they keep their defaults.
            out.stairFoot = {(st.x0 + st.x1) / 2, 0, st.zFoot - 0.5f};
            out.stairTop = {(st.x0 + st.x1) / 2, top, st.zTop + 0.75f};
        }
        // Two slabs leave the stairwell open. In an 8 x 10 building the first covers x from -1.75
        // to 3.75 over the whole depth, the second x from -3.75 to -1.75 behind the stair's top, z
        // from 2.45 to 4.75.
        slab(n + " Room", st.x1, ix1, iz0, iz1, top, kSlabThickness, b.floorTag, b.floor);
        slab(n + " Landing", ix0, st.x1, st.zTop, iz1, top, kSlabThickness, b.floorTag, b.floor);
    }
}

void buildRoof(Assembler& a, const BuildingSpec& b) {
    const float top = float(b.storeys) * b.storeyHeight, hw = b.width / 2, hd = b.depth / 2;
    a.part("Roof", {0, top + kSlabThickness / 2, 0}, {b.width, kSlabThickness, b.depth}, "Stone",
           b.trim);
    const float y = top + kSlabThickness;
    if (b.roof == Roof::Flat) {
        const float t = kWallThickness, ph = kParapetHeight;
        a.part("Parapet Front", {0, y + ph / 2, -hd + t / 2}, {b.width, ph, t}, b.wallTag, b.wall);
        a.part("Parapet Back", {0, y + ph / 2, hd - t / 2}, {b.width, ph, t}, b.wallTag, b.wall);
        a.part("Parapet Left", {-hw + t / 2, y + ph / 2, 0}, {t, ph, b.depth - 2 * t}, b.wallTag,
               b.wall);
        a.part("Parapet Right", {hw - t / 2, y + ph / 2, 0}, {t, ph, b.depth - 2 * t}, b.wallTag,
               b.wall);
        // A darker coping along the parapet's top: the roof line reads against the sky.
        for (float z : {-hd + kWallThickness / 2, hd - kWallThickness / 2})
            a.mesh.box({0, y + ph + 0.04f, z}, {b.width + 0.08f, 0.08f, t + 0.08f}, b.trim);
        for (float x : {-hw + kWallThickness / 2, hw - kWallThickness / 2})
            a.mesh.box({x, y + ph + 0.04f, 0}, {t + 0.08f, 0.08f, b.depth}, b.trim);
        return;
    }
    const float slope = std::tan(kRoofPitch * mathf::kDeg2Rad);
    // The slope line meets y right above the walls' outer faces, so the eave, 0.4 m further out,
    // lies lower. With a depth of 6 the ridge is 3 * 0.577 = 1.73 m above y and the eave 0.23 m
    // below it.
    const float ridge = y + hd * slope, eave = y - kEaves * slope;
    const float span = b.width + 2 * kEaves;
    a.slope("Roof Front", {0, eave, -hd - kEaves}, {0, ridge, 0}, span, kRoofThickness, "Stone",
            b.roofColor, true);
    a.slope("Roof Back", {0, eave, hd + kEaves}, {0, ridge, 0}, span, kRoofThickness, "Stone",
            b.roofColor, true);
    // The quarter turn lays the gable's width along the building's depth, and the height hd *
    // slope brings its tip up to the ridge line.
    for (float x : {-hw + kWallThickness / 2, hw - kWallThickness / 2})
        a.mesh.gable({x, y, 0}, b.depth, hd * slope, kWallThickness, b.wall, Quat::euler(0, 90, 0));
}

}  // namespace

BuildingParts buildBuilding(Scene& s, const BuildingSpec& spec) {
    BuildingSpec b = spec;
    // The 0.3 m is the least lintel over a door. One value out of range raises every low one and
    // leaves larger ones alone: a 2 x 12 footprint becomes 6 x 12, and 3 storeys stay 3.
    if (b.storeys < 1 || b.width < 3 || b.depth < 3 || b.storeyHeight < kDoorHeight + 0.3f) {
        s.engine().log().warning("Building " + b.name +
                                 ": footprint or storeys out of range; built as 1 storey 6 x 6");
        b.storeys = std::max(b.storeys, 1);
        b.width = std::max(b.width, 6.0f);
        b.depth = std::max(b.depth, 6.0f);
        b.storeyHeight = std::max(b.storeyHeight, 3.0f);
    }
    GameObject& root = s.create(b.name);
    root.setLayer(kEnvironmentLayer);
    root.setTag(b.wallTag);
    root.transform().setPosition(b.at);
    root.transform().setRotation(Quat::euler(0, b.yaw, 0));
    Assembler a{s, root};

    bool stairs = b.stairs && b.storeys > 1;
    const float t = kWallThickness;
    // With the walls added, stairs need a depth of 2.2 + 5 + 2.2 + 0.5 = 9.9 m and a width of 2 +
    // 2.2 + 0.5 = 4.7 m. Otherwise the upper floors are closed slabs.
    if (stairs && (kStairLanding + kStairRun + kUpperLanding > b.depth - 2 * t ||
                   kStairWidth + kUpperLanding > b.width - 2 * t)) {
        s.engine().log().warning("Building " + b.name + ": the stairs do not fit; left out");
        stairs = false;
    }
    BuildingParts out;
    out.root = &root;
    buildWalls(a, b);
    buildFloors(a, b, stairs, out);
    buildRoof(a, b);

    // Takes the geometry as gathered so far, so it has to follow all three build steps.
    a.mesh.attach(s, root, look::Pattern::Concrete);
    root.addComponent<NavStatic>();
    out.colliders = a.colliders;
    return out;
}

}  // namespace content::env
