/*
 * Dresses the open country with target boards, fenced fields, wrecks and a scatter of trees.
 * buildCountry runs the helpers in turn, and each hangs what it makes under statics at heights
 * read from the finished terrain. The trees come from a hash of their grid indices, so the same
 * ones grow on each load; they avoid places by layout constants, not by looking at what has been
 * built.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/soldiers/YardKit.h"
#include "content/world/Env1.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "missions/TutorialHandling.h"

namespace content::world::env1 {

using namespace engine;

namespace {

constexpr float kTreeSpacing = 24;  ///< m between the scatter's grid points
constexpr Color kBoard{0.85f, 0.82f, 0.7f, 1};
constexpr Color kPost{0.35f, 0.27f, 0.18f, 1};

// The casts come before the products, so overflow wraps as unsigned arithmetic instead of being
// undefined. hash(0, 0) is 0, which makes the south-west corner cell a glade.
uint32_t hash(int i, int j) {
    uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Maps the low 16 bits to 0 to 1, both ends included. Callers shift h to draw several values from
// one hash; the bit windows overlap, so the values are not independent.
float unit(uint32_t h) {
    return float(h & 0xffffu) / 65535.0f;
}

bool inRect(Vec2 p, Vec2 centre, Vec2 half, float margin) {
    return std::abs(p.x - centre.x) < half.x + margin && std::abs(p.y - centre.y) < half.y + margin;
}

/// Where no tree stands: the pads and roads (with room round them), and the sniper area,
/// whose own helper places its scenery.
bool keptClear(Vec2 p) {
    // With no lower bound tested, this clears the whole corner where x < 626 and z < 286.
    if (p.x < kSniperMax.x + 6 && p.y < kSniperMax.y + 6) return true;
    if (inRect(p, kVillagePad, kVillageHalf, 6)) return true;
    if (inRect(p, kFarm, kFarmPadHalf, 4)) return true;
    // The half width passed is the full road width, so with the margin trees stay 12 m from the
    // centre line, outside x 678 to 702.
    if (inRect(p, {kFarmRoadX, (kFarmRoadNorth + kFarmRoadSouth) / 2},
               {kFarmRoadWidth, (kFarmRoadNorth - kFarmRoadSouth) / 2}, 6))
        return true;
    const float laneEnd = kFarm.x - kFarmWallHalf.x;
    if (inRect(p, {(kFarmRoadX + laneEnd) / 2, kFarmRoadSouth}, {(laneEnd - kFarmRoadX) / 2, 4}, 6))
        return true;
    const auto near = [&](Vec2 c, float r) { return Vec2::distance(p, c) < r; };
    return near(kTutorialPad, kTutorialPadRadius + 6) ||
           near(kLandingField, kLandingFieldRadius + 10) ||
           near(kMusterField, kMusterFieldRadius + 6);
}

void trees(Scene& s, GameObject& statics, const env::Terrain& t) {
    GameObject& group = s.create("Trees", &statics);
    // Leaves 8 m free at the map's edges: half is 192, so 16 by 16 cells of 24 m cover x 458 to
    // 842 and z 108 to 492.
    const float half = kEnv1Size / 2 - 8;
    int n = 0;
    for (int j = 0; float(j) * kTreeSpacing < 2 * half; ++j)
        for (int i = 0; float(i) * kTreeSpacing < 2 * half; ++i) {
            const uint32_t h = hash(i, j);
            if (unit(h) < 0.35f) continue;  // glades
            const Vec2 p = kEnv1Centre + Vec2{-half + (float(i) + unit(h >> 3)) * kTreeSpacing,
                                              -half + (float(j) + unit(h >> 7)) * kTreeSpacing};
            // n rises only for a tree that is placed, so a change to keptClear renumbers the trees
            // after it.
            if (keptClear(p)) continue;
            env::tree(s, "Tree " + std::to_string(n), t.onGround(p.x, p.y), 6 + 4 * unit(h >> 11),
                      int(h % 97))
                .setParent(&group);
            ++n;
        }
}

/// The tutorial's three target boards, 20 m past the dog step's place.
void targetBoards(Scene& s, GameObject& statics, const env::Terrain& t) {
    const Vec3 place = t.onGround(kDogStep.x, kDogStep.y);
    for (float x : {-6.f, 0.f, 6.f}) {
        // The height is read once, at the dog step. That holds because the boards stand on the
        // same flat pad, about 15 m at most from its middle and inside its 34 m radius.
        const Vec3 at = place + Vec3{x, 0, 20};
        soldiers::yardBlock(s, "TargetPost", at + Vec3{0, 0.6f, 0}, {0.15f, 1.2f, 0.15f}, kPost,
                            "Wood")
            .setParent(&statics);
        soldiers::yardBlock(s, "TargetBoard", at + Vec3{0, 1.6f, 0}, {1.2f, 1.2f, 0.1f}, kBoard,
                            "Wood")
            .setParent(&statics);
    }
}

/// A fence round a field, in segments of at most kFenceSegment m so that it follows the ground,
/// with a gap for a gate in its first side.
void fencedField(Scene& s, GameObject& statics, const env::Terrain& t, const char* name, Vec2 lo,
                 Vec2 hi) {
    constexpr float kFenceSegment = 12, kGate = 4;
    const Vec2 corners[] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}};
    int n = 0;
    for (int side = 0; side < 4; ++side) {
        const Vec2 a = corners[side], b = corners[side + 1];
        const float length = Vec2::distance(a, b);
        const int parts = std::max(1, int(std::ceil(length / kFenceSegment)));
        for (int k = 0; k < parts; ++k) {
            float f0 = float(k) / float(parts), f1 = float(k + 1) / float(parts);
            // Cuts the gap from the start of the middle part. East Field's first side is 54 m, so
            // 5 parts of 10.8 m; part 2 would run from x 799.6 to 810.4 and now starts at 803.6.
            // The first side must be longer than kGate, or f0 would reach f1.
            if (side == 0 && k == parts / 2) f0 += kGate / length;  // the gate
            const Vec2 p0 = a + (b - a) * f0, p1 = a + (b - a) * f1;
            env::fence(s, std::string(name) + " Fence " + std::to_string(n++),
                       t.onGround(p0.x, p0.y), t.onGround(p1.x, p1.y))
                .setParent(&statics);
        }
    }
}

void wrecks(Scene& s, GameObject& statics, const env::Terrain& t) {
    const struct {
        const char* name;
        Vec2 at;
        float yaw;
        Color color;
    } kWrecks[] = {
        {"Wreck Farm Road", {kFarmRoadX + 1.5f, 330}, 170, {0.32f, 0.26f, 0.2f, 1}},
        {"Wreck Field", {805, 350}, 62, {0.26f, 0.28f, 0.22f, 1}},
        {"Wreck Valley", {660, 300}, 115, {0.3f, 0.2f, 0.16f, 1}},
    };
    for (const auto& w : kWrecks)
        env::wreck(s, w.name, t.onGround(w.at.x, w.at.y), w.yaw, w.color).setParent(&statics);
}

}  // namespace

void buildCountry(Scene& s, GameObject& statics, const env::Terrain& t) {
    targetBoards(s, statics, t);
    fencedField(s, statics, t, "East Field", {778, 300}, {832, 386});
    fencedField(s, statics, t, "Landing Field", kLandingField - Vec2{24, 24},
                kLandingField + Vec2{24, 24});
    fencedField(s, statics, t, "North Field", {640, 480}, {700, 492});
    wrecks(s, statics, t);
    trees(s, statics, t);
}

}  // namespace content::world::env1
