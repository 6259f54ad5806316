#include "engine/physics/TriangleContacts.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Squared lengths below this are no direction (a degenerate triangle, parallel edges).
constexpr btScalar kNoDirection = btScalar(1e-20);
/// An edge or box-face axis replaces a face axis only when it beats it by this share of the
/// box's size, so that a resting contact keeps its normal step after step.
constexpr btScalar kAxisBias = btScalar(1e-3);
/// A capsule's nearest way out this close to the triangle's normal touches the face.
constexpr btScalar kFaceCos = btScalar(0.9999);

/// A convex polygon, clipped plane by plane: a triangle by four planes, or a quad by three,
/// gives at most seven points.
struct Polygon {
    btVector3 p[8];
    int n = 0;
};

/// The part of `in` where dot(o, x) <= c.
Polygon clip(const Polygon& in, const btVector3& o, btScalar c) {
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const btVector3& a = in.p[i];
        const btVector3& b = in.p[(i + 1) % in.n];
        const btScalar da = o.dot(a) - c, db = o.dot(b) - c;
        if (da <= 0 && out.n < 8) out.p[out.n++] = a;
        if (((da < 0 && db > 0) || (da > 0 && db < 0)) && out.n < 8)
            out.p[out.n++] = a + (b - a) * (da / (da - db));
    }
    return out;
}

/// The closest points `c1` on segment p1–q1 and `c2` on segment p2–q2.
void closestSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                     const btVector3& q2, btVector3& c1, btVector3& c2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a > kNoDirection && e > kNoDirection) {
        const btScalar c = d1.dot(r), b = d1.dot(d2), denom = a * e - b * b;
        // Parallel segments: any point of the first will do as a start.
        s = denom > btScalar(1e-6) * a * e
                ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1))
                : btScalar(0);
        t = (b * s + f) / e;
        if (t < 0) {
            t = 0;
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else if (t > 1) {
            t = 1;
            s = btClamped((b - c) / a, btScalar(0), btScalar(1));
        }
    } else if (e > kNoDirection) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else if (a > kNoDirection) {
        s = btClamped(-d1.dot(r) / a, btScalar(0), btScalar(1));
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

/// The point of triangle abc nearest `p`; `inFace` when it lies inside, off every edge.
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c, bool& inFace) {
    inFace = false;
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    inFace = true;
    const btScalar w = 1 / (va + vb + vc);
    return a + ab * (vb * w) + ac * (vc * w);
}

/// Widens the span [lo, hi] of a triangle along an axis by a slab behind it, `depth` (the
/// axis's share of the slab's thickness) deep. Ground lies behind a mesh's triangles: a
/// shape whose middle sinks less than half its own depth behind one (a fast shell, whose
/// sweep stops its middle at the surface) comes back out in front, where a bare two-sided
/// triangle would push it on through; one sunk deeper still leaves behind, as it did.
void backSlab(btScalar depth, btScalar& lo, btScalar& hi) {
    if (depth > 0)
        lo -= depth;
    else
        hi -= depth;
}

/// The triangle's edges, its unit normal, and its edges' outward normals in its plane.
struct Tri {
    btVector3 v[3], e[3], n, out[3];
    bool valid = false;

    explicit Tri(const btVector3 (&p)[3], const btVector3& shift) {
        for (int i = 0; i < 3; ++i)
            v[i] = p[i] - shift;
        for (int i = 0; i < 3; ++i)
            e[i] = v[(i + 1) % 3] - v[i];
        n = e[0].cross(e[1]);
        if (n.length2() <= kNoDirection) return;
        n.normalize();
        for (int i = 0; i < 3; ++i)
            out[i] = e[i].cross(n);
        valid = true;
    }
    /// How far `x` (in the plane or above it) lies outside edge i; not scaled to metres.
    btScalar outside(int i, const btVector3& x) const { return out[i].dot(x - v[i]); }
    /// Whether `x` lies over the triangle (or under it), along its normal.
    bool over(const btVector3& x) const {
        return outside(0, x) <= 0 && outside(1, x) <= 0 && outside(2, x) <= 0;
    }
};

