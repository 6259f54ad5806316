// The alternative body's screen: the "AltHealth" text, the full-screen pain flash, the move
// stick on "Horizontal" and "Vertical", the look pad on "Mouse X" and "Mouse Y", and the
// touch buttons "Crouch", "Jump", "Fire2" (run) and "Aim".
#pragma once

#include <string_view>

namespace engine {
class GameObject;
class RawImage;
class Scene;
class Text;
}  // namespace engine

namespace content::alt {

inline constexpr std::string_view kHudCanvas = "AltHud";
inline constexpr std::string_view kHealthText = "AltHealth";
inline constexpr std::string_view kPainFlash = "AltPainFlash";

struct AltHud {
    engine::GameObject* canvas = nullptr;
    engine::Text* health = nullptr;
    engine::RawImage* painFlash = nullptr;
};

AltHud buildAltHud(engine::Scene& scene);

}  // namespace content::alt
