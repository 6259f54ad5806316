// Test helper (not part of the library): the rig with its HUD on a floor, for the objective
// devices, the waypoint chain and the spawners, with small builders of what they act on.
#pragma once

#include <string>

#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "missions/ButtonController.h"

namespace game::testing {

class DevicesTest : public content::testing::GameTest {
protected:
    ButtonController& hudController() { return *ButtonController::Instance.get(); }

    /// The rig's scene with `extra` built before it wakes; two frames run.
    void loadWith(Builder extra, const std::string& name = kTestScene) {
        engine.time().setFixedDeltaTime(kStep);
        engine.scenes().add(name, [this, extra](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            hud = content::rig::buildRigHud(s);
            rig = content::rig::buildPlayerRig(s, hud, feet, yaw);
            if (extra) extra(s);
        });
        ASSERT_TRUE(engine.loadSceneNow(name));
        frames(2);
    }

    static engine::GameObject& at(engine::Scene& s, const char* name, engine::Vec3 p,
                                  engine::GameObject* parent = nullptr) {
        engine::GameObject& g = s.create(name, parent);
        g.transform().setPosition(p);
        return g;
    }
    /// A soldier root: on the soldiers' layer, with its stats and a body collider.
    static CharacterStats& soldier(engine::Scene& s, engine::Vec3 p, const char* name = "Soldier") {
        engine::GameObject& g = at(s, name, p);
        g.setLayer(soldier::kLayer);
        g.addComponent<engine::SphereCollider>().setRadius(0.3f);
        return g.addComponent<CharacterStats>();
    }
    /// An objective panel ("Panel" > "List" > `entry` with children "Done" and "Next"),
    /// switched off; the entry is returned.
    static engine::GameObject& panelEntry(engine::Scene& s, const char* entry = "Entry") {
        engine::GameObject& panel = s.create("Panel");
        engine::GameObject& list = s.create("List", &panel);
        engine::GameObject& e = s.create(entry, &list);
        s.create("Done", &e).setActive(false);
        s.create("Next", &e).setActive(false);
        panel.setActive(false);
        return e;
    }
};

}  // namespace game::testing