/// The contact points kept of `n` candidates: the deepest, the farthest from it, the one
/// spreading those two widest, then the one farthest from all three.
int pickFour(const btVector3* p, const btScalar* d, int n, int (&keep)[4]) {
    if (n <= 4) {
        for (int i = 0; i < n; ++i)
            keep[i] = i;
        return n;
    }
    auto argmax = [n](auto score) {
        int best = 0;
        btScalar top = score(0);
        for (int i = 1; i < n; ++i)
            if (const btScalar s = score(i); s > top) {
                top = s;
                best = i;
            }
        return best;
    };
    keep[0] = argmax([&](int i) { return -d[i]; });
    keep[1] = argmax([&](int i) { return (p[i] - p[keep[0]]).length2(); });
    const btVector3 side = p[keep[1]] - p[keep[0]];
    keep[2] = argmax([&](int i) { return (p[i] - p[keep[0]]).cross(side).length2(); });
    keep[3] = argmax([&](int i) {
        return std::min({(p[i] - p[keep[0]]).length2(), (p[i] - p[keep[1]]).length2(),
                         (p[i] - p[keep[2]]).length2()});
    });
    return 4;
}

/// Candidates in a local frame, handed out in the world's.
struct Candidates {
    btVector3 p[8];
    btScalar d[8];
    int n = 0;
    void add(const btVector3& point, btScalar dist) {
        if (n < 8) {
            p[n] = point;
            d[n] = dist;
            ++n;
        }
    }
    void into(TriangleContacts& out, const btTransform& toWorld) const {
        int keep[4];
        out.count = pickFour(p, d, n, keep);
        for (int i = 0; i < out.count; ++i) {
            out.onTriangle[i] = toWorld * p[keep[i]];
            out.distance[i] = d[keep[i]];
        }
    }
};

}  // namespace

