// Camera-facing strips through a row of points, the shape lines and trails are drawn with.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/WorldDrawList.h"

namespace engine {

struct RibbonPoint {
    Vec3 position;       ///< world space
    float width = 0.1f;  ///< scene units
    Color color = Color::white();
};

/// Appends one strip through `points` (at least two) that faces `eye`; `closed` joins the
/// last point back to the first. The texture runs from u = 0 at the first point to 1 at the
/// last.
void appendRibbon(WorldDrawList& out, const std::vector<RibbonPoint>& points, const Vec3& eye,
                  const std::shared_ptr<Texture>& texture, BlendMode blend, bool closed = false);

}  // namespace engine
