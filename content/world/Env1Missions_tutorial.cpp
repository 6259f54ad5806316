// Mission 2: the tutorial on its level ground east of the muster field, the target boards
// ahead and the dog step's place 10 m from the start.
#include "content/missions/MissionBriefing.h"
#include "content/tutorial/TutorialCourse.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1MissionKit.h"
#include "engine/core/GameObject.h"

namespace content::world::env1 {

// Fills the tutorial mission's root from parts the world already holds: its control, HUD, dog and
// soldier template. The template pointer is dereferenced here, so it must be set before this runs.
// The handling object that comes back gives access to the pieces hooked up afterwards.
void buildTutorial(World& w) {
    constexpr int kLevel = tutorial::kTutorialMission;
    engine::GameObject& root = w.root(kLevel);
    game::TutorialHandling& t =
        tutorial::buildTutorialMission(w.scene, root, w.control, w.hud, w.dog, *w.soldierTemplate);
    // The enemy for the dog's attack may be absent; when present he is moved under this mission's
    // root.
    if (engine::GameObject* enemy = t.EnemyForDogAttack.get()) enemy->setParent(&root);
    w.levelEndHud.push_back(t.ParentTutorialObj.get());
    // No kill-all controller runs this mission, hence the null. The first view looks from 12 m
    // west and 14 m south of the start at the dog step, the second at a spot 20 m north of it.
    missions::addBriefing(w.scene, &root, nullptr,
                          {"Learn the controls here before you go into the village.",
                           "Do what each instruction says; the dog comes along."},
                          w.onFootHide(),
                          briefingPoses(w, {{.eye = {kTutorialStart.x - 12, kTutorialStart.y - 14},
                                             .eyeLift = 6,
                                             .area = kDogStep},
                                            {.eye = {kTutorialStart.x + 10, kTutorialStart.y - 8},
                                             .eyeLift = 4,
                                             .area = {kDogStep.x, kDogStep.y + 20}}}));
    addPropCulling(w, root);
}

}  // namespace content::world::env1
