// The demo scene's UI: a canvas with every widget (images solid, sprite and filled, a raw
// image, Latin and Arabic text, a button, a toggle, a slider), the touch controls (a stick,
// buttons and a look pad), a navigation marker on the red box and a 3D text on the sign.
// The positions the screenshot checks look at are named here (pixels on a 1280 x 720
// screen, origin bottom left).
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"
#include "engine/ui/Rect.h"

namespace engine {
class Scene;
}

namespace content::demo {

inline constexpr std::string_view kUiCanvas = "DemoCanvas";
inline constexpr std::string_view kMarkerCanvas = "HUDNavigationCanvas";

/// A solid swatch: the widget whose pixels the screenshot check reads.
inline constexpr engine::Rect kSwatchRect{24, 636, 60, 60};
inline constexpr engine::Color kSwatchColor{1, 0, 1, 1};
/// "Marhaban" (hello), shaped, on an opaque panel: its alef is the tallest stroke and must
/// end up at the left end of the word.
inline constexpr std::string_view kArabicWord = "\u0645\u0631\u062D\u0628\u0627";
inline constexpr engine::Rect kArabicRect{100, 636, 260, 60};
inline constexpr engine::Color kArabicPanelColor{0.06f, 0.07f, 0.09f, 1};
inline constexpr int kArabicFontSize = 40;  ///< canvas units (pixels at 1280 x 720)

/// Adds the UI to a scene whose 3D part buildWorld made.
void buildUi(engine::Scene& scene);

}  // namespace content::demo
