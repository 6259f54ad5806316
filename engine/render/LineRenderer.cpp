/*
 * Keeps a list of points and, when recorded, turns them into a ribbon facing the context's
 * position. Points are stored as given and converted by toWorld on each use, so the bounds and the
 * drawing of a local-space line follow its transform. Both ways of sizing the list hold it to
 * kMaxPositions.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Ribbon.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
    // A negative count empties the list.
    positions_.resize(size_t(std::clamp(count, 0, kMaxPositions)));
}

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) {
        log().warning("LineRenderer on '{0}': no position {1} of {2}", gameObject().name(), index,
                      positionCount());
        return;
    }
    positions_[size_t(index)] = p;
}

Vec3 LineRenderer::position(int index) const {
    // Unlike setPosition, a bad index is not logged and reads as zero.
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vec3::zero();
}

void LineRenderer::setPositions(const std::vector<Vec3>& points) {
    // Points past the limit are dropped from the end.
    positions_.assign(points.begin(), points.begin() + std::ptrdiff_t(std::min<size_t>(
                                                           points.size(), kMaxPositions)));
}

Vec3 LineRenderer::toWorld(const Vec3& p) const {
    return useWorldSpace ? p : transform().transformPoint(p);
}

Aabb LineRenderer::worldBounds() const {
    if (positions_.empty()) return Aabb(transform().position(), Vec3::zero());
    Aabb b(toWorld(positions_[0]), Vec3::zero());
    for (const Vec3& p : positions_)
        b.encapsulate(toWorld(p));
    // The points alone have no thickness; this makes room for the ribbon's width.
    b.expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::record(RenderContext& ctx) const {
    // Needing two points also keeps `last` at 1 or more for the division below.
    if (ctx.shadowPass() || positions_.size() < 2) return;
    const Material& m = drawMaterial();
    const Color tint = m.drawColor();
    std::vector<RibbonPoint> pts;
    pts.reserve(positions_.size());
    const float last = float(positions_.size() - 1);
    for (size_t i = 0; i < positions_.size(); ++i) {
        // Runs by index, not by length: three points get 0, 0.5 and 1 however far apart they are.
        float t = float(i) / last;
        pts.push_back({toWorld(positions_[i]), mathf::lerp(startWidth, endWidth, t),
                       Color::lerp(startColor, endColor, t) * tint});
    }
    // Colours fade through alpha, so an opaque material still draws blended.
    appendRibbon(ctx.world(), pts, ctx.position(), m.texture,
                 m.blend == BlendMode::Opaque ? BlendMode::Transparent : m.blend, loop);
}

}  // namespace engine
