// A strip that follows its object: it leaves a point every minVertexDistance and each point
// fades out `lifetime` seconds of game time later (bullet and tracer trails).
#pragma once

#include <deque>

#include "engine/render/Renderable.h"

namespace engine {

class TrailRenderer : public Behaviour<TrailRenderer, Renderable> {
public:
    static constexpr int kMaxPoints = 10000;  ///< older points are dropped first

    TrailRenderer() { shadowCasting = ShadowCasting::Off; }

    float lifetime = 5;                  ///< s of game time a point lives
    float startWidth = 1, endWidth = 0;  ///< scene units at the object and at the oldest end
    Color startColor = Color::white(), endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;  ///< scene units between points
    bool emitting = true;

    /// Forgets every point (after a teleport, or when a pooled object is reused).
    void clear() { run_.points.clear(); }
    int positionCount() const { return int(run_.points.size()); }
    Vec3 position(int index) const;

    void onEnable() override;
    void lateUpdate() override;
    Aabb worldBounds() const override;
    void record(RenderContext& ctx) const override;

private:
    struct Point {
        Vec3 position;
        double born = 0;  ///< game clock, s
    };
    /// The points left behind; a copy starts without any.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) {
            points.clear();
            return *this;
        }
        std::deque<Point> points;  ///< oldest first
        double now = 0;            ///< game clock at the last update, s
    };
    Runtime run_;
};

}  // namespace engine
