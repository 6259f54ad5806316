/*
 * Turns a camera's transform and designer values into matrices, a pixel viewport and point
 * conversions, and keeps the camera listed with the renderer while enabled. Calculations go
 * through pixelRect and the safe getters, which replace unusable values, so the stored fields may
 * hold anything. Screen conversions pass through viewport space, where z stays the view depth;
 * that is what lets a point be converted back to the world.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

constexpr float kMinDepthSpan = 1e-3f;  ///< scene units between the near and far planes
constexpr float kMinW = 1e-6f;          ///< clip w treated as this when a point sits on the eye

// Needed ahead of std::clamp and std::max, whose comparisons are false for NaN and could let it
// through.
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

void Camera::reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor);
}

void Camera::onEnable() {
    if (auto* r = engine().system<Renderer>()) r->addCamera(*this);
}

void Camera::onDisable() {
    if (auto* r = engine().system<Renderer>()) r->removeCamera(*this);
}

Camera* Camera::main(const Engine& engine) {
    if (const auto* r = engine.system<Renderer>()) return r->mainCamera();
    // Without a renderer there is no camera list to ask, so the tagged objects are searched and
    // the first active, enabled camera wins.
    for (GameObject* g : engine.findAllWithTag(kMainCameraTag))
        for (Camera* c : g->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Vec2 Camera::screenSizeFallback() const {
    // The engine pointer can be null; the default window size then stands in for the screen.
    const Engine* e = gameObject().engine();
    return e ? Window::screenSize(*e)
             : Vec2{float(Window::kDefaultWidth), float(Window::kDefaultHeight)};
}

Vec2 Camera::targetSize() const {
    if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
    return screenSizeFallback();
}

ViewportRect Camera::pixelRect() const {
    const Vec2 size = targetSize();
    // The normalised rect is clipped to the target, as a viewport cannot leave it.
    float x0 = std::clamp(finiteOr(rect.x, 0), 0.0f, 1.0f);
    float y0 = std::clamp(finiteOr(rect.y, 0), 0.0f, 1.0f);
    // The far edges are clamped rather than the size, so a rect that starts outside loses the part
    // outside: x -0.5 with width 1 covers 0 to 0.5.
    float x1 = std::clamp(finiteOr(rect.x + rect.width, 1), 0.0f, 1.0f);
    float y1 = std::clamp(finiteOr(rect.y + rect.height, 1), 0.0f, 1.0f);
    ViewportRect p;
    p.x = x0 * size.x;
    p.y = y0 * size.y;
    // At least one pixel, which keeps aspect() and screenToViewportPoint from dividing by zero.
    p.width = std::max((x1 - x0) * size.x, 1.0f);
    p.height = std::max((y1 - y0) * size.y, 1.0f);
    return p;
}

float Camera::aspect() const {
    ViewportRect p = pixelRect();
    return p.width / p.height;
}

float Camera::safeFieldOfView() const {
    return std::clamp(finiteOr(fieldOfView, 60), kMinFieldOfView, kMaxFieldOfView);
}

float Camera::safeNear() const {
    return std::max(finiteOr(nearClipPlane, 0.3f), kMinNearPlane);
}

float Camera::safeFar() const {
    // Measured from the corrected near plane, so the depth range is never empty: near 0.3 with far
    // -10 gives 0.301.
    return std::max(finiteOr(farClipPlane, 1000), safeNear() + kMinDepthSpan);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The rightmost factor applies first: move the eye to the origin, then undo its rotation.
    return Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
}

Mat4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // Unit scale makes this the inverse of worldToCameraMatrix even when the object is scaled.
    return Mat4::trs(t.position(), t.rotation(), Vec3::one());
}

Mat4 Camera::projectionMatrix() const {
    return Mat4::perspective(safeFieldOfView(), aspect(), safeNear(), safeFar());
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec3 v = worldToCameraMatrix().transformPoint(world);
    const Vec4 clip = projectionMatrix() * Vec4{v.x, v.y, v.z, 1};
    float w = clip.w;
    // The sign is kept so that a point just behind the eye is not flipped to the front side.
    if (std::fabs(w) < kMinW) w = w < 0 ? -kMinW : kMinW;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. z is the view depth, not the projected one, because
    // viewportToWorldPoint needs it.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, v.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    const float tanHalf = std::tan(safeFieldOfView() * 0.5f * mathf::kDeg2Rad);
    const float z = viewport.z;
    // Half the view's height at depth z is z * tanHalf: with a 90 degree field of view and z = 10,
    // viewport y = 1 lies 10 above the axis and 0.5 lies on it.
    const float x = (viewport.x * 2 - 1) * z * tanHalf * aspect();
    const float y = (viewport.y * 2 - 1) * z * tanHalf;
    return cameraToWorldMatrix().transformPoint({x, y, z});
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    const ViewportRect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    const ViewportRect p = pixelRect();
    return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(const Vec3& viewport) const {
    // The incoming z is replaced by the near distance, which is above zero, so the point differs
    // from the eye and gives a direction.
    const Vec3 onNear = viewportToWorldPoint({viewport.x, viewport.y, safeNear()});
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::screenPointToRay(const Vec3& screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

}  // namespace engine
