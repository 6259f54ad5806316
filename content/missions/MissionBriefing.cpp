/*
 * Builds the briefing's interface as a tree of objects and wires it to the dialogue component that
 * runs it. The tree comes first, since the dialogue is given pointers to the speaker, heading,
 * line, button and cover once they exist. If poses are given, a camera and its pose markers are
 * added under the same root, so they are switched off along with it. The returned record points
 * into the scene and owns nothing.
 */
#include "content/missions/MissionBriefing.h"

#include <memory>

#include "content/missions/MissionRoot.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "missions/CameraPositioningAccordingToDialogue.h"
#include "missions/DialogueHandling.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"

namespace content::missions {

using namespace engine;

namespace {

constexpr float kCameraDepth = 5;  ///< over the mission's own cameras while it shows

/// The "<prefix>On" and "<prefix>Off" clips fading the object's canvas group in and out.
void fadingClips(GameObject& g, const std::string& prefix) {
    // The clips drive the group's alpha, so the object must have one; an existing group is kept
    // rather than doubled.
    if (!g.getComponent<CanvasGroup>()) g.addComponent<CanvasGroup>();
    auto& anim = g.addComponent<Animation>();
    // Nothing fades until a clip is played by name, such as "NextOn" or "NextOff".
    anim.playAutomatically = false;
    for (bool on : {true, false}) {
        auto clip = std::make_shared<AnimationClip>(prefix + (on ? "On" : "Off"));
        // Holds the final alpha after the half second, so a faded object stays shown or hidden
        // instead of springing back.
        clip->wrapMode = WrapMode::ClampForever;
        // "On" runs alpha from 0 to 1 and "Off" from 1 to 0, both over kBriefingFade.
        clip->addFieldCurve("", "CanvasGroup", "alpha",
                            Curve::linear(0, on ? 0.0f : 1.0f, kBriefingFade, on ? 1.0f : 0.0f));
        anim.addClip(std::move(clip));
    }
}

// Makes the camera and, beside it, a holder with one child per pose group. The results go to the
// dialogue and to `out`, so the caller needs no further wiring.
GameObject& briefingCamera(Scene& s, GameObject& ui, const std::string& name,
                           const std::vector<std::vector<BriefingPose>>& poses,
                           game::DialogueHandling& d, Briefing& out) {
    GameObject& camera = s.create(name, &ui);
    camera.setActive(false);  // the poses switch it on
    auto& cam = camera.addComponent<Camera>();
    cam.depth = kCameraDepth;
    GameObject& holder = s.create("CameraObjPos", &ui);
    auto& p = holder.addComponent<game::CameraPositioningAccordingToDialogue>();
    p.CameraObj = &camera;
    // Group and pose numbers follow the vectors: poses[1][0] becomes "DialoguePositions_1/Pose_0".
    // An empty group still gets its object, which keeps later groups in step with their lines.
    for (size_t g = 0; g < poses.size(); ++g) {
        GameObject& group = s.create("DialoguePositions_" + std::to_string(g), &holder);
        for (size_t i = 0; i < poses[g].size(); ++i)
            s.create("Pose_" + std::to_string(i), &group)
                .transform()
                .setPositionAndRotation(poses[g][i].position, poses[g][i].rotation);
        p.DialoguePositions.emplace_back(&group);
    }
    d.CameraObjPos = &holder;
    out.camera = &camera;
    out.poses = &p;
    return camera;
}

}  // namespace

// Takes `lines` and `hidden` by value; the lines are moved into the dialogue, so a caller that is
// done with its list can move it in.
Briefing addBriefing(Scene& s, GameObject* parent,
                     game::KillAllEnemies_EnemiesInstantiatingMission* controller,
                     std::vector<std::string> lines, std::vector<GameObject*> hidden,
                     const std::vector<std::vector<BriefingPose>>& poses,
                     const std::string& cameraName) {
    Briefing out;
    ui::UiBuilder ui(s);
    GameObject& canvas = s.create(kBriefingCanvas, parent);
    canvas.addComponent<Canvas>().sortOrder = 5;  // over the HUD and the mission's read-outs
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    // At 1 the scale follows the screen's height alone: at 1440 pixels high the 720-high layout is
    // drawn at twice its size, whatever the width.
    scaler.matchWidthOrHeight = 1;
    // Pointer presses reach the button through this component.
    canvas.addComponent<GraphicRaycaster>();
    out.ui = &canvas;

    // The dialogue's object sits two levels below the root, which its end switches off; its
    // first child is the panel it shows after the cover.
    GameObject& holder = ui.fill("Briefing", canvas);
    GameObject& dialogueObj = ui.fill("Dialogue", holder);
    dialogueObj.addComponent<game::TypeWriterEffect>();
    auto& d = dialogueObj.addComponent<game::DialogueHandling>();
    out.dialogue = &d;
    GameObject& panel =
        ui.box("Panel", dialogueObj, {.anchor = ui::kBottom, .size = {900, 200}, .pos = {0, 130}});
    // Backdrops are kept out of pointer hits, so they can't take a press meant for a control.
    ui.image("Back", panel, {.size = {900, 200}}, ui::kPanel).raycastTarget = false;
    GameObject& speaker =
        ui.box("Speaker", panel, {.anchor = ui::kLeft, .size = {120, 150}, .pos = {80, 10}});
    ui.image("Picture", speaker, {.size = {120, 150}}, ui::kAccent).raycastTarget = false;
    ui.label("Badge", speaker, {.size = {120, 40}}, {.text = "HQ", .fontSize = 30});
    Text& heading =
        ui.label("Heading", panel, {.anchor = ui::kTop, .size = {700, 40}, .pos = {60, -30}},
                 {.text = "BRIEFING", .fontSize = 26, .color = ui::kAccent});
    Text& line = ui.label(kBriefingLine, panel, {.size = {700, 80}, .pos = {60, 5}},
                          {.text = "", .fontSize = 26});
    line.gameObject().addComponent<game::Localize>();  // the line's lookup
    // The press is bound to the dialogue by method name in a string, separate from kNextButton,
    // which names the object. Renaming the method means changing this string as well.
    Button& next = ui.button(kNextButton, panel,
                             {.anchor = ui::kBottomRight, .size = {160, 50}, .pos = {-100, 40}},
                             {.key = kNextLabelKey, .fontSize = 26}, {&d, "NextButton"});
    next.gameObject().setActive(false);  // it comes once the first line is out
    // The prefixes become the clip names "ImageOn", "ImageOff" and so on, so whatever plays them
    // must use the same spelling.
    fadingClips(speaker, "Image");
    fadingClips(heading.gameObject(), "Heading");
    fadingClips(next.gameObject(), "Next");
    // Made after the "Briefing" object and under the same canvas, so as the later sibling it draws
    // over the panel.
    GameObject& cover = ui.panel("Loading", canvas, {0.02f, 0.03f, 0.02f, 1}, false);
    ui.label("Label", cover, {.text = "LOADING", .fontSize = 34});

    d.ImageObj = &speaker;
    d.HeadingObj = &heading.gameObject();
    d.TextObj = &line.gameObject();
    d.NextButtonObj = &next.gameObject();
    d.Text = std::move(lines);
    d.Loading = &cover;
    // These objects are only listed for the dialogue here; this function doesn't switch them off
    // itself.
    for (GameObject* g : hidden)
        d.ObjectWhichYouWantToDisable.emplace_back(g);
    d.killAllEnemies_EnemiesInstantiatingMission = controller;
    // Without poses the record's camera and poses stay null, and the dialogue's CameraObjPos isn't
    // touched.
    if (!poses.empty()) briefingCamera(s, canvas, cameraName, poses, d, out);
    return out;
}

// Passes on the mission root's object and controller and leaves the poses at their empty default,
// so this form has no briefing camera.
Briefing addBriefing(Scene& s, const KillAllRoot& root, std::vector<std::string> lines,
                     std::vector<GameObject*> hidden) {
    return addBriefing(s, root.root, root.controller, std::move(lines), std::move(hidden));
}

}  // namespace content::missions
