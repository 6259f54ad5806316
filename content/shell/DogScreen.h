// The dog-selection panel of "MainMenu": four cages with gates and four placeholder dogs in
// the world behind the panel, the camera that glides between them, and the panel's buttons
// and lock panel.
#pragma once

#include <memory>

#include "content/ui/UiBuilder.h"

namespace engine {
class AudioClip;
class Resources;
}  // namespace engine

namespace content::shell {

/// Builds the dog screen into `panel` (clear, so the cages show through it); `camera` is the
/// scene's camera, which the screen glides from cage to cage.
void buildDogScreen(ui::UiBuilder& ui, engine::GameObject& panel, engine::GameObject& camera);

/// The wolf's howl and the gates' rattle, made once and kept in `resources`.
std::shared_ptr<const engine::AudioClip> dogHowl(engine::Resources& resources);
std::shared_ptr<const engine::AudioClip> gateSound(engine::Resources& resources);

}  // namespace content::shell
