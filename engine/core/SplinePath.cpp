/*
 * Runs a smooth curve through control points held in the object's local space and answers queries
 * by distance in world units. The curve is defined over a parameter t, one unit a span, so a table
 * of samples with their running distance turns a distance into t. Changed points mark that table
 * stale; refresh rebuilds it on a later query, also when the transform's version has moved.
 * Helpers that read the table or the world points rely on their caller having refreshed first.
 */
#include "engine/core/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"

namespace engine {

void SplinePath::setPoints(std::vector<Vec3> localPoints) {
    points_ = std::move(localPoints);
    changed();
}

void SplinePath::setClosed(bool closed) {
    if (closed_ == closed) return;
    closed_ = closed;
    changed();
}

void SplinePath::changed() {
    // Marked stale before the listeners run, so a listener that queries the path gets the new
    // curve. Clearing warned_ lets a new set of points warn again.
    sampled_ = false;
    warned_ = false;
    // A listener may add or remove listeners: call a copy, skipping owners that are gone.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    const std::vector<Listener> calls = listeners_;
    for (const Listener& l : calls)
        if (l.owner && l.fn) l.fn();
}

void SplinePath::addChangeListener(Component& owner, std::function<void()> fn) {
    listeners_.push_back({&owner, std::move(fn)});
}

void SplinePath::removeChangeListeners(const Component& owner) {
    std::erase_if(listeners_, [&owner](const Listener& l) { return l.owner.get() == &owner; });
}

// Four points make three spans when open and four when closed, the last leading back to the first
// point. An open path of one point or none gives 0 or -1, so the point count is tested before this
// is used.
int SplinePath::spans() const {
    const int n = int(points_.size());
    return closed_ ? n : n - 1;
}

Vec3 SplinePath::control(int i) const {
    const int n = int(points_.size());
    // With four points, index -1 means point 3 on a closed path and point 0 on an open one. Needs
    // at least one point and a filled world_.
    i = closed_ ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
    return world_[size_t(i)];
}

// Uniform Catmull-Rom through the control points; the open ends repeat their end point, so
// the curve starts and ends on the first and last points.
Vec3 SplinePath::curvePoint(float t) const {
    // The whole part of t picks the span, the rest is the position in it. On three spans t = 3 is
    // clamped to span 2 with u = 1, which is that span's end.
    const int i = std::clamp(int(std::floor(t)), 0, spans() - 1);
    const float u = t - float(i);
    const Vec3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
           0.5f;
}

// The derivative of curvePoint by t, left unnormalized: its length is world units per unit of t,
// which parameterAt divides by.
Vec3 SplinePath::curveTangent(float t) const {
    const int i = std::clamp(int(std::floor(t)), 0, spans() - 1);
    const float u = t - float(i);
    const Vec3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
    return ((p2 - p0) + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (2 * u) +
            (p1 * 3 - p0 - p2 * 3 + p3) * (3 * u * u)) *
           0.5f;
}

bool SplinePath::usable() const {
    if (points_.size() >= 2) return true;
    if (!warned_) {
        warned_ = true;
        log().warning("SplinePath '{0}': {1} control point(s), a path needs two",
                      gameObject().path(), points_.size());
    }
    return false;
}

void SplinePath::refresh() const {
    const uint32_t v = transform().version();
    if (sampled_ && sampledVersion_ == v) return;
    sampled_ = true;
    sampledVersion_ = v;
    samples_.clear();
    world_.clear();
    for (const Vec3& p : points_)
        world_.push_back(transform().transformPoint(p));
    // With fewer than two points world_ is filled but samples_ stays empty; pointAtDistance still
    // uses the single world point.
    if (points_.size() < 2) return;
    const int n = spans() * kSamplesPerSpan;
    samples_.reserve(size_t(n) + 1);
    float along = 0;
    for (int k = 0; k <= n; ++k) {
        const float t = float(k) / kSamplesPerSpan;
        const Vec3 p = curvePoint(t);
        // Sums straight chords, so distances do not decrease from one sample to the next, as the
        // binary search in parameterAt needs.
        if (k > 0) along += (p - samples_.back().position).length();
        samples_.push_back({p, along, t});
    }
}

float SplinePath::length() const {
    if (points_.size() < 2) return 0;
    refresh();
    return samples_.back().distance;
}

float SplinePath::wrap(float distance, EndOfPathInstruction rule) const {
    const float len = length();
    if (!std::isfinite(distance)) distance = 0;
    if (rule == EndOfPathInstruction::Stop) {
        // Kept unclamped: above 1 past the end, below 0 before the start, and 1 for a path of no
        // length.
        endMark_ = len > 0 ? distance / len : 1;
        return std::clamp(distance, 0.f, len);
    }
    // A zero length would make fmod return NaN.
    if (len <= 0) return 0;
    if (rule == EndOfPathInstruction::Loop) {
        // On a length of 10, 23 gives 3; -3 stays -3 in fmod and becomes 7.
        float d = std::fmod(distance, len);
        return d < 0 ? d + len : d;
    }
    // There and back is one period of twice the length: on 10, 13 gives 7, and -3 becomes 17, then
    // 3.
    float d = std::fmod(distance, 2 * len);
    if (d < 0) d += 2 * len;
    return d <= len ? d : 2 * len - d;
}

float SplinePath::parameterAt(float distance) const {
    // The first sample at or past the distance, then the parameter between it and the one
    // before in proportion to the distance.
    auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                               [](const Sample& s, float d) { return s.distance < d; });
    if (it == samples_.begin()) return samples_.front().t;
    if (it == samples_.end()) return samples_.back().t;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.distance - a.distance;
    const float f = span > 0 ? (distance - a.distance) / span : 0;
    float t = a.t + (b.t - a.t) * f;
    // The curve's speed varies within a sample step: one Newton step on the chord from the
    // step's start brings the point to the asked distance.
    const float speed = curveTangent(t).length();
    if (speed > 1e-6f) {
        const float along = a.distance + (curvePoint(t) - a.position).length();
        // If the asked distance is 5, the point found lies at 4.9 and the speed is 10, t grows by
        // 0.01; the clamp keeps it within the step.
        t = std::clamp(t + (distance - along) / speed, a.t, b.t);
    }
    return t;
}

