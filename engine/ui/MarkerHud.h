// The marker system's canvas: put on the canvas object that code finds by name and switches,
// it draws every enabled Marker over that canvas as seen by the player camera, with the
// distance from the player. Code hands it the camera and the player's transform (the sniper
// rig hands its own).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class DrawList2D;
class Marker;
class Transform;
class UiSystem;

class MarkerHud : public Behaviour<MarkerHud> {
public:
    Ref<Camera> playerCamera;   ///< null: the main camera
    Ref<GameObject> player;     ///< distances are measured from it; null: from the camera
    float edgeMargin = 40;      ///< canvas units between a pinned marker's centre and the edge
    int distanceFontSize = 16;  ///< canvas units
    Color distanceColor = Color::white();
    std::string distanceFormat = "{0:0} m";  ///< {0}: the distance in scene units

    /// Hands the HUD a camera and the transform whose object is the player.
    void setPlayer(Camera* camera, Transform* playerTransform);

    /// Where a marker goes on a screen of `screen` pixels: its centre, whether the target is
    /// in view, and whether it shows at all.
    struct Placement {
        Vec2 position;
        bool inView = false;
        bool visible = false;
    };
    static Placement place(const Camera& camera, const Vec3& world, const Rect& screen,
                           float marginPixels, bool clampToEdge);

    /// Draws the markers over `canvasRect` (the screen); `scale` is pixels per canvas unit.
    void drawMarkers(DrawList2D& out, UiSystem& ui, const Rect& canvasRect, float alpha,
                     float scale);

private:
    Camera* camera() const;
};

}  // namespace engine
