// A view into the scene: projection, viewport, draw order, how the view is cleared, and the
// conversions between world, screen and viewport coordinates.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Mat4.h"
#include "engine/core/math/Ray.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Engine;

/// A rectangle of the screen: x, y of its bottom-left corner and its size.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Behaviour<Camera> {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";
    static constexpr float kMinFieldOfView = 1e-3f, kMaxFieldOfView = 179.9f;  ///< degrees
    static constexpr float kMinNearPlane = 1e-4f;                              ///< scene units

    enum class ClearFlags {
        Sky,         ///< a vertical gradient from skyHorizonColor to skyTopColor
        SolidColor,  ///< backgroundColor
        DepthOnly,   ///< keeps what cameras before drew (a weapon camera over the world)
        Nothing,
    };

    // Designer values.
    float fieldOfView = 60;  ///< vertical, degrees; clamped to the limits above when used
    float nearClipPlane = 0.3f, farClipPlane = 1000;  ///< scene units
    /// Normalised viewport in the target (0..1, origin bottom left).
    ViewportRect rect;
    float depth = 0;  ///< cameras draw in increasing depth; equal depths in enable order
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Color skyTopColor{0.32f, 0.52f, 0.82f, 1}, skyHorizonColor{0.74f, 0.82f, 0.9f, 1};
    uint32_t cullingMask = 0xffffffffu;  ///< bit n: draw layer n
    /// Null: the screen. Otherwise the camera draws into this image, before screen cameras.
    std::shared_ptr<RenderTexture> targetTexture;

    static void reflect(Reflector<Camera>& r);

    void onEnable() override;
    void onDisable() override;

    /// The enabled camera tagged "MainCamera" (the first one enabled); null when none.
    static Camera* main(const Engine& engine);

    /// Size in pixels of what the camera draws into (its texture, or the screen).
    Vec2 targetSize() const;
    /// The viewport in pixels of the target (never below 1 x 1).
    ViewportRect pixelRect() const;
    float aspect() const;
    float safeFieldOfView() const;
    float safeNear() const;
    float safeFar() const;

    Mat4 worldToCameraMatrix() const;  ///< ignores the transform's scale
    Mat4 cameraToWorldMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    /// Screen points are pixels (origin bottom left) with z = distance in front of the
    /// camera in scene units (negative behind it). Viewport points are 0..1 of the camera's
    /// rect with the same z.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;
    /// From the near plane through the point (z is ignored).
    Ray screenPointToRay(const Vec3& screen) const;
    Ray viewportPointToRay(const Vec3& viewport) const;

private:
    Vec2 screenSizeFallback() const;
};

}  // namespace engine
