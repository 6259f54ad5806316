// The stage-selection panel of "MainMenu": two stage cards with pictures drawn in code, the
// browse and Select buttons, the completed-missions counter and the launch handler.
#pragma once

#include <memory>

#include "content/ui/UiBuilder.h"
#include "engine/render/Texture.h"

namespace content::shell {

/// The stages the screen offers (a picture and a heading each).
inline constexpr int kStageCount = 20;

/// Builds the stage screen's content into `panel` (which carries the panel's fader).
void buildStageScreen(ui::UiBuilder& ui, engine::GameObject& panel);

/// The picture of stage index `i`: a landscape of the stage's environment.
std::shared_ptr<engine::Texture> stagePicture(int i);

}  // namespace content::shell