TriangleContacts TriangleContacts::box(const btVector3& h, const btTransform& pose,
                                       const btVector3 (&tri)[3], btScalar margin, btScalar reach) {
    TriangleContacts out;
    // In the box's frame, so the box is centred and square to the axes.
    btVector3 local[3];
    for (int i = 0; i < 3; ++i)
        local[i] = pose.invXform(tri[i]);
    const Tri t(local, btVector3(0, 0, 0));
    if (!t.valid) return out;

    enum Kind { Face, BoxFace, Edges };
    Kind kind = Face;
    int boxAxis = 0, triEdge = 0;
    btVector3 dir(0, 0, 0);
    btScalar best = -BT_LARGE_FLOAT, bestGap = 0;
    const btScalar bias = kAxisBias * h.length();
    auto reachAlong = [&h](const btVector3& a) {
        return h.x() * std::abs(a.x()) + h.y() * std::abs(a.y()) + h.z() * std::abs(a.z());
    };
    const btScalar backing = reachAlong(t.n);
    // Over the face the way out is across it: a mesh's inner edges, where a sunk shape
    // straddles two triangles, would otherwise push it sideways off each.
    const bool overFace = t.over(btVector3(0, 0, 0));
    // The gap along unit axis `a`, the box on whichever side leaves the wider one; false
    // when the triangle itself lies past reach along it (no contact at all).
    auto test = [&](const btVector3& a, Kind k, int i, int j, btScalar favour) {
        const btScalar rb = reachAlong(a);
        const btScalar p0 = a.dot(t.v[0]), p1 = a.dot(t.v[1]), p2 = a.dot(t.v[2]);
        btScalar lo = std::min({p0, p1, p2}), hi = std::max({p0, p1, p2});
        const btScalar bareAbove = -rb - hi - margin, bareBelow = lo - rb - margin;
        const btScalar bare = std::max(bareAbove, bareBelow);
        if (bare > reach) return false;
        // Apart along it, the bare triangle's gap; overlapping, the side the slab leaves.
        if (bare <= 0) backSlab(a.dot(t.n) * backing, lo, hi);
        const btScalar above = -rb - hi, below = lo - rb;
        const btScalar g = std::max(above, below) - margin;
        if (g > best + favour && (k == Face || !overFace)) {
            best = g;
            bestGap = above >= below ? bareAbove : bareBelow;
            dir = above >= below ? a : -a;
            kind = k;
            boxAxis = i;
            triEdge = j;
        }
        return true;
    };
    if (!test(t.n, Face, 0, 0, 0)) return out;
    for (int i = 0; i < 3; ++i) {
        btVector3 a(0, 0, 0);
        a[i] = 1;
        if (!test(a, BoxFace, i, 0, bias)) return out;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            btVector3 unit(0, 0, 0);
            unit[i] = 1;
            btVector3 a = unit.cross(t.e[j]);
            if (a.length2() <= btScalar(1e-6) * t.e[j].length2()) continue;  // parallel
            if (!test(a.normalized(), Edges, i, j, bias)) return out;
        }

    out.gap = bestGap;
    out.normal = pose.getBasis() * dir;
    Candidates c;
    if (kind == Face) {
        // The box's face turned most towards the triangle, cut to the triangle's edges.
        int k = 0;
        for (int i = 1; i < 3; ++i)
            if (std::abs(dir[i]) > std::abs(dir[k])) k = i;
        const int u = (k + 1) % 3, w = (k + 2) % 3;
        Polygon face;
        face.n = 4;
        const btScalar su[4] = {1, -1, -1, 1}, sw[4] = {1, 1, -1, -1};
        for (int q = 0; q < 4; ++q) {
            face.p[q][k] = dir[k] > 0 ? -h[k] : h[k];
            face.p[q][u] = su[q] * h[u];
            face.p[q][w] = sw[q] * h[w];
        }
        for (int j = 0; j < 3 && face.n; ++j)
            face = clip(face, t.out[j], t.out[j].dot(t.v[j]));
        for (int q = 0; q < face.n; ++q) {
            const btScalar s = (face.p[q] - t.v[0]).dot(dir);
            if (s - margin <= reach) c.add(face.p[q] - dir * (s - margin), s - margin);
        }
    } else if (kind == BoxFace) {
        // The triangle cut to the sides of the box's face that meets it.
        Polygon poly;
        poly.n = 3;
        for (int q = 0; q < 3; ++q)
            poly.p[q] = t.v[q];
        for (int i = 0; i < 3 && poly.n; ++i) {
            if (i == boxAxis) continue;
            btVector3 o(0, 0, 0);
            o[i] = 1;
            poly = clip(poly, o, h[i]);
            if (poly.n) poly = clip(poly, -o, h[i]);
        }
        for (int q = 0; q < poly.n; ++q) {
            const btScalar d = -poly.p[q].dot(dir) - h[boxAxis] - margin;
            if (d <= reach) c.add(poly.p[q] + dir * margin, d);
        }
    } else {
        // The box's edge along `boxAxis` nearest the triangle, against the triangle's edge.
        btVector3 from, to;
        for (int i = 0; i < 3; ++i)
            from[i] = dir[i] > 0 ? -h[i] : h[i];
        to = from;
        from[boxAxis] = -h[boxAxis];
        to[boxAxis] = h[boxAxis];
        btVector3 onBox, onTri;
        closestSegments(from, to, t.v[triEdge], t.v[(triEdge + 1) % 3], onBox, onTri);
        c.add(onTri + dir * margin, bestGap);
    }
    if (c.n == 0) {
        // Touching along the least overlap but with no face cut left (a box corner just
        // past an edge): the triangle's point nearest the box's deepest corner.
        btVector3 corner;
        for (int i = 0; i < 3; ++i)
            corner[i] = dir[i] > 0 ? -h[i] : h[i];
        bool inFace;
        c.add(closestOnTriangle(corner, t.v[0], t.v[1], t.v[2], inFace) + dir * margin, bestGap);
    }
    c.into(out, pose);
    return out;
}

