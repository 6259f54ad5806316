#include "content/missions/MissionEnd.h"

#include <string>

#include "content/shell/ShellAudio.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "shell/ButtonScript.h"
#include "shell/SoundEffectsHelper.h"

namespace content::missions {

namespace {

using namespace engine;

/// A result panel under its own parent, both off until the level ends.
GameObject& resultPanel(ui::UiBuilder& ui, GameObject& canvas, const char* name,
                        std::string_view title, Color color, game::ButtonScript& buttons) {
    GameObject& parent = ui.fill(std::string(name) + " Parent", canvas);
    GameObject& panel = ui.panel(name, parent);
    ui.label("Title", panel, {.anchor = ui::kCentre, .size = {800, 80}, .pos = {0, 60}},
             {.text = title, .fontSize = 54, .color = color});
    ui.button("RetryButton", panel, {.size = {220, 64}, .pos = {0, -60}},
              {.text = "RETRY", .fontSize = 28}, {&buttons, "Retry"});
    panel.setActive(false);
    parent.setActive(false);
    return panel;
}

}  // namespace

void addLevelEnd(Scene& s, std::vector<GameObject*> hud) {
    ui::UiBuilder ui(s);
    GameObject& canvas = s.create(kLevelEndCanvas);
    canvas.addComponent<Canvas>().sortOrder = 10;  // over everything of the level
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();
    auto& buttons = canvas.addComponent<game::ButtonScript>();

    auto& end = canvas.addComponent<game::GameOverAndCompleteHandler>();
    end.GameComplete =
        &resultPanel(ui, canvas, kGameComplete, "MISSION COMPLETE", ui::kAccent, buttons);
    end.GameOver =
        &resultPanel(ui, canvas, kGameOver, "MISSION FAILED", {0.9f, 0.3f, 0.25f, 1}, buttons);
    for (GameObject* g : hud)
        if (g) end.ObjectsWhichYouWantTo_Disable.emplace_back(g);
    buttons.GameOverPanel = end.GameOver;
    buttons.LevelCompletePanel = end.GameComplete;

    GameObject& sound = s.create("SoundEffects");
    auto& source = sound.addComponent<AudioSource>();
    source.playOnAwake = false;
    auto& fx = sound.addComponent<game::SoundEffectsHelper>();
    fx.audioSource = &source;
    shell::fillSoundEffects(fx, s.engine().resources());
}

}  // namespace content::missions
