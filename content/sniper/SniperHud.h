// The sniper rig's HUD: the look pad and the Fire, Zoom, zoom-step, Reload and next-rifle
// controls, the "ZOOMSlider", the "texOBJ" read-out, the rig's health bar, its pain overlay,
// the objective counter's "CameraCount" label with "EnemyLeft", and the points read-outs.
#pragma once

#include <string_view>

namespace engine {
class CanvasGroup;
class GameObject;
class Scene;
class Slider;
class Text;
}  // namespace engine

namespace game {
class GunHanddle;
}

namespace content::sniper {

inline constexpr std::string_view kHudCanvas = "SniperHud";
inline constexpr std::string_view kZoomSlider = "ZOOMSlider";
inline constexpr std::string_view kReadout = "texOBJ";
inline constexpr std::string_view kCounterLabel = "CameraCount";
inline constexpr std::string_view kEnemyLeft = "EnemyLeft";
inline constexpr std::string_view kZoomStepButton = "ZoomStepButton";
inline constexpr std::string_view kNextRifleButton = "NextRifleButton";

struct SniperHud {
    engine::GameObject* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;  ///< the gameplay HUD the action shot hides
    engine::GameObject* controls = nullptr;
    engine::Slider* healthBar = nullptr;
    engine::GameObject* painFade = nullptr;
    engine::Slider* zoomSlider = nullptr;
    engine::Text* readout = nullptr;
    engine::Text* enemyLeft = nullptr;
    engine::GameObject* pointsText = nullptr;
    engine::GameObject* pointsPopup = nullptr;
};

SniperHud buildSniperHud(engine::Scene& scene);
/// The controls that call the rifle set by name, once the rig exists.
void wireSniperHud(const SniperHud& hud, game::GunHanddle& set);

}  // namespace content::sniper
