/*
 * Intersects rays with boxes, spheres, capsules, cylinders and triangles, finds nearest points on
 * them, and builds their triangle meshes. The ray tests return the entry distance and write their
 * outputs only on a hit. Capsule queries rest on the segment and sphere helpers. Spheres, capsules
 * and cylinders are reduced to a profile that one lathe routine spins into rings, and the box and
 * the lathe pass their triangles through a single helper that fixes the winding. Nothing is kept
 * between calls, and the mesh builders append to the caller's vectors.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Mathf.h"

namespace engine::geometry {

namespace {

constexpr float kParallel = 1e-12f;  // squared lengths below this count as zero

/// Appends a triangle of existing vertices, turned so that its front faces away from the
/// origin (every primitive here is convex around it); degenerate triangles are dropped.
void addTriangle(const std::vector<Vec3>& v, std::vector<int>& idx, int a, int b, int c) {
    // The length of n is twice the triangle's area, so the test below drops slivers whose doubled
    // area is under 1e-6.
    Vec3 n = Vec3::cross(v[size_t(b)] - v[size_t(a)], v[size_t(c)] - v[size_t(a)]);
    if (n.sqrLength() < kParallel) return;
    Vec3 centroid = (v[size_t(a)] + v[size_t(b)] + v[size_t(c)]) / 3.0f;
    // Swapping two corners reverses the normal. Callers may therefore list corners in either turn,
    // but the vertices must lie around the origin.
    if (Vec3::dot(n, centroid) < 0) std::swap(b, c);
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
}

}  // namespace

// Intersects the ray's spans between the three pairs of faces. From (-3, 0, 0) along +X at half
// extents of 1, the X span is [2, 4] and the other axes set no limit, so t = 2 and n = (-1, 0, 0).
bool rayBox(const Vec3& o, const Vec3& d, float maxT, const Vec3& h, float& t, Vec3& n) {
    float tmin = -mathf::kInfinity, tmax = mathf::kInfinity;
    int axis = -1;
    float side = 0;
    for (int k = 0; k < 3; ++k) {
        const float ok = o[k], dk = d[k], hk = h[k];
        // A ray parallel to these faces never crosses them: it misses if it starts outside the
        // pair, otherwise the axis sets no limit. This also keeps the division below away from
        // zero.
        if (std::fabs(dk) < 1e-9f) {
            if (ok < -hk || ok > hk) return false;
            continue;
        }
        float tnear = dk > 0 ? (-hk - ok) / dk : (hk - ok) / dk;
        float tfar = dk > 0 ? (hk - ok) / dk : (-hk - ok) / dk;
        // The last plane entered gives the normal. The strict comparison leaves an exact tie, at
        // an edge or corner, to the lower axis.
        if (tnear > tmin) {
            tmin = tnear;
            axis = k;
            side = dk > 0 ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, tfar);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0 || tmin > maxT) return false;  // inside, behind or too far
    t = tmin;
    n = {axis == 0 ? side : 0.0f, axis == 1 ? side : 0.0f, axis == 2 ? side : 0.0f};
    return true;
}

namespace {

/// raySphere's distance alone: a capsule works out the normal of the one hit it keeps.
bool sphereEntry(const Vec3& o, const Vec3& d, float maxT, const Vec3& center, float radius,
                 float& t) {
    // With d of unit length the quadratic's leading term is 1 and drops out. From (0, 0, -5) along
    // +Z at a unit sphere on the origin, c = 24, b = -5 and disc = 1, so the entry is at 4.
    Vec3 oc = o - center;
    float c = oc.sqrLength() - radius * radius;
    if (c < 0) return false;  // starts inside
    float b = Vec3::dot(oc, d);
    float disc = b * b - c;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    return true;
}

}  // namespace

bool raySphere(const Vec3& o, const Vec3& d, float maxT, const Vec3& center, float radius, float& t,
               Vec3& n) {
    float hit;
    if (!sphereEntry(o, d, maxT, center, radius, hit)) return false;
    t = hit;
    n = (o + d * hit - center).normalized();
    return true;
}

bool rayCapsule(const Vec3& o, const Vec3& d, float maxT, float radius, float halfSegment, float& t,
                Vec3& n) {
    const Vec3 a{0, -halfSegment, 0}, b{0, halfSegment, 0};
    // The parts are tested one by one below, so an inside start must be ruled out first. With
    // radius 1 and halfSegment 3, a ray from the origin along +Y would otherwise report the top
    // cap's buried underside at t = 2.
    if ((o - closestOnSegment(o, a, b)).sqrLength() < radius * radius) return false;
    float best = mathf::kInfinity;
    float qa = d.x * d.x + d.z * d.z;
    // A ray running along the axis cannot enter through the side, so only the caps are tried.
    if (qa > kParallel) {
        float qb = o.x * d.x + o.z * d.z;
        float qc = o.x * o.x + o.z * o.z - radius * radius;
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            // The smaller root enters the endless cylinder. It counts only if its height falls on
            // the straight part; beyond that the caps decide.
            float hit = (-qb - std::sqrt(disc)) / qa;
            float y = o.y + d.y * hit;
            if (hit >= 0 && hit <= maxT && std::fabs(y) <= halfSegment) best = hit;
        }
    }
    // The side, then each cap in turn, keeps the nearest; the normal is the kept one's.
    const Vec3 caps[2] = {a, b};
    int kept = -1;  // the side, or the index of a cap
    float tc;
    for (int i = 0; i < 2; ++i)
        if (sphereEntry(o, d, maxT, caps[i], radius, tc) && tc < best) {
            // A cap's entry buried in the straight part loses here, because a ray from outside
            // crosses the side first. On an exact tie the earlier part stays.
            best = tc;
            kept = i;
        }
    if (best == mathf::kInfinity) return false;
    t = best;
    const Vec3 p = o + d * best;
    n = kept < 0 ? Vec3(p.x, 0, p.z).normalized() : (p - caps[kept]).normalized();
    return true;
}

bool rayCylinder(const Vec3& o, const Vec3& d, float maxT, float radius, float halfHeight, float& t,
                 Vec3& n) {
    const float r2 = radius * radius;
    // Both comparisons are strict, so a start exactly on the surface is not taken as inside.
    if (o.x * o.x + o.z * o.z < r2 && std::fabs(o.y) < halfHeight) return false;
    // [ty0, ty1] is the ray's span between the end planes and [tc0, tc1] its span within the
    // endless cylinder. The solid is where they overlap; infinite bounds mean no limit.
    float ty0 = -mathf::kInfinity, ty1 = mathf::kInfinity;
    if (std::fabs(d.y) < 1e-9f) {
        if (std::fabs(o.y) > halfHeight) return false;
    } else {
        float a = (-halfHeight - o.y) / d.y, b = (halfHeight - o.y) / d.y;
        ty0 = std::min(a, b);
        ty1 = std::max(a, b);
    }
    float tc0 = -mathf::kInfinity, tc1 = mathf::kInfinity;
    float qa = d.x * d.x + d.z * d.z;
    float qc = o.x * o.x + o.z * o.z - r2;
    if (qa < kParallel) {
        if (qc > 0) return false;
    } else {
        float qb = o.x * d.x + o.z * d.z;
        float disc = qb * qb - qa * qc;
        if (disc < 0) return false;
        float sq = std::sqrt(disc);
        tc0 = (-qb - sq) / qa;
        tc1 = (-qb + sq) / qa;
    }
    float enter = std::max(ty0, tc0), exit = std::min(ty1, tc1);
    if (enter > exit || enter < 0 || enter > maxT) return false;
    t = enter;
    // The span entered last names the surface that was hit. A tie, on the rim, goes to the flat
    // end.
    if (ty0 >= tc0) {
        n = {0, d.y > 0 ? -1.0f : 1.0f, 0};
    } else {
        Vec3 p = o + d * enter;
        n = Vec3(p.x, 0, p.z).normalized();
    }
    return true;
}

bool rayTriangle(const Vec3& o, const Vec3& d, float maxT, const Vec3& a, const Vec3& b,
                 const Vec3& c, float& t, Vec3& n) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Vec3::cross(d, e2);
    float det = Vec3::dot(e1, p);
    // A ray in or parallel to the triangle's plane gives a determinant near zero, as does a
    // triangle without area. Either sign passes, which makes the test two-sided.
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Vec3 s = o - a;
    // u and v are the hit's weights towards b and c. It lies in the triangle when neither is
    // negative and their sum is at most 1.
    float u = Vec3::dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 q = Vec3::cross(s, e1);
    float v = Vec3::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float hit = Vec3::dot(e2, q) * inv;
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    n = Vec3::cross(e1, e2).normalized();
    if (Vec3::dot(n, d) > 0) n = -n;
    return true;
}

Vec3 closestOnBox(const Vec3& p, const Vec3& h) {
    // std::clamp needs its low bound no greater than its high one, so half extents must not be
    // negative.
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

Vec3 closestOnSphere(const Vec3& p, float radius) {
    float len = p.length();
    // Testing the length first also keeps a point at the centre from being divided by zero.
    return len <= radius ? p : p * (radius / len);
}

Vec3 closestOnCapsule(const Vec3& p, float radius, float halfSegment) {
    // The capsule is every point within radius of its segment, so the nearest surface point lies
    // on the line from q to p.
    Vec3 q = closestOnSegment(p, {0, -halfSegment, 0}, {0, halfSegment, 0});
    Vec3 d = p - q;
    float len = d.length();
    return len <= radius ? p : q + d * (radius / len);
}

Vec3 closestOnCylinder(const Vec3& p, float radius, float halfHeight) {
    Vec3 q{p.x, std::clamp(p.y, -halfHeight, halfHeight), p.z};
    // Height and distance from the axis are limited independently, so a point past both lands on
    // the rim. With radius 1 and halfHeight 2, (3, 5, 4) has rl = 5 and gives (0.6, 2, 0.8).
    float rl = std::sqrt(p.x * p.x + p.z * p.z);
    if (rl > radius) {
        q.x *= radius / rl;
        q.z *= radius / rl;
    }
    return q;
}

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = ab.sqrLength();
    if (len2 < kParallel) return a;
    // Without the clamp the result could slide off the ends along the endless line.
    float t = std::clamp(Vec3::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Voronoi regions of the vertices, edges and face, in that order.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vec3::dot(ab, ap), d2 = Vec3::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = Vec3::dot(ab, bp), d4 = Vec3::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, and vb and va below, are unscaled weights of c, b and a. One that is not positive puts
    // p's projection on or beyond the edge opposite that corner.
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction along the edge.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = Vec3::dot(ab, cp), d6 = Vec3::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Every outer region has returned by now, so p projects into the face and the weights only
    // need scaling to sum to 1.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

float segmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    float a = d1.sqrLength(), e = d2.sqrLength(), f = Vec3::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kParallel && e <= kParallel) return r.sqrLength();
    if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vec3::dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vec3::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have many equally near pairs on their lines, so s starts at 0 and
            // the steps below settle t.
            s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s. If it falls off the segment, it is pinned to that end and s
            // is solved again for that end point, since the earlier s suited a point no longer
            // used.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).sqrLength();
}

void appendBox(const Vec3& h, std::vector<Vec3>& v, std::vector<int>& idx) {
    // Indices count from the vertices already present, so several shapes can share one pair of
    // vectors.
    const int base = int(v.size());
    for (int k = 0; k < 8; ++k)
        v.push_back({k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z});
    // Each face as two triangles of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Corners run around each face's rim, so both triangles share the diagonal f[0] to f[2]. Their
    // turn does not matter, as addTriangle sets it.
    for (const auto& f : kFaces) {
        addTriangle(v, idx, base + f[0], base + f[1], base + f[2]);
        addTriangle(v, idx, base + f[0], base + f[2], base + f[3]);
    }
}

void appendLathe(const std::vector<Vec2>& profile, int segments, std::vector<Vec3>& v,
                 std::vector<int>& idx) {
    segments = std::max(segments, 3);
    std::vector<int> ringStart;  // first vertex of each profile point; poles have one vertex
    for (const Vec2& p : profile) {
        ringStart.push_back(int(v.size()));
        if (p.x <= 0) {
            v.push_back({0, p.y, 0});
            continue;
        }
        for (int s = 0; s < segments; ++s) {
            float a = 2.0f * mathf::kPi * float(s) / float(segments);
            v.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    }
    // Writing k + 1 < size() instead of subtracting 1 keeps an empty profile from wrapping the
    // unsigned size.
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const bool pole0 = profile[k].x <= 0, pole1 = profile[k + 1].x <= 0;
        const int r0 = ringStart[k], r1 = ringStart[k + 1];
        for (int s = 0; s < segments; ++s) {
            // The last segment joins back to the ring's first vertex, so there is no doubled seam.
            const int n = (s + 1) % segments;
            // Two poles in a row span only a line on the axis, which has no surface.
            if (pole0 && pole1) break;
            if (pole0) {
                addTriangle(v, idx, r0, r1 + s, r1 + n);
            } else if (pole1) {
                addTriangle(v, idx, r0 + s, r0 + n, r1);
            } else {
                addTriangle(v, idx, r0 + s, r0 + n, r1 + n);
                addTriangle(v, idx, r0 + s, r1 + n, r1 + s);
            }
        }
    }
}

void appendSphere(float radius, int segments, std::vector<Vec3>& v, std::vector<int>& idx) {
    appendCapsule(radius, 0, segments, v, idx);
}

void appendCapsule(float radius, float halfSegment, int segments, std::vector<Vec3>& v,
                   std::vector<int>& idx) {
    // 16 segments give 4 bands of 22.5 degrees, the same step as around the axis.
    const int bands = std::max(segments / 4, 2);  // per hemisphere
    std::vector<Vec2> profile;
    for (int b = 0; b <= bands; ++b) {
        float a = -0.5f * mathf::kPi + 0.5f * mathf::kPi * float(b) / float(bands);
        profile.push_back({radius * std::cos(a), radius * std::sin(a) - halfSegment});
    }
    // The equator ring is shared when there is no straight part.
    for (int b = halfSegment > 0 ? 0 : 1; b <= bands; ++b) {
        float a = 0.5f * mathf::kPi * float(b) / float(bands);
        profile.push_back({radius * std::cos(a), radius * std::sin(a) + halfSegment});
    }
    // The cosine of a float quarter turn is not exactly 0. A tiny positive radius would make
    // appendLathe build a ring of nearly coincident points instead of a single pole vertex.
    profile.front().x = 0;
    profile.back().x = 0;
    appendLathe(profile, segments, v, idx);
}

void appendCylinder(float radius, float halfHeight, int segments, std::vector<Vec3>& v,
                    std::vector<int>& idx) {
    // The two axis points close the ends as fans. Each rim ring is shared by its end and the side,
    // so 8 segments make 18 vertices.
    appendLathe({{0, -halfHeight}, {radius, -halfHeight}, {radius, halfHeight}, {0, halfHeight}},
                segments, v, idx);
}

}  // namespace engine::geometry
