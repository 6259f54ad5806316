/*
 * Draws a sprite as one quad, or as the part of it that a fill amount uncovers. draw() settles the
 * rect, uv and colour, then either adds the whole quad or has fill() build triangles. fill()
 * reduces the linear methods to a smaller quad and the radial ones to a pie cut by the rect's
 * outline. Both take their uv from a vertex's position in the whole rect, so a partial fill crops
 * the sprite and never squeezes it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

// Interpolates uv by position: in a rect 200 by 100 at the origin with uv (0.5, 0) to (1, 0.5),
// the point (100, 100) gets (0.75, 0). A side of zero length counts as fraction 0, which avoids
// dividing by it.
Vec2 uvAt(const Rect& r, Vec2 uv0, Vec2 uv1, Vec2 p) {
    const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    const float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
    // uv0 is the top left: v grows downwards while screen y grows upwards.
    return {uv0.x + (uv1.x - uv0.x) * fx, uv1.y + (uv0.y - uv1.y) * fy};
}

/// Where a ray from `c` (inside or on the edge of `r`) along `angle` degrees leaves `r`.
Vec2 exitPoint(const Rect& r, Vec2 c, float angle) {
    const float dx = std::cos(angle * kDegToRad), dy = std::sin(angle * kDegToRad);
    // Each axis the ray moves along gives the distance to the side ahead, and the nearest side
    // wins. Components close to zero are left out, since that side is never reached.
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.right() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.top() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    // A centre rounded slightly past a side can give a negative distance; the exit point is then
    // the centre itself.
    if (t > 1e29f || t < 0) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

/// The pie of `r` seen from `c`, starting at `start` degrees and sweeping `sweep` degrees
/// (negative: clockwise), as a triangle fan from c.
void pie(const Rect& r, Vec2 c, float start, float sweep, Vec2 uv0, Vec2 uv1, const Color& color,
         std::vector<Vertex2D>& verts, std::vector<uint32_t>& indices) {
    if (std::abs(sweep) < 1e-3f) return;
    const float dir = sweep < 0 ? -1.f : 1.f;
    const float span = std::abs(sweep);
    struct Point {
        float along;  ///< degrees from the start in the sweep's direction
        Vec2 p;
    };
    std::vector<Point> pts;
    pts.push_back({0, exitPoint(r, c, start)});
    const Vec2 corners[4] = {r.min(), {r.right(), r.y}, r.max(), {r.x, r.top()}};
    for (Vec2 k : corners) {
        const Vec2 d = k - c;
        if (d.sqrLength() < 1e-6f) continue;  // the pie's own corner
        float a = std::atan2(d.y, d.x) / kDegToRad;
        // Angle from the start, measured in the sweep's direction. fmod keeps the sign of its
        // argument, so 720 is added first. Clockwise from 270, the bottom-left corner of a square
        // seen from its centre is at -135: 405 + 720 = 1125, which wraps to 45, inside a 90 degree
        // sweep.
        float along = std::fmod((a - start) * dir + 720.f, 360.f);
        // Corners at either end of the sweep are dropped, because the exit points already stand
        // there.
        if (along > 1e-3f && along < span - 1e-3f) pts.push_back({along, k});
    }
    pts.push_back({span, exitPoint(r, c, start + sweep)});
    // The fan needs its outline in sweep order, but corners were added in rect order. The first
    // and last points are the exit points and stay in place.
    std::sort(pts.begin() + 1, pts.end() - 1,
              [](const Point& a, const Point& b) { return a.along < b.along; });
    const auto base = uint32_t(verts.size());
    verts.push_back({c, uvAt(r, uv0, uv1, c), color});
    for (const Point& p : pts)
        verts.push_back({p.p, uvAt(r, uv0, uv1, p.p), color});
    // The centre is vertex base and the outline follows it, so n outline points give n - 1
    // triangles.
    for (uint32_t i = 1; i + 1 < uint32_t(pts.size()) + 1; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

void quad(const Rect& r, const Rect& full, Vec2 uv0, Vec2 uv1, const Color& color,
          std::vector<Vertex2D>& verts, std::vector<uint32_t>& indices) {
    if (r.width <= 0 || r.height <= 0) return;
    const auto base = uint32_t(verts.size());
    const Vec2 ps[4] = {{r.x, r.top()}, r.max(), {r.right(), r.y}, r.min()};
    for (Vec2 p : ps)
        verts.push_back({p, uvAt(full, uv0, uv1, p), color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
}

}  // namespace

// Appends to the vectors without clearing them. The amount must be a number, because clamp passes
// NaN through; draw() checks this before calling.
void Image::fill(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& color, FillMethod method,
                 int origin, float amount, bool clockwise, std::vector<Vertex2D>& verts,
                 std::vector<uint32_t>& indices) {
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    // Angles grow counter-clockwise with y upwards, so a clockwise fill sweeps by a negative
    // angle.
    const float turn = clockwise ? -1.f : 1.f;
    switch (method) {
        case FillMethod::Horizontal: {
            Rect part = r;
            part.width = r.width * amount;
            if (origin == 1) part.x = r.right() - part.width;
            quad(part, r, uv0, uv1, color, verts, indices);
            break;
        }
        case FillMethod::Vertical: {
            Rect part = r;
            part.height = r.height * amount;
            if (origin == 1) part.y = r.top() - part.height;
            quad(part, r, uv0, uv1, color, verts, indices);
            break;
        }
        case FillMethod::Radial90: {
            const Vec2 corner[4] = {r.min(), {r.x, r.top()}, r.max(), {r.right(), r.y}};
            const float middle[4] = {45, -45, 225, 135};  // the quarter's middle direction
            const int o = std::clamp(origin, 0, 3);
            // Starts half a quarter before the middle direction. Origin 0 clockwise starts at 45 +
            // 45 = 90, up the left edge, and sweeps down towards 0, the bottom edge.
            pie(r, corner[o], middle[o] - 45 * turn, 90 * amount * turn, uv0, uv1, color, verts,
                indices);
            break;
        }
        case FillMethod::Radial180: {
            const Vec2 edge[4] = {{r.center().x, r.y},
                                  {r.x, r.center().y},
                                  {r.center().x, r.top()},
                                  {r.right(), r.center().y}};
            const float middle[4] = {90, 0, 270, 180};  // the half's middle direction
            const int o = std::clamp(origin, 0, 3);
            // Origin 0 clockwise starts at 90 + 90 = 180, pointing left, and passes the top on its
            // way to the right.
            pie(r, edge[o], middle[o] - 90 * turn, 180 * amount * turn, uv0, uv1, color, verts,
                indices);
            break;
        }
        case FillMethod::Radial360: {
            const float start[4] = {270, 0, 90, 180};
            const int o = std::clamp(origin, 0, 3);
            if (amount >= 1) {
                quad(r, r, uv0, uv1, color, verts, indices);
            } else {
                pie(r, r.center(), start[o], 360 * amount * turn, uv0, uv1, color, verts, indices);
            }
            break;
        }
    }
}

void Image::draw(const GraphicDraw& d) {
    Rect r = d.rect;
    if (r.width <= 0 || r.height <= 0) return;
    Vec2 uv0, uv1;
    sprite.uv(uv0, uv1);
    if (preserveAspect && sprite.texture) {
        const float sw = float(sprite.width > 0 ? sprite.width : sprite.texture->width());
        const float sh = float(sprite.height > 0 ? sprite.height : sprite.texture->height());
        const float aspect = sw / sh;
        // A rect wider than the sprite keeps its height and is narrowed around its middle: a
        // square sprite in 200 by 100 becomes 100 wide, moved 50 to the right.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Color c = color * d.tint;
    // The finite check keeps an infinite amount from being drawn as a full image; it goes on to
    // the warning below.
    if (type == ImageType::Simple || (fillAmount >= 1 && std::isfinite(fillAmount))) {
        d.out.addQuad(sprite.texture, r.min(), r.max(), uv0, uv1, c);
        return;
    }
    float amount = fillAmount;
    if (!std::isfinite(amount)) {
        // The flag is never reset, so each image warns once and not on every frame.
        if (!warnedNaN_) {
            log().warning("image '{0}': fill amount is not a number; drawn empty",
                          gameObject().path());
            warnedNaN_ = true;
        }
        return;
    }
    std::vector<Vertex2D> verts;
    std::vector<uint32_t> indices;
    fill(r, uv0, uv1, c, fillMethod, fillOrigin, amount, fillClockwise, verts, indices);
    if (!indices.empty()) d.out.addTriangles(sprite.texture, verts, indices);
}

}  // namespace engine
