#include "content/missions/MissionBriefing.h"

#include "content/missions/MissionRoot.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "missions/DialogueHandling.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace content::missions {

using namespace engine;

void addBriefing(Scene& s, const KillAllRoot& root, std::vector<std::string> lines,
                 std::vector<GameObject*> hidden) {
    ui::UiBuilder ui(s);
    GameObject& canvas = s.create(kBriefingCanvas, root.root);
    canvas.addComponent<Canvas>().sortOrder = 5;  // over the HUD and the mission's read-outs
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();

    // The dialogue's object sits two levels below the canvas, which its end switches off;
    // its first child is the panel it shows after the cover.
    GameObject& holder = ui.fill("Briefing", canvas);
    GameObject& dialogueObj = ui.fill("Dialogue", holder);
    auto& d = dialogueObj.addComponent<game::DialogueHandling>();
    GameObject& panel =
        ui.box("Panel", dialogueObj, {.anchor = ui::kBottom, .size = {900, 200}, .pos = {0, 130}});
    ui.image("Back", panel, {.size = {900, 200}}, ui::kPanel).raycastTarget = false;
    ui.label("Heading", panel, {.anchor = ui::kTop, .size = {860, 40}, .pos = {0, -30}},
             {.text = "BRIEFING", .fontSize = 26, .color = ui::kAccent});
    Text& line = ui.label(kBriefingLine, panel, {.size = {860, 80}, .pos = {0, 5}},
                          {.text = "", .fontSize = 26});
    Button& next = ui.button(kNextButton, panel,
                             {.anchor = ui::kBottomRight, .size = {160, 50}, .pos = {-100, 40}},
                             {.text = "NEXT", .fontSize = 26}, {&d, "NextButton"});
    GameObject& cover = ui.panel("Loading", canvas, {0.02f, 0.03f, 0.02f, 1}, false);
    ui.label("Label", cover, {.text = "LOADING", .fontSize = 34});

    d.TextObj = &line.gameObject();
    d.NextButtonObj = &next.gameObject();
    d.Text = std::move(lines);
    d.Loading = &cover;
    for (GameObject* g : hidden)
        d.ObjectWhichYouWantToDisable.emplace_back(g);
    d.killAllEnemies_EnemiesInstantiatingMission = root.controller;
}

}  // namespace content::missions
