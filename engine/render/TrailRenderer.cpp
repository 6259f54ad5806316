/*
 * Leaves timed points behind a moving object and draws them as a ribbon. lateUpdate() drops
 * expired points and adds new ones, storing the clock it used; record() measures ages against that
 * stored time, so drawing changes nothing in the trail.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Ribbon.h"

namespace engine {

Vec3 TrailRenderer::position(int index) const {
    return index >= 0 && index < positionCount() ? run_.points[size_t(index)].position
                                                 : Vec3::zero();
}

void TrailRenderer::onEnable() {
    Renderable::onEnable();
    // Points kept from before would otherwise be joined to wherever the object is now.
    clear();
}

void TrailRenderer::lateUpdate() {
    run_.now = time().timeAsDouble();
    const double life = std::max(lifetime, 0.0f);
    auto& pts = run_.points;
    // Points are stored oldest first, so the loop can stop at the first one still alive.
    while (!pts.empty() && run_.now - pts.front().born >= life)
        pts.pop_front();
    // Expiry runs before this test, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    const Vec3 here = transform().position();
    const float minStep = std::max(minVertexDistance, 1e-4f);
    if (pts.empty() || Vec3::distance(pts.back().position, here) >= minStep)
        pts.push_back({here, run_.now});
    while (pts.size() > size_t(kMaxPoints))
        pts.pop_front();
}

Aabb TrailRenderer::worldBounds() const {
    // Starts at the object because record() begins the strip there, not at the newest point.
    Aabb b(transform().position(), Vec3::zero());
    for (const Point& p : run_.points)
        b.encapsulate(p.position);
    b.expand(std::max(startWidth, endWidth));
    return b;
}

void TrailRenderer::record(RenderContext& ctx) const {
    if (ctx.shadowPass() || run_.points.empty()) return;
    const Material& m = drawMaterial();
    const Color tint = m.drawColor();
    // The floor keeps the age division below from dividing by zero.
    const double life = std::max(double(lifetime), 1e-3);
    // From the object (start) back to the oldest point (end), by each point's age.
    std::vector<RibbonPoint> pts;
    pts.reserve(run_.points.size() + 1);
    pts.push_back({transform().position(), startWidth, startColor * tint});
    for (auto it = run_.points.rbegin(); it != run_.points.rend(); ++it) {
        // With a lifetime of 5 s, a point 2.5 s old gets t = 0.5, halfway between the start and
        // end width and colour.
        float t = mathf::clamp01(float((run_.now - it->born) / life));
        // A point just left lies on the object itself, and a segment without length has no
        // direction for the ribbon.
        if (Vec3::distance(it->position, pts.back().position) < 1e-5f) continue;
        pts.push_back({it->position, mathf::lerp(startWidth, endWidth, t),
                       Color::lerp(startColor, endColor, t) * tint});
    }
    // An opaque material is drawn as transparent so that the colours' alpha can fade the trail.
    appendRibbon(ctx.world(), pts, ctx.position(), m.texture,
                 m.blend == BlendMode::Opaque ? BlendMode::Transparent : m.blend);
}

}  // namespace engine