Vec3 SplinePath::pointAtDistance(float distance, EndOfPathInstruction rule) const {
    if (!usable()) {
        if (rule == EndOfPathInstruction::Stop) endMark_ = 1;
        refresh();
        return points_.empty() ? transform().position() : control(0);
    }
    // wrap refreshes the samples through length, so it has to come before parameterAt.
    const float d = wrap(distance, rule);
    return curvePoint(parameterAt(d));
}

Quat SplinePath::rotationAtDistance(float distance, EndOfPathInstruction rule) const {
    if (!usable()) {
        if (rule == EndOfPathInstruction::Stop) endMark_ = 1;
        return transform().rotation();
    }
    const float t = parameterAt(wrap(distance, rule));
    Vec3 dir = curveTangent(t);
    if (dir.length() < 1e-6f) {
        // Coincident control points leave no direction there: take the chord of the samples
        // around it, or the object's forward when the whole path is a point.
        const float lo = std::max(0.f, t - 1.f / kSamplesPerSpan);
        const float hi = std::min(float(spans()), t + 1.f / kSamplesPerSpan);
        dir = curvePoint(hi) - curvePoint(lo);
        if (dir.length() < 1e-6f) return transform().rotation();
    }
    return Quat::lookRotation(dir.normalized(), transform().up());
}

float SplinePath::closestDistanceAlongPath(const Vec3& worldPoint) const {
    if (!usable()) return 0;
    refresh();
    float best = mathf::kInfinity, bestAlong = 0;
    for (size_t k = 1; k < samples_.size(); ++k) {
        const Sample& a = samples_[k - 1];
        const Sample& b = samples_[k];
        const Vec3 ab = b.position - a.position;
        const float len2 = Vec3::dot(ab, ab);
        // Projects the point onto the chord, held between its ends; a chord of no length counts as
        // its start.
        const float f =
            len2 > 0 ? std::clamp(Vec3::dot(worldPoint - a.position, ab) / len2, 0.f, 1.f) : 0.f;
        const float dist = (a.position + ab * f - worldPoint).length();
        // The strict test keeps the smaller distance along the path when two places are equally
        // near.
        if (dist < best) {
            best = dist;
            // A quarter of the way along a chord from 4 to 6 gives 4.5.
            bestAlong = a.distance + (b.distance - a.distance) * f;
        }
    }
    return bestAlong;
}

}  // namespace engine