TriangleContacts TriangleContacts::capsule(const btVector3& a0, const btVector3& b0,
                                           btScalar radius, const btVector3 (&tri)[3],
                                           btScalar margin, btScalar reach) {
    TriangleContacts out;
    // About the capsule's middle, so that a big triangle far from the world's origin loses
    // no precision near the capsule.
    const btVector3 centre = (a0 + b0) * btScalar(0.5);
    const btVector3 a = a0 - centre, b = b0 - centre;
    const Tri t(tri, centre);
    if (!t.valid) return out;
    const btScalar rounding = radius + margin;

    // The segment's closest points to the triangle: either end against the face, or the
    // segment against an edge; an end over the face wins a tie, so a lying capsule keeps the
    // face's normal.
    btScalar best2 = BT_LARGE_FLOAT;
    btVector3 onSeg, onTri;
    bool face = false;
    for (const btVector3& p : {a, b}) {
        bool in;
        const btVector3 q = closestOnTriangle(p, t.v[0], t.v[1], t.v[2], in);
        if (const btScalar d2 = (p - q).length2(); d2 < best2) {
            best2 = d2;
            onSeg = p;
            onTri = q;
            face = in;
        }
    }
    for (int j = 0; j < 3; ++j) {
        btVector3 p, q;
        closestSegments(a, b, t.v[j], t.v[(j + 1) % 3], p, q);
        if (const btScalar d2 = (p - q).length2(); d2 < best2 * btScalar(0.9999)) {
            best2 = d2;
            onSeg = p;
            onTri = q;
            face = false;
        }
    }
    const btScalar sa = (a - t.v[0]).dot(t.n), sb = (b - t.v[0]).dot(t.n);
    bool crossing = false;
    if (((sa <= 0 && sb >= 0) || (sa >= 0 && sb <= 0)) && sa != sb) {
        const btVector3 x = a + (b - a) * (sa / (sa - sb));
        crossing = t.over(x);
    }
    const btScalar dist = std::sqrt(best2);
    // The capsule's depth, for the slab behind the triangle (see backSlab).
    const btScalar backing = std::abs(sa - sb) * btScalar(0.5) + radius;
    btVector3 dir;
    if (!crossing && dist > btScalar(1e-6) * (radius + 1)) {
        dir = (onSeg - onTri) / dist;
        if (face || std::abs(dir.dot(t.n)) >= kFaceCos) {
            face = true;
            dir = dir.dot(t.n) < 0 ? -t.n : t.n;
        }
        out.gap = dist - rounding;
        if (face && dir.dot(t.n) < 0 && (sa + sb) * btScalar(0.5) > -backing * btScalar(0.5) &&
            out.gap < 0) {
            // Touching the face from behind but not sunk past half its depth: out in front.
            dir = t.n;
            out.gap = std::min(sa, sb) - rounding;
        }
    } else {
        // The segment meets the triangle: out along the least overlap of the two, across
        // the face or square to the segment and an edge.
        btScalar least = BT_LARGE_FLOAT, bareLeast = 0;
        int edge = -1;
        const btScalar bias = kAxisBias * ((b - a).length() + radius);
        auto test = [&](const btVector3& ax, int j, btScalar favour) {
            const btScalar s0 = ax.dot(a), s1 = ax.dot(b);
            const btScalar p0 = ax.dot(t.v[0]), p1 = ax.dot(t.v[1]), p2 = ax.dot(t.v[2]);
            btScalar lo = std::min({p0, p1, p2}), hi = std::max({p0, p1, p2});
            const btScalar bareUp = hi - std::min(s0, s1), bareDown = std::max(s0, s1) - lo;
            backSlab(ax.dot(t.n) * backing, lo, hi);
            const btScalar up = hi - std::min(s0, s1);
            const btScalar down = std::max(s0, s1) - lo;
            if (std::min(up, down) < least - favour) {
                least = std::min(up, down);
                bareLeast = up <= down ? bareUp : bareDown;
                dir = up <= down ? ax : -ax;
                edge = j;
            }
        };
        test(t.n, -1, 0);
        // As for a box: over the face, out across it.
        for (int j = 0; j < 3 && !t.over(btVector3(0, 0, 0)); ++j) {
            const btVector3 ax = (b - a).cross(t.e[j]);
            if (ax.length2() > btScalar(1e-6) * (b - a).length2() * t.e[j].length2())
                test(ax.normalized(), j, bias);
        }
        face = edge < 0;
        if (!face) closestSegments(a, b, t.v[edge], t.v[(edge + 1) % 3], onSeg, onTri);
        out.gap = -bareLeast - rounding;
    }
    out.normal = dir;
    if (out.gap > reach) return out;

    Candidates c;
    if (face) {
        // The segment cut to the triangle's edges: one or both of its ends rest on the face.
        btScalar t0 = 0, t1 = 1;
        for (int j = 0; j < 3 && t0 <= t1; ++j) {
            const btScalar ga = t.outside(j, a), gb = t.outside(j, b);
            if (ga > 0 && gb > 0)
                t0 = 2;
            else if (ga > 0)
                t0 = std::max(t0, ga / (ga - gb));
            else if (gb > 0)
                t1 = std::min(t1, ga / (ga - gb));
        }
        if (t0 <= t1) {
            const int ends = (t1 - t0) * (b - a).length() > btScalar(1e-3) * radius ? 2 : 1;
            for (int q = 0; q < ends; ++q) {
                const btVector3 p = a + (b - a) * (q ? t1 : t0);
                const btScalar s = (p - t.v[0]).dot(dir);
                if (s - rounding <= reach) c.add(p - dir * (s - margin), s - rounding);
            }
        }
    }
    if (c.n == 0) c.add(onTri + dir * margin, out.gap);
    c.into(out, btTransform(btMatrix3x3::getIdentity(), centre));
    return out;
}

}  // namespace engine
