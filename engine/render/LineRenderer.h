// A camera-facing line through a list of points (world or local space), its width and
// colour blended from start to end.
#pragma once

#include <vector>

#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Behaviour<LineRenderer, Renderable> {
public:
    static constexpr int kMaxPositions = 100000;

    LineRenderer() { shadowCasting = ShadowCasting::Off; }

    bool useWorldSpace = true;
    bool loop = false;                         ///< joins the last point back to the first
    float startWidth = 0.1f, endWidth = 0.1f;  ///< scene units
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return int(positions_.size()); }
    /// Grows or shrinks the list (new points at the origin); clamped to 0..kMaxPositions.
    void setPositionCount(int count);
    /// An index outside the list is refused with a log line.
    void setPosition(int index, const Vec3& p);
    Vec3 position(int index) const;
    void setPositions(const std::vector<Vec3>& points);
    const std::vector<Vec3>& positions() const { return positions_; }

    Aabb worldBounds() const override;
    void record(RenderContext& ctx) const override;

private:
    Vec3 toWorld(const Vec3& p) const;
    std::vector<Vec3> positions_;
};

}  // namespace engine
