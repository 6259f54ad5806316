// An on-screen navigation marker on a target (an objective, an enemy, a vehicle): the marker
// HUD shows an icon where the target is on screen, pinned to the screen's edge when it is off
// screen or behind the camera, with the distance beside it. Disabling the component (as a
// kill does) hides it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Marker : public Behaviour<Marker> {
public:
    Sprite icon;  ///< no texture: a solid square in `color`
    Color color = Color::white();
    Vec2 iconSize{32, 32};  ///< canvas units
    Vec3 offset{0, 2, 0};   ///< scene units from the object's position (above a head)
    bool showDistance = true;
    bool clampToEdge = true;  ///< false: hidden while off screen
    float maxDistance = 0;    ///< scene units; beyond it the marker hides (0: no limit)

    void onEnable() override;
    void onDisable() override;
    /// Where the marker points in the world.
    Vec3 worldTarget() const;
};

}  // namespace engine
