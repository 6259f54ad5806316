// Exact geometry of the primitive shapes in their own frame (centred at the origin, axis
// along Y): ray tests, nearest points and surface triangles. Internal to engine/physics.
#pragma once

#include <vector>

#include "engine/core/math/Vec.h"

namespace engine::geometry {

// Ray tests: `o` origin, `d` unit direction, hits within [0, maxT]. A ray that starts inside
// the shape reports nothing, as Bullet's own ray test does. On a hit, `t` is the distance and
// `n` the unit outward normal.
bool rayBox(const Vec3& o, const Vec3& d, float maxT, const Vec3& halfExtents, float& t, Vec3& n);
bool raySphere(const Vec3& o, const Vec3& d, float maxT, const Vec3& center, float radius, float& t,
               Vec3& n);
/// A capsule whose segment runs from (0, -halfSegment, 0) to (0, halfSegment, 0).
bool rayCapsule(const Vec3& o, const Vec3& d, float maxT, float radius, float halfSegment, float& t,
                Vec3& n);
bool rayCylinder(const Vec3& o, const Vec3& d, float maxT, float radius, float halfHeight, float& t,
                 Vec3& n);
/// Two-sided triangle test; `n` faces the ray's origin.
bool rayTriangle(const Vec3& o, const Vec3& d, float maxT, const Vec3& a, const Vec3& b,
                 const Vec3& c, float& t, Vec3& n);

// Nearest points; a point inside a solid shape is its own nearest point.
Vec3 closestOnBox(const Vec3& p, const Vec3& halfExtents);
Vec3 closestOnSphere(const Vec3& p, float radius);
Vec3 closestOnCapsule(const Vec3& p, float radius, float halfSegment);
Vec3 closestOnCylinder(const Vec3& p, float radius, float halfHeight);
Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
Vec3 closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);
/// Squared distance between segments [p0, p1] and [q0, q1].
float segmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1);

// Surface triangles, outward front faces ((v1 - v0) x (v2 - v0) points out).
void appendBox(const Vec3& halfExtents, std::vector<Vec3>& v, std::vector<int>& i);
/// A surface of revolution about Y through the profile points (radius, y), bottom to top;
/// a zero radius closes the shape at that height.
void appendLathe(const std::vector<Vec2>& profile, int segments, std::vector<Vec3>& v,
                 std::vector<int>& i);
void appendSphere(float radius, int segments, std::vector<Vec3>& v, std::vector<int>& i);
void appendCapsule(float radius, float halfSegment, int segments, std::vector<Vec3>& v,
                   std::vector<int>& i);
void appendCylinder(float radius, float halfHeight, int segments, std::vector<Vec3>& v,
                    std::vector<int>& i);

}  // namespace engine::geometry
