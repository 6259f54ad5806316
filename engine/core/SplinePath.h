// A designer-drawn path: a Catmull-Rom spline through control points given in its object's
// local space (it moves, turns and scales with the object). Followers ask for the point and
// the rotation at a distance along it under an end rule, for the distance closest to a point,
// and hear when the path's shape changes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

/// What a distance past either end of the path means.
enum class EndOfPathInstruction {
    Loop,     ///< starts again from the beginning (a closed path runs on round)
    Reverse,  ///< comes back along the path, to and fro
    Stop,     ///< stays at the end it passed
};

class SplinePath : public Behaviour<SplinePath> {
public:
    /// Curve samples per span between two control points; the length and the closest-point
    /// search use the polyline through them (a span of 10 m is off by under 1 cm).
    static constexpr int kSamplesPerSpan = 16;

    SplinePath() = default;
    /// A clone keeps the shape, not its listeners: they subscribed to the original.
    SplinePath(const SplinePath& o) : Behaviour(o), points_(o.points_), closed_(o.closed_) {}
    SplinePath& operator=(const SplinePath&) = delete;

    /// Replaces the control points (local space) and tells the listeners.
    void setPoints(std::vector<Vec3> localPoints);
    const std::vector<Vec3>& points() const { return points_; }
    /// A closed path also runs from its last point back to its first.
    void setClosed(bool closed);
    bool closed() const { return closed_; }

    /// World units along the path; 0 for a path under two points.
    float length() const;
    /// The point `distance` units along the path, in world space. A path of one point answers
    /// that point, of none the object's position (each logged once).
    Vec3 pointAtDistance(float distance, EndOfPathInstruction rule) const;
    /// The rotation that looks along the path at `distance`, with the object's up as up; a
    /// reversing follower coming back keeps the path's own direction.
    Quat rotationAtDistance(float distance, EndOfPathInstruction rule) const;
    /// The distance along the path of its point closest to `worldPoint` (the first one on a
    /// tie); 0 for a path under two points.
    float closestDistanceAlongPath(const Vec3& worldPoint) const;

    /// The end mark: the travelled fraction (distance / length, not clamped) of the last
    /// query under the stop rule; 1 or more once a stopping follower has reached the end. The
    /// other rules leave it alone. A path of no length is at its end at once.
    float endMark() const { return endMark_; }

    /// `fn` runs after every change of the shape while `owner` is alive.
    void addChangeListener(Component& owner, std::function<void()> fn);
    /// Forgets every listener `owner` added.
    void removeChangeListeners(const Component& owner);

private:
    struct Sample {
        Vec3 position;
        float distance;  ///< along the path from its start
        float t;         ///< curve parameter: span index + fraction
    };
    struct Listener {
        Ref<Component> owner;
        std::function<void()> fn;
    };

    void changed();
    /// Rebuilds the world-space samples when the shape or the object's transform changed.
    void refresh() const;
    bool usable() const;
    /// The curve parameter of `distance` (already inside the path) and the sample span.
    float parameterAt(float distance) const;
    float wrap(float distance, EndOfPathInstruction rule) const;
    Vec3 control(int i) const;
    Vec3 curvePoint(float t) const;
    Vec3 curveTangent(float t) const;
    int spans() const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Listener> listeners_;

    mutable std::vector<Vec3> world_;  ///< the control points in world space
    mutable std::vector<Sample> samples_;
    mutable uint32_t sampledVersion_ = 0;
    mutable bool sampled_ = false;
    mutable float endMark_ = 0;
    mutable bool warned_ = false;
};

}  // namespace engine
